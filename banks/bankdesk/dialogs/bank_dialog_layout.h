#pragma once
// Where the bank manager's small dialogs place their controls (pixels). Their
// pictures come from the skin at the points of bank_skin_layout.h.

#include "banks/bankdesk/drawing/bank_skin_layout.h"

namespace bank_dialog {

// Select Instrument.
namespace select_instrument {
constexpr int kWidth = 291;
constexpr int kHeight = 295;
constexpr SkinRect kList{10, 50, 272, 210};
constexpr SkinPoint kOk{108, 250};
constexpr SkinPoint kCancel{194, 250};
// The prompt's line: wider than the original's 240 pixels, which our
// stand-in for Arial does not fit.
constexpr SkinRect kPrompt{10, 20, 282, 50};
constexpr int kNameColumnWidth = 130;
constexpr int kPresetColumnWidth = 55;
constexpr int kBankColumnWidth = 50;
} // namespace select_instrument

// Global Preferences: the window's size and the controls' rectangles.
namespace global_preferences {
constexpr int kWidth = 297;
constexpr int kHeight = 144;
constexpr SkinRect kReleaseSwitch{13, 20, 25, 34};
constexpr SkinRect kLockSwitch{13, 51, 25, 65};
constexpr SkinRect kOk{11, 83, 95, 107};
constexpr SkinRect kCancel{101, 83, 185, 107};
constexpr SkinRect kHelp{191, 83, 275, 107};
constexpr SkinPoint kReleaseText{40, 20};
constexpr SkinPoint kLockText{40, 51};
constexpr int kHelpContext = 235;
} // namespace global_preferences

} // namespace bank_dialog
