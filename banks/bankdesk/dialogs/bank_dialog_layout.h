#pragma once
// Where the bank manager's small dialogs take their pictures from the skin
// and place their buttons (pixels). Shared with the skin's generator.

#include "controls/skin_layout.h"

namespace bank_dialog {

// The dialogs' background: the part of their size from this point of the skin.
constexpr SkinPoint kBackground{136, 440};
// The large button faces, 84 x 24: normal and pressed.
constexpr SkinPoint kButtonFace{257, 757};
constexpr SkinPoint kButtonPressed{148, 757};
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 24;

// Select Instrument.
namespace select_instrument {
constexpr int kWidth = 291;
constexpr int kHeight = 295;
constexpr SkinRect kList{10, 50, 272, 210};
constexpr SkinPoint kOk{108, 250};
constexpr SkinPoint kCancel{194, 250};
constexpr SkinRect kPrompt{10, 20, 250, 50};
constexpr int kNameColumnWidth = 130;
constexpr int kPresetColumnWidth = 55;
constexpr int kBankColumnWidth = 50;
} // namespace select_instrument

} // namespace bank_dialog
