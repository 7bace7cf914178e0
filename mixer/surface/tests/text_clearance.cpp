#include "mixer/surface/tests/text_clearance.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace surface_tests {
namespace {

// What `draw` leaves in a bitmap of `size` that starts grey.
BitmapPixels Drawn(SIZE size, const std::function<void(HDC)>& draw)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    draw(dc);
    SelectObject(dc, old);
    BitmapPixels pixels = ReadBitmapPixels(canvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    return pixels;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

} // namespace

RECT RectOf(const PanelBox& box)
{
    return RECT{box.x, box.y, box.Right(), box.Bottom()};
}

RECT InkOfDrawing(SIZE size, const std::function<void(HDC)>& draw, const std::function<void(HDC)>& blank)
{
    const BitmapPixels with = Drawn(size, draw), without = Drawn(size, blank);
    RECT ink{size.cx, size.cy, 0, 0};
    for (LONG y = 0; y < size.cy; ++y)
        for (LONG x = 0; x < size.cx; ++x)
            if (with.At(x, y) != without.At(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return IsRectEmpty(&ink) ? RECT{} : ink;
}

RECT ButtonTextInk(COwnerDrawButton& button, HWND parent)
{
    RECT client{};
    button.GetClientRect(&client);
    auto drawing = [&](const std::string& text) {
        return [&button, &client, text](HDC dc) {
            const std::string shown = button.GetText();
            button.SetText(text);
            DRAWITEMSTRUCT item{};
            item.itemAction = ODA_DRAWENTIRE;
            item.hwndItem = button.GetSafeHwnd();
            item.hDC = dc;
            item.rcItem = client;
            button.DrawItem(&item);
            button.SetText(shown);
        };
    };
    RECT ink = InkOfDrawing(SIZE{client.right, client.bottom}, drawing(button.GetText()), drawing(""));
    if (IsRectEmpty(&ink)) return ink;
    MapWindowPoints(button.GetSafeHwnd(), parent, reinterpret_cast<POINT*>(&ink), 2);
    return ink;
}

std::vector<std::string> ClearanceFaults(HWND parent, const DrawnText& text)
{
    std::vector<std::string> faults;
    const std::string name = text.what + " at " + Describe(text.ink);
    RECT inside{};
    if (IsRectEmpty(&text.ink))
        faults.push_back(text.what + " draws nothing");
    else if (!IntersectRect(&inside, &text.ink, &text.field) || !EqualRect(&inside, &text.ink))
        faults.push_back(name + " crosses the border of its field " + Describe(text.field));
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text.window || !IsWindowVisible(child)) continue;
        RECT place{}, both{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        if (IntersectRect(&both, &place, &text.ink))
            faults.push_back(name + " lies under the window at " + Describe(place));
    }
    return faults;
}

} // namespace surface_tests
