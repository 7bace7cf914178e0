/*
 * Finds where an owner-drawn button's text ink lies by drawing the button twice, once with its own
 * text and once with none, and mapping the pixels that differ into the parent's client
 * coordinates.
 */
#include "mixer/surface/tests/text_clearance.h"

#include "platform/win/windows/window_geometry.h"

namespace surface_tests {

RECT RectOf(const PanelBox& box)
{
    return RECT{box.x, box.y, box.Right(), box.Bottom()};
}

RECT ButtonTextInk(COwnerDrawButton& button, HWND parent)
{
    RECT client{};
    button.GetClientRect(&client);
    auto drawing = [&](const std::string& text) {
        // Each drawing swaps the given text in, draws the whole item over the client rectangle,
        // then restores the text that was shown.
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
    // An empty ink, when the text left no pixels, is returned unmapped.
    if (IsRectEmpty(&ink)) return ink;
    MapWindowPoints(button.GetSafeHwnd(), parent, reinterpret_cast<POINT*>(&ink), 2);
    return ink;
}

} // namespace surface_tests
