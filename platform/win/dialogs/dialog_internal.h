#pragma once
// The dialog manager's own state of a dialog, shared by its files.

#include "platform/gdi/gdi_types.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"

#include <string_view>
#include <vector>

namespace win_dialog {

class ModalScope;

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
    // A modal dialog's run (RunModal): what keeps its owner out of reach, the
    // window that was active when it began and its owner's top-level window,
    // for EndDialog to give the activation back before the dialog goes.
    ModalScope* outOfReach = nullptr;
    HWND activeBefore = nullptr, ownerTop = nullptr;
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

// The window a modal dialog asked for `owner` belongs to: `owner`, unless a
// modal dialog keeps the owner's top-level window out of reach already;
// then that dialog (the window the owner's activation goes to), so that a
// dialog opened from a modal dialog is modal to it.
HWND ModalOwnerOf(HWND owner);

// Whether `window` is `top` or belongs to it, through its owners.
bool BelongsTo(HWND window, HWND top);

// What a modal dialog does to the windows around it while it runs: the
// top-level window of its owner and every other window that one owns take
// no input, so that a person answers the dialog first (a press on one of
// them brings the dialog forward with a beep instead, input.cpp). The
// modal loop and the message boxes and file dialogs answered by a script
// use it, on the dialog's thread.
class ModalScope {
  public:
    // Disables the top-level window of `owner` and every top-level window
    // it owns, but `dialog` and what `dialog` owns (none without an owner).
    ModalScope(HWND owner, HWND dialog);
    ~ModalScope() { End(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    // Enables again what it disabled, as far as it is still there; once.
    void End();

  private:
    std::vector<HWND> disabled_;
};

} // namespace win_dialog
