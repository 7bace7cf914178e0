#pragma once
// The dialog manager's own state of a dialog, shared by its files.

#include "platform/gdi/gdi_types.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"

#include <string_view>

namespace win_dialog {

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;         // the font it answers WM_GETFONT with
    HFONT templateFont = nullptr; // the template's font, made for the dialog and deleted with it
    bool ownsFont = false;        // whether templateFont was made for it
    SIZE base{}; // dialog base units in pixels
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    INT_PTR answerWhenProgramEnds = IDCANCEL; // the result a modal loop ends with while the program ends
    int defaultId = 1;
    HWND savedFocus = nullptr; // the focus to give back on activation
};

// The dialog's state; nullptr for a window that is not a dialog.
DialogState* StateOf(HWND dialog);

// Focuses a control as the keyboard does: an edit gets its text selected.
void SetFocusToControl(HWND dialog, HWND control);

// Makes `id` the dialog's default push button (DM_SETDEFID).
void SetDefaultButton(HWND dialog, DialogState& state, int id);

// Gives the default-button look to `focus` when it is a push button of the
// dialog, else to the dialog's default button; every other push button of
// the dialog shows the plain look. Nothing for a window that is no dialog.
void ShowDefaultLook(HWND dialog, HWND focus);

// Activates the next control after the focus whose mnemonic is `character`
// (any case); false when no control has it.
bool ActivateMnemonic(HWND dialog, char32_t character);

} // namespace win_dialog
