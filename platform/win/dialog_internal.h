#pragma once
// The dialog manager's own state of a dialog, shared by its files.

#include "platform/gdi/gdi_types.h"
#include "platform/win/dialog_box.h"

namespace win_dialog {

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE base{}; // dialog base units in pixels
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = 1;
    HWND savedFocus = nullptr; // the focus to give back on activation
};

// The dialog's state; nullptr for a window that is not a dialog.
DialogState* StateOf(HWND dialog);

// Focuses a control as the keyboard does: an edit gets its text selected.
void SetFocusToControl(HWND dialog, HWND control);

// Makes `id` the default push button, redrawing the old and new ones.
void SetDefaultButton(HWND dialog, DialogState& state, int id);

} // namespace win_dialog
