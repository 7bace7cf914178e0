// Three-dimensional edges in the classic look.
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"

namespace {

// Colours of one ring of an edge: top-left and bottom-right.
struct RingColors {
    int topLeft;
    int bottomRight;
};

RingColors OuterColors(UINT edge, UINT flags)
{
    // Mono and flat looks override the raised or sunken choice, for outer and inner rings alike.
    if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
    if (edge & BDR_RAISEDOUTER) return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

RingColors InnerColors(UINT edge, UINT flags)
{
    if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
    if (edge & BDR_RAISEDINNER) return {COLOR_3DHILIGHT, COLOR_3DSHADOW};
    return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws one ring on the sides flags name; the bottom and right lines own the
// corners they share with the top and left lines. Shrinks r past the ring.
void DrawRing(DcObject& dc, const Surface& s, RECT& r, RingColors colors, UINT flags)
{
    // System colours are turned into the target surface's pixel values once per ring.
    DWORD tl = ColorValue(dc, s, GetSysColor(colors.topLeft));
    DWORD br = ColorValue(dc, s, GetSysColor(colors.bottomRight));
    // Example: for r = {0, 0, 10, 10} with all sides, the top line covers x 0 to 8 and the right
    // line all of x = 9, so the top-right corner takes the bottom-right colour.
    LONG rightCut = (flags & BF_RIGHT) ? 1 : 0;
    LONG bottomCut = (flags & BF_BOTTOM) ? 1 : 0;
    if (flags & BF_TOP)
        FillBitmapRect(dc, RECT{r.left, r.top, r.right - rightCut, r.top + 1}, SolidValue(tl), 0xF0);
    if (flags & BF_LEFT)
        FillBitmapRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom - bottomCut}, SolidValue(tl), 0xF0);
    if (flags & BF_BOTTOM)
        FillBitmapRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, SolidValue(br), 0xF0);
    if (flags & BF_RIGHT)
        FillBitmapRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, SolidValue(br), 0xF0);
    // Shrinking after drawing lets the inner ring and the BF_MIDDLE fill land inside this one.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

} // namespace

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags)
{
    // Reported before any check, so a call with no DC or rectangle is still listed.
    gdi_detail::ReportedCall report(hdc, "DrawEdge", rect ? *rect : RECT{});
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    if (!s || !rect) return FALSE;
    // Work is done in bitmap coordinates; BF_ADJUST converts the remaining rectangle back below.
    RECT r = dc->ToBitmap(*rect);
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) DrawRing(*dc, *s, r, OuterColors(edge, flags), flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) DrawRing(*dc, *s, r, InnerColors(edge, flags), flags);
    // Fills whatever area the rings left.
    if (flags & BF_MIDDLE) {
        int face = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE;
        FillBitmapRect(*dc, r, SolidValue(ColorValue(*dc, *s, GetSysColor(face))), 0xF0);
    }
    if (flags & BF_ADJUST) {
        *rect = r;
        OffsetRect(rect, -dc->OffsetX(), -dc->OffsetY());
    }
    return TRUE;
}
