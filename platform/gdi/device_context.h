#pragma once
// A device context: a handle over a painter with a save/restore state stack.
// A memory DC draws into the bitmap selected into it; a surface DC (made by
// the window layer, see gdi_surface.h) draws into a shared backing bitmap at
// an origin and inside a clip rectangle, the part that belongs to one window.
//
// Coordinates: logical (what callers pass) minus the window origin plus the
// viewport origin gives device coordinates; device plus the DC's origin gives
// bitmap coordinates. Clip regions are kept in device coordinates; the
// drawing code works in bitmap coordinates against Clip().
//
// A DC is used by one thread at a time, as on Windows.

#include "platform/gdi/gdi_objects.h"

#include <vector>

struct DcState {
    ObjectRef<BitmapObject> bitmap; // memory DCs only
    ObjectRef<PenObject> pen;
    ObjectRef<BrushObject> brush;
    ObjectRef<FontObject> font;
    ObjectRef<PaletteObject> palette;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    POINT viewportOrg;
    POINT windowOrg;
    POINT currentPos;
    POINT brushOrg;
    bool hasClip = false;
    Region clip; // device coordinates
};

struct DcObject : GdiObject {
    DcObject() : GdiObject(GdiKind::Dc) {}

    bool memoryDc = true;
    std::shared_ptr<BitmapObject> target; // surface DCs: the backing bitmap
    POINT origin;                         // surface DCs: device (0, 0) on the bitmap
    bool hasSystemClip = false;
    RECT systemClip;         // surface DCs: bitmap coordinates
    bool hasVisible = false; // surface DCs: the window's visible part, device coordinates
    Region visible;
    ULONG_PTR owner = 0; // surface DCs: whom the window layer made it for

    DcState state;
    std::vector<DcState> saved;

    BitmapObject* Bitmap() const { return memoryDc ? state.bitmap.get() : target.get(); }
    Surface* Target() const
    {
        BitmapObject* b = Bitmap();
        return b ? b->surface.get() : nullptr;
    }
    // Logical to bitmap coordinates.
    LONG OffsetX() const { return origin.x + state.viewportOrg.x - state.windowOrg.x; }
    LONG OffsetY() const { return origin.y + state.viewportOrg.y - state.windowOrg.y; }
    POINT ToBitmap(POINT p) const { return POINT{p.x + OffsetX(), p.y + OffsetY()}; }
    RECT ToBitmap(const RECT& r) const
    {
        return RECT{r.left + OffsetX(), r.top + OffsetY(), r.right + OffsetX(), r.bottom + OffsetY()};
    }
    // The rectangles drawing may touch, in bitmap coordinates, and their bounds.
    const std::vector<RECT>& Clip();
    RECT ClipBounds();
    void ClipChanged() { clipDirty_ = true; }
    // The clip in device coordinates (as the clip functions report it).
    Region DeviceClip();
    // Where the DC may draw before any clip of the program's, device coordinates.
    Region SystemArea() const;

  private:
    bool clipDirty_ = true;
    std::vector<RECT> clipRects_;
};

inline std::shared_ptr<DcObject> FindDc(HGDIOBJ h)
{
    return FindGdi<DcObject>(h, GdiKind::Dc);
}

// The pixel value that shows a colour on the DC's target; PALETTEINDEX colours
// go through the DC's selected palette.
COLORREF ResolveColor(const DcObject& dc, COLORREF color);
DWORD ColorValue(const DcObject& dc, const Surface& target, COLORREF color);

// A brush made ready for one target: a solid value or a pattern of values
// aligned to the DC's brush origin; a hatch's gaps are skipped when the
// background mode is transparent.
struct ResolvedBrush {
    bool null = true;
    bool solid = true;
    DWORD value = 0;
    LONG width = 0;
    LONG height = 0;
    POINT origin; // bitmap coordinates of the pattern's (0, 0)
    std::vector<DWORD> values;
    std::vector<bool> skip;
    bool Skips(LONG x, LONG y) const;
    DWORD At(LONG x, LONG y) const;
};
ResolvedBrush ResolveBrush(DcObject& dc, const BrushObject* brush);
ResolvedBrush SolidValue(DWORD value);

// The three-operand raster operation (pattern, source, destination) of a ROP
// code's middle byte applied to pixel values.
inline DWORD ApplyRop3(BYTE code, DWORD p, DWORD s, DWORD d)
{
    DWORD r = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1 << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}
inline BYTE Rop3Code(DWORD rop)
{
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}
// The raster operation of a line-drawing mode (R2_*) as a ROP3 code over (pen, destination).
BYTE Rop2ToRop3(int rop2);
inline bool RopUsesSource(BYTE code)
{
    return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool RopUsesPattern(BYTE code)
{
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
inline bool RopUsesDest(BYTE code)
{
    return ((code >> 1) & 0x55) != (code & 0x55);
}

// Fills a rectangle given in bitmap coordinates, within the DC's clip, with
// a brush combined with what is there by a ROP3 code.
void FillBitmapRect(DcObject& dc, const RECT& rect, const ResolvedBrush& brush, BYTE rop3);
// Sets one pixel (bitmap coordinates) if the clip allows, with a ROP3 code.
void PlotPixel(DcObject& dc, LONG x, LONG y, DWORD value, BYTE rop3);
