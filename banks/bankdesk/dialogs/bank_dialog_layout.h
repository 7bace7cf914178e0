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
// Where OK and Cancel start; their row lies midway between the list and
// the client area's bottom edge (the dialog's size is its window's).
constexpr int kOkLeft = 108;
constexpr int kCancelLeft = 194;
// The prompt's line: 272 pixels, so that the prompt fits in the DejaVu face
// that stands in for Arial.
constexpr SkinRect kPrompt{10, 20, 282, 50};
constexpr int kNameColumnWidth = 130;
constexpr int kPresetColumnWidth = 55;
constexpr int kBankColumnWidth = 50;
} // namespace select_instrument

// Select MIDI In Device: a compact layout and an expanded one that shows the
// channel and mode settings below the list.
namespace midi_in {
constexpr int kWidth = 325;
constexpr int kCompactHeight = 187;
constexpr int kExpandedHeight = 255;
constexpr SkinRect kList{15, 30, 215, 180};
constexpr SkinPoint kOpen{225, 30};
constexpr SkinPoint kClose{225, 60};
constexpr SkinPoint kCancel{225, 90};
constexpr SkinPoint kHelp{225, 120};
constexpr SkinPoint kAdvanced{225, 150};
constexpr SkinPoint kApply{225, 220};
// The channel's edit and spin sit at 175, behind the whole label in the
// DejaVu face that stands in for Arial.
constexpr SkinRect kChannelEdit{175, 197, 210, 217};
constexpr SkinRect kChannelSpin{209, 197, 223, 217};
constexpr SkinRect kModeSwitch{15, 225, 29, 241};
// The mode switch's picture (12 x 14): kSwitchOff's point while the
// single-channel flag is set, kSwitchOn's while it is not.
constexpr int kModePictureWidth = 12;
constexpr int kModePictureHeight = 14;
// Repainted when the mode changes: the channel label and the mode's text.
constexpr SkinRect kModeLabels{14, 195, 174, 255};
constexpr SkinPoint kDevicesLabel{15, 15};
constexpr SkinPoint kAdvancedNote{15, 180}; // shown in the expanded layout only, which has room for it
constexpr SkinPoint kChannelLabel{15, 200};
constexpr SkinPoint kModeLabel{35, 225};
} // namespace midi_in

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

// Select Synthesizer Mode.
namespace select_synth_mode {
constexpr int kWidth = 285;
constexpr int kHeight = 220;
constexpr SkinRect kList{10, 42, 272, 157};
constexpr SkinPoint kApply{10, 165};
constexpr SkinPoint kCancel{100, 165};
constexpr SkinPoint kHelp{190, 165};
constexpr SkinPoint kBrowse{190, 12};
constexpr SkinPoint kAssociateLabel{10, 5};
constexpr SkinPoint kAssociateName{76, 5};
// The room of the associated file's name: up to a little before Browse.
constexpr int kAssociateNameRoom = kBrowse.x - 6 - kAssociateName.x;
constexpr SkinPoint kModesLabel{10, 25};
constexpr int kModeColumnWidth = 100;
constexpr int kFileColumnWidth = 200; // made as wide as the list leaves it once the list is placed
// What a cell's text leaves of its column: the list draws it 6 pixels in
// from either edge.
constexpr int kCellPadding = 12;
constexpr int kHelpContext = 234;
} // namespace select_synth_mode

} // namespace bank_dialog
