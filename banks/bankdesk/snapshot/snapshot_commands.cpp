// The main dialog's bank snapshot commands: see snapshot_commands.h.

#include "banks/bankdesk/snapshot/snapshot_commands.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/dialogs/dialogs.h"

#include <filesystem>

namespace {

// A failure in the bank manager's error box, as CCPVoskException shows its
// codes: owned by the main window, with the "release MIDI devices"
// preference off while it is up.
void ReportFailure(const std::string& text)
{
    CWnd* main = AfxGetMainWnd();
    auto* owner = dynamic_cast<IBankdeskOwner*>(main);
    const BOOL release = owner ? owner->SetReleaseMidiDriver(FALSE) : FALSE;
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), kBankdeskCaption, MB_OK | MB_ICONERROR);
    if (owner) owner->SetReleaseMidiDriver(release);
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// The open or save dialog of bank snapshots, started in `folder`; the chosen
// path, empty when cancelled.
std::string AskForSnapshotFile(BOOL open, const std::string& folder)
{
    const std::string filter = LoadResString(IDS_SNAPSHOT_FILTER);
    // The dialog adds the default extension after a dot of its own.
    std::string extension = LoadResString(IDS_SNAPSHOT_EXTENSION);
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    const DWORD flags = open ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CFileDialog dialog(open, extension.c_str(), nullptr, flags, filter.c_str(), AfxGetMainWnd());
    if (!folder.empty()) dialog.GetOFN().lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return {};
    return dialog.GetPathName().c_str();
}

} // namespace

void CSnapshotCommands::SetFolders(const std::string& openFolder, const std::string& saveFolder)
{
    openFolder_ = openFolder;
    saveFolder_ = saveFolder;
}

BOOL CSnapshotCommands::SaveSnapshot()
{
    CWaitCursor wait;
    if (!modified_) return TRUE; // an unchanged configuration is never written
    if (fileName_.empty()) return SaveSnapshotAs();
    std::string error;
    if (!WriteBankSnapshotFile(fileName_, host_.CollectSnapshot(), &error)) {
        ReportFailure(error);
        return FALSE;
    }
    modified_ = FALSE;
    return TRUE;
}

BOOL CSnapshotCommands::SaveSnapshotAs()
{
    const std::string path = AskForSnapshotFile(FALSE, saveFolder_);
    if (path.empty()) return FALSE;
    fileName_ = path;
    saveFolder_ = FolderOf(path);
    modified_ = TRUE; // so that the save really happens
    return SaveSnapshot();
}

void CSnapshotCommands::OnOpenSnapshot()
{
    CWaitCursor wait;
    const std::string path = AskForSnapshotFile(TRUE, openFolder_);
    if (path.empty()) return;
    openFolder_ = FolderOf(path);
    LoadSnapshot(path);
}

int CSnapshotCommands::LoadSnapshot(const std::string& path, const std::function<void(bool loaded)>& outcome)
{
    auto tell = [&outcome](bool loaded) {
        if (outcome) outcome(loaded);
    };
    CWaitCursor wait;
    const SnapshotFileRead read = ReadBankSnapshotFile(path);
    if (!read.opened) {
        tell(false);
        ReportFailure(read.openError);
        return 0;
    }
    if (read.decoded.status == SnapshotReadStatus::BadStructure) {
        tell(false);
        CCPVoskException(BDE_BAD_SNAPSHOT).ReportError(path);
        return 0;
    }
    fileName_ = path;
    const BOOL applied = host_.ApplySnapshot(read.decoded);
    tell(true);
    if (!applied || read.decoded.status == SnapshotReadStatus::ValuesSkipped)
        CCPVoskException(BDE_SNAPSHOT_PARTLY_LOADED).ReportError();
    return 1;
}
