#pragma once
// Test support: whether the texts of a window are drawn whole and its
// controls clear of one another. A text's ink (found by drawing twice, with
// and without the text) must lie inside the field it is drawn in, clear of
// the field's border, under no other window and across no frame that
// encloses it, and must not be cut. LayoutFaults looks so at every text of
// a window's own controls (statics, buttons, check boxes, radio buttons,
// group boxes' titles), at controls that cover one another or a frame's
// lines, and at the child dialogs in it; a text a window paints itself is given to
// ClearanceFaults as a DrawnText by its test. Call on the windows' own
// thread.

#include "platform/base/geometry.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"

#include <functional>
#include <string>
#include <vector>

namespace win_testing {

// One text: what it is (for the messages), where its ink lies and the
// field inside whose border it must stay, both in `parent`'s client
// coordinates, and the window that draws it (nullptr: the parent itself).
struct DrawnText {
    std::string what;
    RECT ink{};
    RECT field{};
    HWND window = nullptr;
};

// The pixels `draw` changes against `blank`, each drawing into a fresh
// bitmap of `size`; an empty rectangle when none changed.
RECT InkOfDrawing(SIZE size, const std::function<void(HDC)>& draw, const std::function<void(HDC)>& blank);

// Where two pictures of one size differ; empty when nowhere (or when their
// sizes differ).
RECT InkBetween(const BitmapPixels& with, const BitmapPixels& without);

// Where a child control's text shows, in its parent's client coordinates:
// its top-level window's picture against the same picture with the
// control's text emptied. Empty when the text shows nowhere.
RECT ControlTextInk(HWND control);

// What is wrong with a text, one line a fault: ink outside its field, under
// a visible child of `parent` other than the window that draws it, or
// across the lines of a frame (a group box, a framed static) that encloses
// that window.
std::vector<std::string> ClearanceFaults(HWND parent, const DrawnText& text);

// What is wrong with the layout of `window`'s visible child controls, one
// line a fault naming the control: a text of a static or a button that is
// cut (a copy of the control with room to spare shows more of it), that
// leaves its control, lies under another control or crosses a frame
// (ClearanceFaults with the control's rectangle as the field), a control
// that covers part of another (a frame around others, a shared border and a
// textless static holding another's place aside), and one inside a frame
// that lies on the frame's lines, which it would draw over; the same for
// the child dialogs in it. An owner-drawn control whose owner draws no
// window text is left to the owner's tests. `window`'s top-level window
// must be visible.
std::vector<std::string> LayoutFaults(HWND window);

} // namespace win_testing
