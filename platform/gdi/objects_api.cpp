// Creating, selecting and deleting the drawing objects.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// Converts the typed pointer to the shared_ptr<GdiObject> the table stores.
template <class T> HGDIOBJ Register(std::shared_ptr<T> obj)
{
    return RegisterGdiObject(std::move(obj));
}

HPEN MakePen(int style, int width, COLORREF color)
{
    // A style outside PS_SOLID to PS_INSIDEFRAME gives a null handle.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto pen = std::make_shared<PenObject>();
    pen->style = style;
    // Widths below 1 become 1: a width of 0 or -3 gives a 1-pixel pen.
    pen->width = std::max(1, width);
    pen->color = color;
    return static_cast<HPEN>(Register(pen));
}

// Checks nothing itself; the callers check the style and hatch first.
HBRUSH MakeBrush(UINT style, COLORREF color, int hatch)
{
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->color = color;
    brush->hatch = hatch;
    return static_cast<HBRUSH>(Register(brush));
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    return MakePen(style, width, color);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? MakePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return MakeBrush(BS_SOLID, color, 0);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    return MakeBrush(BS_HATCHED, color, hatch);
}

HBRUSH CreatePatternBrush(HBITMAP pattern)
{
    auto bitmap = FindBitmap(pattern);
    if (!bitmap) return nullptr;
    const Surface& src = *bitmap->surface;
    // The brush takes its own copy of the pixels and colour table, so later drawing into the
    // bitmap, or deleting it, leaves the brush unchanged.
    auto copy = Surface::Create(src.Width(), src.Height(), src.BitsPerPixel(), true, src.Colors());
    if (!copy) return nullptr;
    copy->SetMonoDevice(src.IsMonoDevice());
    for (LONG y = 0; y < src.Height(); ++y)
        std::memcpy(copy->Row(y), src.Row(y), src.Stride());
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_PATTERN;
    brush->pattern = std::move(copy);
    return static_cast<HBRUSH>(Register(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    // lbHatch is read according to the style: a hatch index for BS_HATCHED and a bitmap handle for
    // BS_PATTERN. An unknown style gives null.
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return MakeBrush(BS_NULL, 0, 0);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

DWORD GetObjectType(HGDIOBJ obj)
{
    auto o = FindGdiObject(obj);
    if (!o) return 0;
    switch (o->kind) {
    case GdiKind::Dc:
        // The type reported for a DC depends on whether it is a memory DC.
        return static_cast<DcObject&>(*o).memoryDc ? OBJ_MEMDC : OBJ_DC;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Palette:
        return OBJ_PAL;
    case GdiKind::Region:
        return OBJ_REGION;
    }
    return 0;
}

namespace {

template <class T> int CopyOut(const T& value, int size, void* out)
{
    // With no buffer, the call answers the size needed: GetObjectW(pen, 0, nullptr) gives
    // sizeof(LOGPEN). A buffer smaller than that receives nothing, and the call returns 0.
    if (!out) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

} // namespace

int GetObjectW(HGDIOBJ obj, int size, void* out)
{
    auto o = FindGdiObject(obj);
    if (!o) return 0;
    switch (o->kind) {
    case GdiKind::Bitmap: {
        Surface& s = *static_cast<BitmapObject&>(*o).surface;
        BITMAP bm;
        bm.bmWidth = s.Width();
        bm.bmHeight = s.Height();
        bm.bmWidthBytes = static_cast<LONG>(s.Stride());
        bm.bmBitsPixel = static_cast<WORD>(s.BitsPerPixel());
        bm.bmBits = s.Bits();
        return CopyOut(bm, size, out);
    }
    case GdiKind::Pen: {
        auto& p = static_cast<PenObject&>(*o);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(p.style);
        lp.lopnWidth.x = p.width;
        lp.lopnColor = p.color;
        return CopyOut(lp, size, out);
    }
    case GdiKind::Brush: {
        auto& b = static_cast<BrushObject&>(*o);
        LOGBRUSH lb;
        lb.lbStyle = b.style;
        lb.lbColor = b.color;
        lb.lbHatch = static_cast<ULONG_PTR>(b.hatch);
        return CopyOut(lb, size, out);
    }
    case GdiKind::Font:
        return CopyOut(static_cast<FontObject&>(*o).logFont, size, out);
    case GdiKind::Palette: {
        // A palette answers only its entry count, as a WORD, so the buffer needs sizeof(WORD)
        // bytes.
        WORD count = static_cast<WORD>(static_cast<PaletteObject&>(*o).entries.size());
        return CopyOut(count, size, out);
    }
    // DCs and regions have no record to copy and give 0.
    default:
        return 0;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    auto dc = FindDc(hdc);
    auto o = FindGdiObject(obj);
    // Returns the handle of the object replaced, or null when the DC or the object is not found.
    if (!dc || !o) return nullptr;
    DcState& st = dc->state;
    switch (o->kind) {
    case GdiKind::Pen: {
        HGDIOBJ old = HandleOfGdiObject(st.pen.get());
        st.pen = ObjectRef<PenObject>(std::static_pointer_cast<PenObject>(o));
        return old;
    }
    case GdiKind::Brush: {
        HGDIOBJ old = HandleOfGdiObject(st.brush.get());
        st.brush = ObjectRef<BrushObject>(std::static_pointer_cast<BrushObject>(o));
        return old;
    }
    case GdiKind::Font: {
        HGDIOBJ old = HandleOfGdiObject(st.font.get());
        st.font = ObjectRef<FontObject>(std::static_pointer_cast<FontObject>(o));
        return old;
    }
    case GdiKind::Bitmap: {
        // Bitmaps can be selected only into memory DCs.
        if (!dc->memoryDc) return nullptr;
        auto bitmap = std::static_pointer_cast<BitmapObject>(o);
        // Selecting the DC's current bitmap again changes nothing and returns the same handle.
        if (bitmap.get() == st.bitmap.get()) return obj;
        // A bitmap lives in one memory DC at a time (the stock bitmap in any number).
        auto self = reinterpret_cast<std::uintptr_t>(dc.get());
        std::uintptr_t free = 0;
        // ownerDc is 0 while the bitmap is free, and the exchange claims it for this DC. On
        // failure, free holds the current owner, and selection goes on only if that owner is this
        // DC; a bitmap held by another DC is refused. Stock bitmaps skip the claim.
        if (!bitmap->stock && !bitmap->ownerDc.compare_exchange_strong(free, self) && free != self)
            return nullptr;
        BitmapObject* old = st.bitmap.get();
        HGDIOBJ oldHandle = HandleOfGdiObject(old);
        st.bitmap = ObjectRef<BitmapObject>(bitmap);
        // The bitmap given up becomes free for other DCs unless it is stock or its useCount is
        // above zero.
        if (old && !old->stock && old->useCount == 0) old->ownerDc = 0;
        dc->ClipChanged();
        return oldHandle;
    }
    case GdiKind::Region: {
        int result = SelectClipRgn(hdc, static_cast<HRGN>(obj));
        // The SelectClipRgn result, such as SIMPLEREGION, comes back cast to a handle, not an
        // object.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto dc = FindDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return HandleOfGdiObject(dc->state.pen.get());
    case OBJ_BRUSH:
        return HandleOfGdiObject(dc->state.brush.get());
    case OBJ_FONT:
        return HandleOfGdiObject(dc->state.font.get());
    case OBJ_PAL:
        return HandleOfGdiObject(dc->state.palette.get());
    case OBJ_BITMAP:
        // Answered by dc->Bitmap() instead of a field of the selected state.
        return HandleOfGdiObject(dc->Bitmap());
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ obj)
{
    auto o = FindGdiObject(obj);
    // DCs cannot be deleted here, and stock objects report success yet stay registered.
    if (!o || o->kind == GdiKind::Dc) return FALSE;
    if (o->stock) return TRUE;
    // An object whose useCount is above zero is refused.
    if (o->useCount > 0) return FALSE;
    // Unregistering drops only the table's reference; references already taken through
    // FindGdiObject keep the object alive until they are dropped.
    return UnregisterGdiObject(obj) ? TRUE : FALSE;
}
