/*
 * Draws 3-D frames, borders and etched lines as pen paths with the table pens. Each path goes
 * through DrawPenPath, which selects the pen, draws and then selects the old pen back.
 */
#include "controls/line_drawing.h"

#include "controls/gdi_tables.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <initializer_list>

namespace {

// A line through the points in the pen of that index; the DC's pen is put back.
void DrawPenPath(HDC dc, int penIndex, std::initializer_list<POINT> points)
{
    HGDIOBJ old = SelectObject(dc, GetTablePen(penIndex));
    // When the pen cannot be selected, nothing is drawn.
    if (!old) return;
    const POINT* p = points.begin();
    MoveToEx(dc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p)
        LineTo(dc, p->x, p->y);
    SelectObject(dc, old);
}

} // namespace

void DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom, BOOL dark)
{
    // For (0, 0, 10, 10): the shadow runs (0, 9) to (0, 0) to (10, 0), and the light runs (9, 1)
    // to (9, 9) to (0, 9).
    DrawPenPath(dc, dark ? ColorBlack : ColorGrey, {{left, bottom - 1}, {left, top}, {right, top}});
    DrawPenPath(dc, ColorWhite, {{right - 1, top + 1}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void DrawSunkenBorder(HDC parentDc, HWND child)
{
    HWND parent = GetParent(child);
    RECT r{};
    if (!parent || !GetWindowRect(child, &r)) return;
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    // The window rectangle is turned into parent client coordinates, so the border can be drawn in
    // the parent's DC one pixel outside the child.
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    const int left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    DrawPenPath(parentDc, ColorGrey, {{left - 1, bottom}, {left - 1, top - 1}, {right + 1, top - 1}});
    DrawPenPath(parentDc, ColorWhite, {{left - 1, bottom}, {right, bottom}, {right, top - 1}});
}

void DrawEtchedLine(HDC dc, int x, int y, int width)
{
    DrawPenPath(dc, ColorGrey, {{x, y}, {x + width, y}});
    DrawPenPath(dc, ColorWhite, {{x, y + 1}, {x + width, y + 1}});
}
