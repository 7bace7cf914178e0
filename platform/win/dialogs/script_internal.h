#pragma once
// The window layer's side of the script (ui_script.h): taking the next step
// for a menu and recording what was asked.

#include "platform/win/dialogs/ui_script.h"

#include <optional>

namespace win_detail {

struct MenuStep {
    enum Kind { Choose, Type, Dismiss, Help } kind = Dismiss;
    UINT command = 0;
    char32_t character = 0;
};

std::optional<MenuStep> TakeMenuStep();
// The next step for a modal dialog (ui_script.h ActInDialog), or an empty function.
std::function<void(HWND)> TakeDialogStep();
void RecordTrackedMenu(win_script::TrackedMenu record);

// The presenter in charge: the installed one, or the script.
win_script::DialogPresenter& CurrentPresenter();

} // namespace win_detail
