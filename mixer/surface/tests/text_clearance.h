#pragma once
// Whether the texts of the surface's windows are drawn whole: each text's
// ink lies inside the field the skin draws behind it (clear of the field's
// border) and under no other window (platform/win/testing/text_clearance.h).
// A text the skin itself carries is taken as the box the skin generator
// prints it in; a button's text is found by drawing the button twice, with
// and without its text.

#include "controls/owner_draw_button.h"
#include "mixer/mixtext/surface_layout.h"
#include "platform/win/testing/text_clearance.h"

namespace surface_tests {

using win_testing::ClearanceFaults;
using win_testing::DrawnText;
using win_testing::InkOfDrawing;

RECT RectOf(const PanelBox& box);

// Where an owner-drawn button's text lies in `parent`'s client coordinates:
// the button drawn with its text against the same button without one.
RECT ButtonTextInk(COwnerDrawButton& button, HWND parent);

} // namespace surface_tests
