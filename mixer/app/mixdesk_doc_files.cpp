// CMixdeskDoc: the snapshot and effect-settings commands. Paths reach the
// engine made absolute (absolute_path.h); the dialogs start in the folders
// the application remembers (file_command_dialog.h).

#include "mixer/app/absolute_path.h"
#include "mixer/app/engine_link.h"
#include "mixer/app/file_command_dialog.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"
#include "platform/win/dialogs/dialogs.h"

namespace {

// Shows text in an error box owned by the main window and captioned with the application title.
void ShowError(const std::string& text)
{
    MessageBox(MixdeskMainWindow(), text.c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONERROR);
}

// Asks with the dialog in the folder the application remembers for it (a
// program without the Mixdesk application remembers nothing).
BOOL AskInRememberedFolder(FileCommandDialog which, std::string CRememberedFolders::*folder, std::string* path)
{
    CMixdeskApp* app = CMixdeskApp::Current();
    // Without a running CMixdeskApp, the dialog starts from an empty folder that lives only for
    // this call, so nothing is remembered.
    if (!app) {
        std::string unremembered;
        return AskForCommandFile(which, unremembered, path);
    }
    return AskForCommandFile(which, app->Folders().*folder, path);
}

} // namespace

BOOL CMixdeskDoc::OnOpenDocument(const char* path)
{
    return OpenSnapshot(path, nullptr);
}

BOOL CMixdeskDoc::OpenSnapshot(const char* path, const std::function<void(bool loaded)>& decided)
{
    // Each path below calls decide exactly once, and always before any error box, so a waiting
    // caller learns the outcome before the modal box blocks this thread.
    const auto decide = [&decided](bool loaded) {
        if (decided) decided(loaded);
    };
    // The framework's check that the file can be read at all; its message
    // when not.
    CString unreadable;
    // On failure, unreadable holds the framework's reason, which the error box shows next to the
    // path.
    if (!AfxCanOpenDocumentFile(path, &unreadable)) {
        decide(false);
        ReportOpenFailure(path ? path : "", unreadable);
        return FALSE;
    }
    // The base class's own failure gives no message here, but the caller is still told the load
    // failed.
    if (!CDocument::OnOpenDocument(path)) {
        decide(false);
        return FALSE;
    }
    // The engine gets the absolute form, and that form is kept in snapshotPath_ so a later Save
    // writes back to the same file.
    const std::string absolute = MakeAbsolutePath(path);
    // Only S_OK counts as loaded; snapshotPath_ and the title change only then.
    if (LoadMixerSnapshot(absolute.c_str()) == S_OK) {
        snapshotPath_ = absolute;
        // The mixer is the file's now, also when it was the file open already.
        UpdateTitle(FALSE);
        decide(true);
    } else {
        decide(false);
        ReportSnapshotRefused(absolute);
    }
    return FALSE;
}

LRESULT CMixdeskDoc::OpenShellFileHandOver(CDocument* active, WPARAM answerWindow)
{
    // The path is taken first, so it is used up even when no mixer document is active; both paths
    // return 1.
    const std::string path = TakeShellFileHandOver();
    auto* document = dynamic_cast<CMixdeskDoc*>(active);
    if (!document || path.empty()) {
        AnswerShellFileHandOver(answerWindow, false);
        return 1;
    }
    // The second instance is answered from inside OpenSnapshot once the load succeeds or fails.
    document->OpenSnapshot(path.c_str(),
                           [answerWindow](bool loaded) { AnswerShellFileHandOver(answerWindow, loaded); });
    return 1;
}

void CMixdeskDoc::ReportSnapshotRefused(const std::string& path)
{
    ShowError(LoadResString(IDS_SETTINGS_LOAD_FAILED) + "\n\n" + path);
}

void CMixdeskDoc::ReportOpenFailure(const char* path, const CString& reason)
{
    ShowError(Format(LoadResString(IDS_SNAPSHOT_OPEN_FAILED).c_str(), path ? path : "", reason));
}

BOOL CMixdeskDoc::OnSaveDocument(const char* path)
{
    // A null path becomes an empty string before it is made absolute.
    const std::string absolute = MakeAbsolutePath(path ? path : "");
    if (SaveMixerSnapshot(absolute.c_str()) == S_OK) {
        snapshotPath_ = absolute;
        UpdateTitle(FALSE);
        return TRUE;
    }
    ShowError(LoadResString(IDS_SNAPSHOT_SAVE_FAILED) + "\n\n" + absolute);
    // On failure, snapshotPath_ keeps its old file and the title is redrawn with the previous
    // modified flag.
    UpdateTitle(titleModified_);
    return TRUE;
}

void CMixdeskDoc::OnFileSave()
{
    // With no snapshot yet named, Save behaves as Save As.
    if (snapshotPath_.empty())
        OnFileSaveAs();
    else
        OnSaveDocument(snapshotPath_.c_str());
}

void CMixdeskDoc::OnFileSaveAs()
{
    std::string path;
    // A cancelled dialog saves nothing.
    if (!AskInRememberedFolder(FileCommandDialog::SnapshotSaveAs, &CRememberedFolders::snapshotSave, &path)) return;
    DoSave(path.c_str(), FALSE);
}

void CMixdeskDoc::OnDefaultMixer()
{
    CDocument::OnNewDocument();
    UpdateAllViews(nullptr, HintMixerReset);
    InitialiseToDefaultMixer();
    // UpdateTitle returns early while the path is empty, so the bare application title is set
    // directly below.
    snapshotPath_.clear();
    if (CWnd* main = AfxGetMainWnd()) main->SetWindowText(LoadResString(AFX_IDS_APP_TITLE).c_str());
}

BOOL CMixdeskDoc::SaveEffectSettings(WORD effect, std::string& path)
{
    // Cleared first, so the caller finds an empty path after any failure or cancel.
    path.clear();
    std::string chosen;
    if (!AskInRememberedFolder(FileCommandDialog::EffectSettingsSave, &CRememberedFolders::effectSettingsSave,
                               &chosen))
        return FALSE;
    // A non-zero engine result fails without a message; on success, path gets the chosen form, not
    // the absolute one.
    if (SaveEffectSnapshot(effect, MakeAbsolutePath(chosen).c_str()) != 0) return FALSE;
    path = chosen;
    return TRUE;
}

BOOL CMixdeskDoc::LoadEffectSettings(WORD effect, std::string& path)
{
    // A path the caller already gives skips the dialog.
    if (path.empty() && !AskInRememberedFolder(FileCommandDialog::EffectSettingsOpen,
                                               &CRememberedFolders::effectSettingsOpen, &path))
        return FALSE;
    if (path.empty()) return FALSE;
    if (LoadEffectSnapshot(effect, MakeAbsolutePath(path).c_str()) == 0) return TRUE;
    // The load error box does not name the file.
    ShowError(LoadResString(IDS_SETTINGS_LOAD_FAILED));
    return FALSE;
}
