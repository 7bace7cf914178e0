// The standard cursors, drawn at the standard cursor size as white shapes
// with a black outline: the arrow, the text beam, the hourglass, the cross,
// the up arrow, the sizing arrows, the "no" sign, the hand, and the arrow
// with an hourglass or a question mark. The display backend shows the
// matching shapes of its own where it has them (StandardCursorId).
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/system_icons.h"
#include "platform/win/windows/system_metrics.h"

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace win_detail {
namespace {

using Shape = std::vector<POINT>;

// Points are cursor pixels from the top-left corner, drawn unscaled whatever size SM_CXCURSOR
// gives; the arrow's tip at (0, 0) is IDC_ARROW's hotspot.
const Shape kArrow{{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
const Shape kHourglass{{8, 2},   {22, 2}, {22, 5}, {17, 12}, {22, 19},
                       {22, 22}, {8, 22}, {8, 19}, {13, 12}, {8, 5}};
// The tip at (15, 0) is IDC_UPARROW's hotspot.
const Shape kUpArrow{{15, 0}, {22, 8}, {17, 8}, {17, 24}, {13, 24}, {13, 8}, {8, 8}};
// A double arrow along x through the centre (15, 15).
const Shape kAcross{{3, 15},  {9, 9},   {9, 13},  {21, 13}, {21, 9},
                    {27, 15}, {21, 21}, {21, 17}, {9, 17},  {9, 21}};
// The raised finger spans x 5 to 8 at y 0, so IDC_HAND's hotspot (6, 0) lies on its tip.
const Shape kHand{{5, 0},   {8, 0},  {8, 8},  {17, 9}, {19, 11}, {19, 18},
                  {16, 22}, {8, 22}, {2, 15}, {2, 11}, {5, 13}};

// The shape turned by `degrees` about (15, 15).
Shape Turned(const Shape& shape, double degrees)
{
    // Each point is shifted so (15, 15) is the origin, rotated, shifted back and rounded:
    // kAcross's (3, 15) turned 90 degrees gives x = -12, y = 0, c = 0, s = 1, so (15, 3), and the
    // horizontal double arrow becomes a vertical one.
    const double a = degrees * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
    Shape out;
    for (POINT p : shape) {
        const double x = p.x - 15.0, y = p.y - 15.0;
        out.push_back(POINT{static_cast<LONG>(std::lround(15 + x * c - y * s)),
                            static_cast<LONG>(std::lround(15 + x * s + y * c))});
    }
    return out;
}

// The colour and mask DCs of one cursor; every drawing helper paints both, so each shape is opaque
// where it shows.
struct Canvas {
    HDC color;
    HDC mask;
};

// A white shape with a black outline, opaque in the mask.
void Fill(const Canvas& c, const Shape& shape, POINT at = {0, 0})
{
    // The shape is moved on a copy, so the shared shape constants stay unchanged.
    Shape placed = shape;
    for (POINT& p : placed)
        p.x += at.x, p.y += at.y;
    const int n = static_cast<int>(placed.size());
    // In the mask black is opaque (Draw fills it white first), and the black pen makes the outline
    // opaque along with the inside.
    SelectObject(c.mask, GetStockObject(BLACK_BRUSH));
    SelectObject(c.mask, GetStockObject(BLACK_PEN));
    Polygon(c.mask, placed.data(), n);
    SelectObject(c.color, GetStockObject(WHITE_BRUSH));
    SelectObject(c.color, GetStockObject(BLACK_PEN));
    Polygon(c.color, placed.data(), n);
}

// A black stroke with a white border, opaque in the mask.
void Stroke(const Canvas& c, POINT from, POINT to, int width)
{
    // Each DC gets a wide outer line and then the narrow inner one over it; width 3 draws a
    // 5-pixel white line under a 3-pixel black one, while the mask gets both in black so the white
    // rim is opaque too.
    for (auto [dc, outer, inner] : {std::tuple{c.mask, RGB(0, 0, 0), RGB(0, 0, 0)},
                                    std::tuple{c.color, RGB(255, 255, 255), RGB(0, 0, 0)}}) {
        for (auto [colour, w] : {std::pair{outer, width + 2}, std::pair{inner, width}}) {
            HPEN pen = CreatePen(PS_SOLID, w, colour);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, from.x, from.y, nullptr);
            LineTo(dc, to.x, to.y);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
}

// NULL_BRUSH leaves the ellipse's inside unpainted, so only the ring is opaque: white 5 pixels
// wide under red 3 pixels wide in colour, black in the mask.
void Ring(const Canvas& c, RECT box)
{
    for (auto [dc, outer, inner] : {std::tuple{c.mask, RGB(0, 0, 0), RGB(0, 0, 0)},
                                    std::tuple{c.color, RGB(255, 255, 255), RGB(200, 0, 0)}}) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        for (auto [colour, w] : {std::pair{outer, 5}, std::pair{inner, 3}}) {
            HPEN pen = CreatePen(PS_SOLID, w, colour);
            HGDIOBJ old = SelectObject(dc, pen);
            Ellipse(dc, box.left, box.top, box.right, box.bottom);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
}

void QuestionMark(const Canvas& c, POINT at)
{
    // A negative height asks for a character height of 14 pixels; the 12 by 16 box behind the mark
    // is made opaque white before the '?' is drawn in black, centred in it.
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, W("Arial").c_str());
    RECT box{at.x, at.y, at.x + 12, at.y + 16};
    FillRect(c.mask, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(c.color, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(c.color, font);
    SetBkMode(c.color, TRANSPARENT);
    SetTextColor(c.color, RGB(0, 0, 0));
    DrawText(c.color, "?", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(c.color, old);
    DeleteObject(font);
}

struct CursorLook {
    UINT id;
    POINT hotspot;
};

// An id's place here is also its slot in Made::cursors; an id not listed gets nullptr from
// SystemCursor.
constexpr CursorLook kLooks[] = {
    {IDC_ARROW, {0, 0}},       {IDC_IBEAM, {15, 12}},    {IDC_WAIT, {15, 12}},     {IDC_CROSS, {15, 15}},
    {IDC_UPARROW, {15, 0}},    {IDC_SIZENWSE, {15, 15}}, {IDC_SIZENESW, {15, 15}}, {IDC_SIZEWE, {15, 15}},
    {IDC_SIZENS, {15, 15}},    {IDC_SIZEALL, {15, 15}},  {IDC_NO, {15, 15}},       {IDC_HAND, {6, 0}},
    {IDC_APPSTARTING, {0, 0}}, {IDC_HELP, {0, 0}},
};

// Later draws go over earlier ones: IDC_SIZEALL lays the vertical arrow over the horizontal one,
// and IDC_APPSTARTING halves the hourglass ((22, 19) becomes (11, 9)) and places it at (10, 12)
// over the arrow.
void DrawLook(const Canvas& c, UINT id)
{
    switch (id) {
    case IDC_ARROW:
        Fill(c, kArrow);
        break;
    case IDC_IBEAM:
        Stroke(c, {15, 3}, {15, 21}, 1);
        Stroke(c, {12, 2}, {18, 2}, 1);
        Stroke(c, {12, 22}, {18, 22}, 1);
        break;
    case IDC_WAIT:
        Fill(c, kHourglass);
        break;
    case IDC_CROSS:
        Stroke(c, {15, 4}, {15, 27}, 1);
        Stroke(c, {4, 15}, {27, 15}, 1);
        break;
    case IDC_UPARROW:
        Fill(c, kUpArrow);
        break;
    case IDC_SIZEWE:
        Fill(c, kAcross);
        break;
    case IDC_SIZENS:
        Fill(c, Turned(kAcross, 90));
        break;
    case IDC_SIZENWSE:
        Fill(c, Turned(kAcross, 45));
        break;
    case IDC_SIZENESW:
        Fill(c, Turned(kAcross, -45));
        break;
    case IDC_SIZEALL:
        Fill(c, kAcross);
        Fill(c, Turned(kAcross, 90));
        break;
    case IDC_NO:
        // The slash from (8, 8) to (23, 23) runs across the ring's box from 5 to 26.
        Ring(c, RECT{5, 5, 26, 26});
        Stroke(c, {8, 8}, {23, 23}, 3);
        break;
    case IDC_HAND:
        Fill(c, kHand);
        break;
    case IDC_APPSTARTING: {
        Fill(c, kArrow);
        Shape small;
        for (POINT p : kHourglass)
            small.push_back(POINT{p.x / 2, p.y / 2});
        Fill(c, small, POINT{10, 12});
        break;
    }
    case IDC_HELP:
        Fill(c, kArrow);
        QuestionMark(c, POINT{12, 6});
        break;
    }
}

// Both bitmaps start fully transparent (colour black, mask white) before DrawLook paints the
// shape; fIcon FALSE makes the result a cursor with the look's hotspot.
HCURSOR Draw(const CursorLook& look)
{
    const int size = GetSystemMetrics(SM_CXCURSOR);
    HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    Canvas c{CreateCompatibleDC(nullptr), CreateCompatibleDC(nullptr)};
    HGDIOBJ oldColor = SelectObject(c.color, color);
    HGDIOBJ oldMask = SelectObject(c.mask, mask);
    RECT all{0, 0, size, size};
    FillRect(c.color, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(c.mask, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawLook(c, look.id);
    // The bitmaps are selected out and the DCs deleted before the bitmaps go into ICONINFO.
    SelectObject(c.color, oldColor);
    SelectObject(c.mask, oldMask);
    DeleteDC(c.color);
    DeleteDC(c.mask);
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(look.hotspot.x);
    info.yHotspot = static_cast<DWORD>(look.hotspot.y);
    info.hbmColor = color;
    info.hbmMask = mask;
    return MakeSharedIcon(info);
}

// cursors[i] holds the cursor drawn for kLooks[i], null until it is first asked for.
struct Made {
    std::mutex lock;
    std::array<HCURSOR, std::size(kLooks)> cursors{};
};

Made& Cursors()
{
    // Never deleted, so the reference stays valid for the whole process.
    static auto* made = new Made; // shared for the process's life
    return *made;
}

} // namespace

// Finds the id by a linear search and draws its cursor on first use under the lock, so calls
// racing for the same id make just one cursor and all get the same handle.
HCURSOR SystemCursor(UINT id)
{
    auto& made = Cursors();
    std::lock_guard hold(made.lock);
    for (std::size_t i = 0; i < std::size(kLooks); ++i) {
        if (kLooks[i].id != id) continue;
        if (!made.cursors[i]) made.cursors[i] = Draw(kLooks[i]);
        return made.cursors[i];
    }
    return nullptr;
}

// Matches by handle, so only cursors SystemCursor has already made map back to their id; nullptr,
// a look not yet drawn or any other cursor gives 0.
UINT StandardCursorId(HCURSOR cursor)
{
    if (!cursor) return 0;
    auto& made = Cursors();
    std::lock_guard hold(made.lock);
    for (std::size_t i = 0; i < std::size(kLooks); ++i)
        if (made.cursors[i] == cursor) return kLooks[i].id;
    return 0;
}

} // namespace win_detail
