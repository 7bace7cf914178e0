#pragma once
// The command button panel's nine buttons: control id, place in the panel,
// pictures, kind, tool tips and help context, in the order the panel makes
// them. The panel (command_button_panel.h) acts on the table; tests read it.

#include "platform/base/types.h"

#include <array>
#include <span>
#include <string>

namespace command_buttons {

// The panel's size and the ids of its buttons.
constexpr int kPanelWidth = 52;
constexpr int kPanelHeight = 65;
constexpr UINT kEffectsList = 31;
constexpr UINT kBankManager = 32;
constexpr UINT kInternalSources = 33;
constexpr UINT kAddMono = 34;
constexpr UINT kAddDigital = 35;
constexpr UINT kAddUser = 36;
constexpr UINT kStereoMixMute = 37;
constexpr UINT kStereoMixLink = 38;
constexpr UINT kViewOptions = 39;
constexpr UINT kFirst = kEffectsList;
constexpr UINT kLast = kViewOptions;

// What a click does.
enum class Action {
    ViewCommand,   // the view's command `command`
    BankManager,   // the application's bank manager launcher
    StereoMixMute, // the stereo mix muted or not, as the button now stands
    StereoMixLink, // the stereo mix's faders linked or unlinked
    ViewOptions,   // the view options menu below the button
};

struct Button {
    UINT id;
    int x, y;
    int normal, pressed, disabled; // bitmap resources; 0: none
    bool toggle;
    Action action;
    UINT command; // for Action::ViewCommand
    // The tip while the button's state is off / on (the shown flag of its
    // window for 31 and 33, pressed for 37 and 38; the same for the rest).
    UINT tipOff, tipOn;
    DWORD helpContext;
};

std::span<const Button> Table();
// The row of a control id; nullptr outside 31-39.
const Button* Find(UINT id);

// A tip as its 80-byte field holds it: at most 79 bytes, cut where a
// character begins so that no UTF-8 sequence is split.
std::string CutToTipText(std::string text);

} // namespace command_buttons
