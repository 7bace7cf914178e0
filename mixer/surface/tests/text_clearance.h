#pragma once
// Whether the texts of the surface's windows are drawn whole: each text's
// ink lies inside the field the skin draws behind it (clear of the field's
// border) and under no other window. The ink is found by drawing the text's
// window twice into a bitmap, with and without its text; a text the skin
// itself carries is taken as the box the skin generator prints it in.

#include "controls/owner_draw_button.h"
#include "mixer/mixtext/surface_layout.h"

#include <functional>
#include <string>
#include <vector>

namespace surface_tests {

// One text: what it is (for the messages), where its ink lies and the
// field inside whose border it must stay, both in `parent`'s client
// coordinates, and the window that draws it (nullptr: the skin).
struct DrawnText {
    std::string what;
    RECT ink{};
    RECT field{};
    HWND window = nullptr;
};

RECT RectOf(const PanelBox& box);

// The pixels `draw` changes against `blank`, each drawing into a fresh
// bitmap of `size`; an empty rectangle when none changed.
RECT InkOfDrawing(SIZE size, const std::function<void(HDC)>& draw, const std::function<void(HDC)>& blank);
// Where an owner-drawn button's text lies in `parent`'s client coordinates:
// the button drawn with its text against the same button without one.
RECT ButtonTextInk(COwnerDrawButton& button, HWND parent);

// What is wrong with a text, one line a fault: ink outside its field, or
// under a visible child of `parent` other than the window that draws it.
std::vector<std::string> ClearanceFaults(HWND parent, const DrawnText& text);

} // namespace surface_tests
