#pragma once
// Dialogs made from dialog templates: the frame and its controls are created
// with sizes in dialog units converted by the dialog font's metrics (a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height). The dialog procedure sees
// WM_INITDIALOG and the controls' WM_COMMAND notifications; the dialog
// manager (IsDialogMessage) gives Tab, Shift+Tab and the arrows their
// moves between controls, Enter to the default button and Escape to IDCANCEL.
//
// A modal dialog (DialogBoxParam) disables its owner and runs its own
// message loop until EndDialog; WM_QUIT ends the loop too and is posted again
// for the caller's loop. While the program is ending (ProgramEnding of
// quit_signals.h: a quit signal, or its display gone) nobody answers: a modal
// dialog is not shown and ends as soon as its loop runs, as a person who
// closes it at once ends it (IDCANCEL; a message box answers its default
// button, as the script does headless).

#include "platform/resources/dialog_template.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/window_types.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Dialog template styles.
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

// Window data of a dialog: the answer of the last message the dialog
// procedure handled, the procedure itself, and a value for the program.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// The class of dialogs made from templates that name no class of their own.
constexpr char WC_DIALOG[] = "#32770";

// Creates a modeless dialog, visible when the template has WS_VISIBLE.
// nullptr when a control cannot be created, the owner is not a window, or
// the dialog procedure ends it during WM_INITDIALOG.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param);
// The same from the module's dialog resource `id`.
HWND CreateDialogParam(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param);

// Runs a modal dialog and answers the result handed to EndDialog; -1 when the
// dialog cannot be created.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param);
INT_PTR DialogBoxParam(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param);

// A filter of the messages a modal dialog's loop takes (the framework's
// hook for what its own loop does before dispatching, such as relaying the
// mouse to tooltips): called with each message before the dialog handles
// it, code MSGF_DIALOGBOX; TRUE when the filter handled the message (it is
// not dispatched then). One filter per thread; SetMessageFilter answers the
// previous one (nullptr: none).
using MessageFilterProc = BOOL (*)(MSG* msg, int code);
MessageFilterProc SetMessageFilter(MessageFilterProc filter);
// Runs the calling thread's filter; FALSE without one.
BOOL CallMsgFilter(MSG* msg, int code);

// Ends a modal dialog with `result` once its procedure returns; hides a
// modeless one (the program destroys it). FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The default handling of a dialog's messages (the dialog class's procedure).
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Handles the keyboard of a dialog and dispatches every other message of the
// dialog or its controls; FALSE (nothing done) for messages of other windows.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text read as a decimal number (blanks around it allowed);
// *translated (may be nullptr) tells whether it was one that fits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other buttons with ids first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

// The next (or previous) control that takes Tab: visible, enabled, WS_TABSTOP,
// in creation order and wrapping round; `control` nullptr starts at the ends.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of `control`'s group (a
// group starts at a WS_GROUP control), wrapping round within the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);
