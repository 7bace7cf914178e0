#pragma once
// The script that stands in for a person at the menus, message boxes and file
// dialogs the window layer opens. Tests queue the answers before the program
// asks; every question asked is recorded with its answer. A question with no
// queued answer gets the answer of a person who closes it at once (the menu
// dismissed, the message box's default button, the file dialog cancelled) and
// is recorded as unscripted.
//
// Message boxes and file dialogs go through a DialogPresenter: the script is
// the presenter until another one (the real dialogs of real_dialogs.h) is
// installed. A message box the script answers is still pictured where
// ZARN_SCREENSHOTS says (PictureMessageBox), so that a headless run shows
// what it was asked.
// Thread-safe; the answers are taken in the order queued.

#include "platform/gdi/gdi_surface.h"
#include "platform/win/core/window_types.h"
#include "platform/win/dialogs/dialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win_script {

// Menus: what to do in the next menu that opens.
// Choose the item with this command id, opening the submenus on its way.
void ChooseMenuCommand(UINT command);
// Type a character: the item whose mnemonic ("&x") it is, else the owner's
// WM_MENUCHAR answer. An answer that selects a submenu opens it and the next
// queued step acts there.
void TypeInMenu(char32_t character);
void DismissMenu();
// Press F1 on the item with this command id (opening the submenus on its
// way), as a person does: the owner gets WM_HELP with HELPINFO_MENUITEM and
// the menu's context help id (SetMenuContextHelpId); the menu stays open.
void AskHelpInMenu(UINT command);

struct MenuItemSeen {
    UINT id = 0;
    std::string text;
    UINT type = 0;
    UINT state = 0;
    ULONG_PTR data = 0;
    bool submenu = false;
};

enum class MenuOutcome { Chosen, Dismissed, Unscripted, NotInMenu, ItemDisabled };

struct TrackedMenu {
    HWND owner = nullptr;
    UINT flags = 0;
    POINT at{};
    bool systemMenu = false;
    bool menuBar = false;
    // The first popup's items as they were once the owner had initialised it.
    std::vector<MenuItemSeen> items;
    // The first popup as drawn when it opened.
    BitmapPixels picture;
    UINT chosen = 0;
    MenuOutcome outcome = MenuOutcome::Dismissed;
};
std::vector<TrackedMenu> TrackedMenus();

// Message boxes.
void AnswerMessageBox(int buttonId); // IDOK, IDYES...

struct MessageBoxAsked {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
    bool scripted = false;
};
std::vector<MessageBoxAsked> MessageBoxesAsked();

// Open / save file dialogs and the folder browser.
// The files chosen (several for a multiple selection).
void AnswerFileDialog(std::vector<std::string> paths);
void CancelFileDialog();
void AnswerFolderBrowser(std::string folder);
void CancelFolderBrowser();

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogAsked {
    FileDialogKind kind = FileDialogKind::Open;
    HWND owner = nullptr;
    std::string title;
    std::string initialDir;
    std::string initialFile;
    std::string defaultExt;
    // (description, pattern) pairs of the filter, and the 1-based index shown.
    std::vector<std::pair<std::string, std::string>> filters;
    DWORD filterIndex = 0;
    DWORD flags = 0;
    // The program's hook (OFN_ENABLEHOOK) and its record, for the real
    // dialog; valid only while the question is being answered.
    LPOFNHOOKPROC hook = nullptr;
    OPENFILENAME* hookRecord = nullptr;
    std::optional<std::vector<std::string>> answer; // nullopt: cancelled
    bool scripted = false;
};
std::vector<FileDialogAsked> FileDialogsAsked();

// Dialogs made from templates (dialog_box.h): steps for the modal dialogs
// that run next. A step runs inside the running modal dialog's loop, on its
// thread, once the dialog is shown and everything waiting in the queue has
// been handled; it gets the dialog's handle and acts as a person would
// (injected input, input_injector.h) or as a control's use does (the
// messages a click sends). The steps are taken one a time, in the order
// queued, by whichever modal dialog runs then (a nested one included); a
// modal dialog with no step left waits for its person as before.
void ActInDialog(std::function<void(HWND dialog)> step);
// Steps queued and not yet taken.
size_t DialogStepsLeft();

// Forgets queued answers, steps and records.
void Reset();

// What the dialogs see: a request and the presenter that answers it.
struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

class DialogPresenter {
  public:
    virtual ~DialogPresenter() = default;
    // The id of the button pressed.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The chosen paths, nullopt when cancelled. request.answer is unset.
    virtual std::optional<std::vector<std::string>> ShowFileDialog(const FileDialogAsked& request) = 0;
    // True when ShowFileDialog itself holds the answer to the request's flags
    // (a file that must exist, asking before a file is replaced); else the
    // caller checks the answer and asks.
    virtual bool ChecksFileFlags() const { return false; }
    // True when a person sits at the display: an open menu then waits for
    // them instead of closing once nothing more is scripted or queued.
    virtual bool WaitsForPerson() const { return false; }
    // True when the boxes and file dialogs are modal dialogs of their own,
    // which keep their owner out of reach while they run; else the caller
    // does for the time of the answer.
    virtual bool RunsModalDialogs() const { return false; }
};

// Installs a presenter (nullptr: back to the script). The presenter must
// outlive its installation.
void SetDialogPresenter(DialogPresenter* presenter);

} // namespace win_script
