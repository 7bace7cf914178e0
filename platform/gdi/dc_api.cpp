// Device contexts: making and deleting them, their state stack, colours,
// modes and origins.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"

#include <utility>
#include <vector>

namespace {

// Every new DC starts with the stock black pen, white brush, system font and default palette; the
// other fields keep DcState's defaults.
void InitState(DcState& st)
{
    st.pen = ObjectRef<PenObject>(FindPen(StockObject(BLACK_PEN)));
    st.brush = ObjectRef<BrushObject>(FindBrush(StockObject(WHITE_BRUSH)));
    st.font = ObjectRef<FontObject>(FindFont(StockObject(SYSTEM_FONT)));
    st.palette = ObjectRef<PaletteObject>(FindPalette(StockObject(DEFAULT_PALETTE)));
}

// A bitmap no DC state holds any more is free for another memory DC.
void FreeBitmapIfUnused(const std::shared_ptr<BitmapObject>& bitmap)
{
    // Stock bitmaps are never released, and a bitmap loses its owning DC only once its useCount is
    // zero, so one still held by another state stays owned.
    if (bitmap && !bitmap->stock && bitmap->useCount == 0) bitmap->ownerDc = 0;
}

// Runs f on the DC behind hdc; for an unknown handle f is not called and failure is returned,
// which is where every caller below gets its error value.
template <class T, class F> T WithDc(HDC hdc, T failure, F f)
{
    auto dc = FindDc(hdc);
    return dc ? f(*dc) : failure;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    // A null hdc is allowed; a non-null handle that is not a DC fails.
    if (hdc && !FindDc(hdc)) return nullptr;
    auto dc = std::make_shared<DcObject>();
    InitState(dc->state);
    // Memory DCs start with the stock bitmap selected, so Target() is non-null from the start.
    dc->state.bitmap = ObjectRef<BitmapObject>(FindBitmap(StockBitmap()));
    return static_cast<HDC>(RegisterGdiObject(dc));
}

HDC CreateSurfaceDC(HBITMAP target, POINT origin, const RECT* clip)
{
    auto bitmap = FindBitmap(target);
    if (!bitmap) return nullptr;
    auto dc = std::make_shared<DcObject>();
    InitState(dc->state);
    // state.bitmap stays empty; Bitmap() reads target instead, and the shared_ptr keeps the
    // backing bitmap alive while this DC exists.
    dc->memoryDc = false;
    dc->target = bitmap;
    dc->origin = origin;
    if (clip) {
        dc->hasSystemClip = true;
        dc->systemClip = *clip;
    }
    return static_cast<HDC>(RegisterGdiObject(dc));
}

BOOL SetSurfaceDCArea(HDC hdc, POINT origin, const RECT* clip)
{
    auto dc = FindDc(hdc);
    // Memory DCs have no origin, system clip, owner or visible region, so the surface-DC setters
    // reject them.
    if (!dc || dc->memoryDc) return FALSE;
    dc->origin = origin;
    dc->hasSystemClip = clip != nullptr;
    if (clip) dc->systemClip = *clip;
    // Marks the cached clip stale so the next Clip() rebuilds it from the new origin and clip.
    dc->ClipChanged();
    return TRUE;
}

BOOL SetSurfaceDCOwner(HDC hdc, ULONG_PTR owner)
{
    auto dc = FindDc(hdc);
    if (!dc || dc->memoryDc) return FALSE;
    dc->owner = owner;
    return TRUE;
}

ULONG_PTR GetSurfaceDCOwner(HDC hdc)
{
    auto dc = FindDc(hdc);
    return dc && !dc->memoryDc ? dc->owner : 0;
}

BOOL SetSurfaceDCVisibleRegion(HDC hdc, HRGN visible)
{
    auto dc = FindDc(hdc);
    if (!dc || dc->memoryDc) return FALSE;
    // A null region drops the visible restriction; a handle that names no region fails and keeps
    // the old one.
    if (!visible) {
        dc->hasVisible = false;
        dc->visible.Clear();
    } else {
        auto rgn = FindRegion(visible);
        if (!rgn) return FALSE;
        dc->hasVisible = true;
        dc->visible = rgn->region;
    }
    dc->ClipChanged();
    return TRUE;
}

BOOL DeleteDC(HDC hdc)
{
    auto obj = UnregisterGdiObject(hdc);
    if (!obj) return FALSE;
    auto& dc = static_cast<DcObject&>(*obj);
    // Held before the state is reset so FreeBitmapIfUnused can still inspect the bitmap after the
    // DC's references are gone.
    std::shared_ptr<BitmapObject> bitmap = dc.state.bitmap.shared();
    dc.saved.clear();
    dc.state = DcState{};
    FreeBitmapIfUnused(bitmap);
    return TRUE;
}

int SaveDC(HDC hdc)
{
    return WithDc(hdc, 0, [](DcObject& dc) {
        // Returns the new depth, 1 for the first save, which is the level RestoreDC takes to come
        // back to this state.
        dc.saved.push_back(dc.state);
        return static_cast<int>(dc.saved.size());
    });
}

BOOL RestoreDC(HDC hdc, int level)
{
    return WithDc(hdc, FALSE, [level](DcObject& dc) {
        int depth = static_cast<int>(dc.saved.size());
        // A negative level counts back from the top: with three saved states, -1 gives target 3
        // and -3 gives target 1.
        int target = level < 0 ? depth + level + 1 : level;
        if (level == 0 || target < 1 || target > depth) return FALSE;
        // The bitmaps of the current state and of the states dropped may become free.
        std::vector<std::shared_ptr<BitmapObject>> dropped{dc.state.bitmap.shared()};
        // The current state and those above target are dropped; saved[target-1] becomes current
        // and is not dropped.
        for (std::size_t i = static_cast<std::size_t>(target); i < dc.saved.size(); ++i)
            dropped.push_back(dc.saved[i].bitmap.shared());
        dc.state = dc.saved[static_cast<std::size_t>(target - 1)];
        // Restoring to level 2 of 3 leaves one saved state, so the next SaveDC returns 2 again.
        dc.saved.resize(static_cast<std::size_t>(target - 1));
        // Checked only after the assignment and resize have replaced the states that held these
        // bitmaps.
        for (const auto& bitmap : dropped)
            FreeBitmapIfUnused(bitmap);
        // The restored state may carry a different program clip, so the cached clip must be
        // rebuilt.
        dc.ClipChanged();
        return TRUE;
    });
}

// Every DC describes the display, which is true colour at 96 dots per inch
// (a memory DC too, whatever bitmap it holds); only the size is the target's.
int GetDeviceCaps(HDC hdc, int index)
{
    return WithDc(hdc, 0, [index](DcObject& dc) {
        Surface* s = dc.Target();
        switch (index) {
        case HORZRES:
            return s ? static_cast<int>(s->Width()) : 0;
        case VERTRES:
            return s ? static_cast<int>(s->Height()) : 0;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case NUMCOLORS:
            // -1 is the Win32 answer for a device with more than 256 colours.
            return -1;
        default:
            return 0; // no palette device (RASTERCAPS without RC_PALETTE, SIZEPALETTE 0)
        }
    });
}

namespace {

// Stores value and returns the field's previous content, which is what each Set function reports.
template <class T> T ExchangeField(HDC hdc, T DcState::*field, T value, T failure)
{
    return WithDc(hdc, failure, [&](DcObject& dc) { return std::exchange(dc.state.*field, value); });
}

template <class T> T ReadField(HDC hdc, T DcState::*field, T failure)
{
    return WithDc(hdc, failure, [&](DcObject& dc) { return dc.state.*field; });
}

} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return ExchangeField(hdc, &DcState::textColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc)
{
    return ReadField(hdc, &DcState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return ExchangeField(hdc, &DcState::bkColor, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc)
{
    return ReadField(hdc, &DcState::bkColor, CLR_INVALID);
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    return ExchangeField(hdc, &DcState::textAlign, align, static_cast<UINT>(GDI_ERROR));
}

UINT GetTextAlign(HDC hdc)
{
    return ReadField(hdc, &DcState::textAlign, static_cast<UINT>(GDI_ERROR));
}

int SetStretchBltMode(HDC hdc, int mode)
{
    // A bad mode returns 0, the same value as a bad handle.
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return ExchangeField(hdc, &DcState::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC hdc)
{
    return ReadField(hdc, &DcState::stretchMode, 0);
}

int SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return ExchangeField(hdc, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC hdc)
{
    return ReadField(hdc, &DcState::bkMode, 0);
}

int SetROP2(HDC hdc, int mode)
{
    // 1 to 16 are R2_BLACK through R2_WHITE; anything else leaves the mode unchanged.
    if (mode < 1 || mode > 16) return 0;
    return ExchangeField(hdc, &DcState::rop2, mode, 0);
}

int GetROP2(HDC hdc)
{
    return ReadField(hdc, &DcState::rop2, 0);
}

namespace {

BOOL SetPoint(HDC hdc, POINT DcState::*field, int x, int y, bool relative, POINT* previous)
{
    return WithDc(hdc, FALSE, [&](DcObject& dc) {
        POINT& p = dc.state.*field;
        if (previous) *previous = p;
        // Relative calls add to the current point: (5, 5) offset by (-2, 3) gives (3, 8); previous
        // gets the old value either way.
        p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
        return TRUE;
    });
}

BOOL GetPoint(HDC hdc, POINT DcState::*field, POINT* out)
{
    if (!out) return FALSE;
    return WithDc(hdc, FALSE, [&](DcObject& dc) {
        *out = dc.state.*field;
        return TRUE;
    });
}

} // namespace

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPoint(hdc, &DcState::brushOrg, x, y, false, previous);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPoint(hdc, &DcState::viewportOrg, x, y, false, previous);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return SetPoint(hdc, &DcState::viewportOrg, dx, dy, true, previous);
}

BOOL GetViewportOrgEx(HDC hdc, POINT* out)
{
    return GetPoint(hdc, &DcState::viewportOrg, out);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPoint(hdc, &DcState::windowOrg, x, y, false, previous);
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return SetPoint(hdc, &DcState::windowOrg, dx, dy, true, previous);
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out)
{
    return GetPoint(hdc, &DcState::windowOrg, out);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    // A negative count fails; a count of 0 succeeds without touching points.
    if (!points || count < 0) return FALSE;
    return WithDc(hdc, FALSE, [&](DcObject& dc) {
        for (int i = 0; i < count; ++i) {
            // The DC's origin is not added, so results are device, not bitmap, coordinates:
            // viewport (10, 0) and window (3, 0) map logical x 5 to 12.
            points[i].x += dc.state.viewportOrg.x - dc.state.windowOrg.x;
            points[i].y += dc.state.viewportOrg.y - dc.state.windowOrg.y;
        }
        return TRUE;
    });
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    if (!points || count < 0) return FALSE;
    return WithDc(hdc, FALSE, [&](DcObject& dc) {
        for (int i = 0; i < count; ++i) {
            // The inverse of LPtoDP: device x 12 with the same origins gives logical x 5.
            points[i].x -= dc.state.viewportOrg.x - dc.state.windowOrg.x;
            points[i].y -= dc.state.viewportOrg.y - dc.state.windowOrg.y;
        }
        return TRUE;
    });
}
