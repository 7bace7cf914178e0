// Region objects and the clip they make when selected into a DC.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto rgn = std::make_shared<RegionObject>();
    // Reversed corners describe the same rectangle.
    rgn->region.Set(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    // The region is built before it is registered. A zero-width or zero-height rectangle gives a
    // valid handle whose region is empty.
    return static_cast<HRGN>(RegisterGdiObject(rgn));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    // A null rectangle creates no object.
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    auto r = FindRegion(rgn);
    if (!r) return FALSE;
    // This uses the same corner normalisation as CreateRectRgn and replaces whatever area the
    // region had.
    r->region.Set(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    auto d = FindRegion(dest);
    auto ra = FindRegion(a);
    if (!d || !ra) return ERROR;
    // The result is built in a local, so dest may be the same handle as a or b. The destination is
    // only written once every check has passed, and on ERROR it is left unchanged.
    Region result = ra->region;
    if (mode != RGN_COPY) {
        // RGN_COPY never looks up b, so a null b is accepted for that mode only.
        auto rb = FindRegion(b);
        if (!rb) return ERROR;
        switch (mode) {
        case RGN_AND:
            result.Intersect(rb->region);
            break;
        case RGN_OR:
            result.Unite(rb->region);
            break;
        case RGN_XOR:
            result.Xor(rb->region);
            break;
        case RGN_DIFF:
            result.Subtract(rb->region);
            break;
        default:
            return ERROR;
        }
    }
    d->region = std::move(result);
    return d->region.Complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    auto r = FindRegion(rgn);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Complexity();
}

int GetRgnBox(HRGN rgn, RECT* box)
{
    auto r = FindRegion(rgn);
    // Either a missing region or a null box returns ERROR without writing the box.
    if (!r || !box) return ERROR;
    *box = r->region.Bounds();
    return r->region.Complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    auto r = FindRegion(rgn);
    // A handle that is not found reads as FALSE, the same as a point outside the region.
    return r && r->region.Contains(POINT{x, y});
}

BOOL RectInRegion(HRGN rgn, const RECT* rect)
{
    auto r = FindRegion(rgn);
    if (!r || !rect) return FALSE;
    // A copy is cut, so the stored region is unchanged. The result is TRUE when any part of the
    // rectangle overlaps, not only when all of it is inside.
    Region probe = r->region;
    probe.Intersect(*rect);
    return !probe.Empty();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = FindRegion(a);
    auto rb = FindRegion(b);
    // A missing handle on either side compares as unequal.
    return ra && rb && ra->region.Equals(rb->region);
}

namespace {

// The DC's clip after a change; the result the clip functions report.
int ClipResult(DcObject& dc)
{
    dc.ClipChanged();
    // The complexity returned is that of DeviceClip() after the change, not of state.clip alone.
    return dc.DeviceClip().Complexity();
}

// The current clip of the DC in device coordinates, as a starting point.
Region CurrentClip(DcObject& dc)
{
    // With no clip selected, the combining modes start from SystemArea() rather than from nothing.
    // For example, RGN_AND then limits drawing to the given region.
    return dc.state.hasClip ? dc.state.clip : dc.SystemArea();
}

RECT LogicalToDevice(const DcObject& dc, int left, int top, int right, int bottom)
{
    LONG dx = dc.state.viewportOrg.x - dc.state.windowOrg.x;
    LONG dy = dc.state.viewportOrg.y - dc.state.windowOrg.y;
    // Only the origins are applied, with no scaling. With windowOrg (10,0) and viewportOrg (0,0),
    // a logical left of 10 becomes device 0.
    return RECT{left + dx, top + dy, right + dx, bottom + dy};
}

} // namespace

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode)
{
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    if (!rgn) {
        // A null region is only meaningful as a copy, and it removes the clip altogether.
        if (mode != RGN_COPY) return ERROR;
        dc->state.hasClip = false;
        dc->state.clip.Clear();
        return ClipResult(*dc);
    }
    auto r = FindRegion(rgn);
    if (!r) return ERROR;
    Region clip = CurrentClip(*dc);
    switch (mode) {
    case RGN_COPY:
        // The region's rectangles are used as device coordinates with no origin conversion, unlike
        // IntersectClipRect and ExcludeClipRect.
        clip = r->region;
        break;
    case RGN_AND:
        clip.Intersect(r->region);
        break;
    case RGN_OR:
        clip.Unite(r->region);
        break;
    case RGN_XOR:
        clip.Xor(r->region);
        break;
    case RGN_DIFF:
        clip.Subtract(r->region);
        break;
    default:
        return ERROR;
    }
    // After any combine hasClip is true, even when the result is empty.
    dc->state.hasClip = true;
    dc->state.clip = std::move(clip);
    return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    Region clip = CurrentClip(*dc);
    // Unlike ExtSelectClipRgn, the rectangle is given in logical coordinates and converted first.
    clip.Intersect(LogicalToDevice(*dc, left, top, right, bottom));
    dc->state.hasClip = true;
    dc->state.clip = std::move(clip);
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    Region clip = CurrentClip(*dc);
    // With no clip yet, the cut is taken from SystemArea(), so the result is the system area less
    // the rectangle.
    clip.Subtract(LogicalToDevice(*dc, left, top, right, bottom));
    dc->state.hasClip = true;
    dc->state.clip = std::move(clip);
    return ClipResult(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    // Without a selected clip there is nothing to move, but the current clip is still reported.
    if (dc->state.hasClip) dc->state.clip.Offset(dx, dy);
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, RECT* box)
{
    auto dc = FindDc(hdc);
    if (!dc || !box) return ERROR;
    Region clip = dc->DeviceClip();
    *box = clip.Bounds();
    // The bounds are shifted by windowOrg minus viewportOrg, the reverse of LogicalToDevice, so
    // the box is reported in logical coordinates.
    OffsetRect(box, dc->state.windowOrg.x - dc->state.viewportOrg.x,
               dc->state.windowOrg.y - dc->state.viewportOrg.y);
    return clip.Complexity();
}

int GetClipRgn(HDC hdc, HRGN rgn)
{
    auto dc = FindDc(hdc);
    auto r = FindRegion(rgn);
    // Returns -1 on a bad handle, 0 when no clip is selected (rgn is left unchanged) and 1 after
    // copying the clip into rgn.
    if (!dc || !r) return -1;
    if (!dc->state.hasClip) return 0;
    r->region = dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    POINT p = dc->ToBitmap(POINT{x, y});
    for (const RECT& r : dc->Clip())
        if (PtInRect(&r, p)) return TRUE;
    return FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    auto dc = FindDc(hdc);
    if (!dc || !rect) return FALSE;
    RECT b = dc->ToBitmap(*rect);
    for (const RECT& r : dc->Clip()) {
        RECT i;
        // Any overlap with any clip rectangle makes the rectangle visible.
        if (IntersectRect(&i, &r, &b)) return TRUE;
    }
    return FALSE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    auto dc = FindDc(hdc);
    auto r = FindRegion(rgn);
    auto b = FindBrush(brush);
    if (!dc || !r || !b) return FALSE;
    ResolvedBrush fill = ResolveBrush(*dc, b.get());
    // Each rectangle is copied, so offsetting by the DC's OffsetX/OffsetY leaves the region itself
    // unchanged. 0xF0 is the pattern-copy raster operation, so the DC's ROP2 is not applied.
    for (RECT rect : r->region.Rects()) {
        OffsetRect(&rect, dc->OffsetX(), dc->OffsetY());
        FillBitmapRect(*dc, rect, fill, 0xF0);
    }
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    auto dc = FindDc(hdc);
    auto r = FindRegion(rgn);
    auto b = FindBrush(brush);
    if (!dc || !r || !b || width < 1 || height < 1) return FALSE;
    // The frame: the region less the region shrunk by width and height on every side.
    // Shortcut: shrinking intersects copies moved left, right, up and down,
    // exact for rectangles and close for unions of them.
    Region inner = r->region;
    for (int dx : {-width, width}) {
        Region moved = r->region;
        moved.Offset(dx, 0);
        // Example: region {0,0,10,10} with width 2 and height 1. The horizontal shifts leave
        // {2,0,8,10} and the vertical ones {2,1,8,9}. The frame is then {0,0,10,1} and {0,9,10,10}
        // on top and bottom, with {0,1,2,9} and {8,1,10,9} at the sides.
        inner.Intersect(moved);
    }
    for (int dy : {-height, height}) {
        Region moved = r->region;
        moved.Offset(0, dy);
        inner.Intersect(moved);
    }
    Region frame = r->region;
    frame.Subtract(inner);
    ResolvedBrush fill = ResolveBrush(*dc, b.get());
    for (RECT rect : frame.Rects()) {
        OffsetRect(&rect, dc->OffsetX(), dc->OffsetY());
        FillBitmapRect(*dc, rect, fill, 0xF0);
    }
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    auto dc = FindDc(hdc);
    auto r = FindRegion(rgn);
    if (!dc || !r) return FALSE;
    for (RECT rect : r->region.Rects()) {
        OffsetRect(&rect, dc->OffsetX(), dc->OffsetY());
        // DSTINVERT only reads the destination, so an empty resolved brush is enough.
        FillBitmapRect(*dc, rect, ResolvedBrush{}, Rop3Code(DSTINVERT));
    }
    return TRUE;
}
