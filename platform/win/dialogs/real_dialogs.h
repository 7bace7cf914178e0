#pragma once
// The real message box, open and save dialogs and folder browser: modal
// dialogs built in memory from the standard controls, which a person (or a
// test's injected input) works. RealDialogPresenter makes them answer
// MessageBox, GetOpenFileName, GetSaveFileName and SHBrowseForFolder; tests
// keep the script as their presenter unless they install this one.
// Every function runs on the calling thread's own modal loop.

#include "platform/win/dialogs/ui_script.h"

#include <optional>
#include <string>
#include <vector>

namespace win_dialogs {

// Control ids of the dialogs, for programs and tests that look inside.
enum : int {
    kMessageText = 0xFFFF, // the message box's text (a static)
    kMessageIcon = 20,     // its icon
    kFileName = 1152,      // the file dialog's file-name edit
    kFileList = 1120,      // the folder's entries (a list box)
    kFileFilter = 1136,    // the filters (a drop-down list)
    kFolderLabel = 1091,   // the folder shown
    kFolderUp = 1090,      // "Up": the parent folder
};

// Shows the message box and answers the id of the button that ended it.
int RunMessageBox(const win_script::MessageBoxRequest& request);

// With ZARN_SCREENSHOTS naming a folder, writes the picture of the message
// box a person would see for the request to "<caption> message.png" there,
// without running it: the box is made, painted, pictured and destroyed, and
// the focus and the active window are given back. What the script does with
// the message boxes it answers, so that a headless run shows them too.
// Nothing without a folder.
void PictureMessageBox(const win_script::MessageBoxRequest& request);

// Shows the open or save dialog or the folder browser; the chosen paths, or
// nullopt when cancelled. The dialog itself holds to OFN_FILEMUSTEXIST,
// OFN_PATHMUSTEXIST and OFN_OVERWRITEPROMPT, asking with message boxes.
std::optional<std::vector<std::string>> RunFileDialog(const win_script::FileDialogAsked& request);

class RealDialogPresenter : public win_script::DialogPresenter {
  public:
    int ShowMessageBox(const win_script::MessageBoxRequest& request) override;
    std::optional<std::vector<std::string>>
    ShowFileDialog(const win_script::FileDialogAsked& request) override;
    bool ChecksFileFlags() const override { return true; }
    bool WaitsForPerson() const override { return true; }
    bool RunsModalDialogs() const override { return true; }
};

} // namespace win_dialogs
