/*
 * Implements the document's file cycle and its view bookkeeping. Opening reads the whole file into
 * a loading CArchive that Serialize consumes. Saving has Serialize fill a storing archive whose
 * bytes replace the file atomically. Both clear the modified flag only on success. DoSave asks for
 * a path through the save dialog when it has none, and SetPathName then updates the recent-file
 * list and the frames' titles. Closing destroys the views' frames before the template removes the
 * document, so nothing may touch the object after OnCloseDocument.
 */
#include "platform/afx/document.h"

#include "platform/afx/doc_template.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Documents are read whole; a larger file is refused as one that cannot be opened.
constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;

// Why the file at path cannot be opened as a document, in the system's
// words; empty when it can.
std::string DocumentFileProblem(const char* path)
{
    // A null or empty path is reported as a missing file without touching the file system.
    if (!path || !*path) return std::make_error_code(std::errc::no_such_file_or_directory).message();
    std::string error;
    UniqueFd file = OpenFileForReading(path, &error);
    if (!file) {
        // EINVAL: a FIFO or a device, which the open refuses.
        if (errno == EINVAL) return "Not a regular file";
        // Any other failed open is described from errno as the open left it.
        return std::generic_category().message(errno);
    }
    // The size is taken from the descriptor already open, so the check and the size refer to the
    // same file.
    const std::optional<FileIdentity> identity = IdentityOfOpenFile(file.get());
    if (!identity) return std::generic_category().message(errno);
    // The limit is 256 << 20 = 268,435,456 bytes; a file of exactly that size passes, and one byte
    // more is refused.
    if (identity->size > kMaxDocumentBytes) return std::make_error_code(std::errc::file_too_large).message();
    return {};
}

} // namespace

BOOL AfxCanOpenDocumentFile(const char* path, CString* reason)
{
    // Runs the same checks as OnOpenDocument's failure path, so a pre-check and a later failure
    // message agree.
    const std::string problem = DocumentFileProblem(path);
    // The reason is written even when empty, replacing any earlier text.
    if (reason) *reason = problem;
    return problem.empty();
}

UINT CArchive::Read(void* out, UINT count)
{
    // position_ only grows by n ≤ available, so it never passes the size and this subtraction does
    // not wrap. For example, with 10 bytes, position 8 and count 5, two bytes are copied, 2 is
    // returned and the position becomes 10; later reads return 0.
    std::size_t available = bytes_.size() - position_;
    std::size_t n = std::min<std::size_t>(count, available);
    std::memcpy(out, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<UINT>(n);
}

void CArchive::Write(const void* data, UINT count)
{
    // Appends in either mode; position_ serves reading only.
    bytes_.append(static_cast<const char*>(data), count);
}

const CRuntimeClass* CDocument::Class()
{
    static const CRuntimeClass cls("CDocument", &CCmdTarget::Class, nullptr);
    return &cls;
}

const MessageMap& CDocument::ThisMessageMap()
{
    // Chains to CCmdTarget's map and sends the three File commands to this document's handlers.
    static const MessageMap map(&CCmdTarget::ThisMessageMap,
                                {
                                    on::Command(ID_FILE_SAVE, &CDocument::OnFileSave),
                                    on::Command(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
                                    on::Command(ID_FILE_CLOSE, &CDocument::OnFileClose),
                                });
    return map;
}

CDocument::~CDocument()
{
    for (CView* view : views_)
        view->ForgetDocument();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    pathName_.clear();
    // The flag is cleared last, so whatever DeleteContents does to it, a new document starts
    // unmodified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    std::string bytes;
    std::string error;
    // A null or empty path skips the read, and DocumentFileProblem then gives the missing-file
    // message.
    if (!path || !*path ||
        ReadWholeFile(path, kMaxDocumentBytes, &bytes, nullptr, &error) != ReadFileStatus::Ok) {
        // Asked again for the reason in words (the read's own says more
        // than a person needs); a file that changed meanwhile keeps the read's.
        const std::string problem = DocumentFileProblem(path);
        // A null path is shown as an empty line.
        ReportOpenFailure(path ? path : "", problem.empty() ? error : problem);
        return FALSE;
    }
    // Old contents go only after the read succeeded, so a failed open leaves the current document
    // as it was.
    DeleteContents();
    CArchive archive(CArchive::load, std::move(bytes));
    Serialize(archive);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportOpenFailure(const char* path, const CString& reason)
{
    const std::string text =
        "Failed to open document.\n\n" + std::string(path ? path : "") + "\n" + reason + ".";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    CArchive archive(CArchive::store);
    Serialize(archive);
    std::string error;
    // On failure the modified flag stays as it was, so the changes still count as unsaved.
    if (!path || !*path || !AtomicReplaceFile(path, archive.Bytes(), &error, places::DocumentModeFor(path))) {
        AfxMessageBox("Failed to save document.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first; their views leave the document as they go. A
    // frame can take others with it (the windows it owns), so each is looked
    // up again by its window before it is destroyed.
    std::vector<HWND> frames;
    // Distinct frame windows are collected first: several views can share one frame, and
    // destroying while walking views_ would change the vector under the loop.
    for (CView* view : views_) {
        CFrameWnd* frame = view->GetParentFrame();
        HWND window = frame ? frame->GetSafeHwnd() : nullptr;
        if (window && std::find(frames.begin(), frames.end(), window) == frames.end()) frames.push_back(window);
    }
    for (HWND window : frames)
        if (CWnd* frame = CWnd::FromHandlePermanent(window)) frame->DestroyWindow();
    DeleteContents();
    if (template_) template_->RemoveDocument(this); // deletes this document
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified()
{
    // An unmodified document passes without a prompt.
    if (!IsModified()) return TRUE;
    // For example, title "notes.txt" asks "Save changes to notes.txt?", and an empty title shows
    // "Untitled".
    std::string question = "Save changes to " + (title_.empty() ? std::string("Untitled") : title_) + "?";
    switch (AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // The save's result decides, so a failed save or a cancelled save dialog stops whatever
        // asked.
        return DoFileSave();
    default:
        // IDNO lands here: the changes are dropped and the caller goes on.
        return TRUE;
    }
}

BOOL CDocument::DoSave(const char* path, BOOL replace)
{
    std::string target = path ? path : "";
    if (target.empty()) {
        char file[MAX_PATH] = {};
        // The dialog starts with the title as file name; snprintf cuts it to MAX_PATH - 1
        // characters.
        std::snprintf(file, sizeof file, "%s", title_.c_str());
        OPENFILENAME ofn;
        CWnd* main = AfxGetMainWnd();
        ofn.hwndOwner = main ? main->GetSafeHwnd() : nullptr;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        // Cancelling the dialog returns FALSE with nothing written.
        if (!GetSaveFileName(&ofn)) return FALSE;
        target = file;
    }
    if (!OnSaveDocument(target.c_str())) return FALSE;
    // With replace FALSE the document keeps its old path and title.
    if (replace) SetPathName(target.c_str());
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A document without a path goes through the dialog, as Save As does.
    return DoSave(pathName_.empty() ? nullptr : pathName_.c_str());
}

void CDocument::SetPathName(const char* path)
{
    pathName_ = path ? path : "";
    // Only a non-empty path goes into the recent-file list.
    if (CWinApp* app = AfxGetApp(); app && !pathName_.empty()) app->AddToRecentFileList(pathName_.c_str());
    // The title is the last path component: "/docs/a.txt" gives "a.txt", and an empty path gives
    // an empty title.
    SetTitle(std::filesystem::path(pathName_.c_str()).filename().string().c_str());
}

void CDocument::SetTitle(const char* title)
{
    title_ = title ? title : "";
    // A frame shared by two views is asked to update its title twice.
    for (CView* view : views_) {
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::AddView(CView* view)
{
    // Null and already-registered views are ignored.
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    // Removes every occurrence; a view not registered changes nothing.
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject)
{
    // A copy: a view may close itself on a hint.
    std::vector<CView*> views = views_;
    for (CView* view : views) {
        // Membership is checked again, so a view removed by an earlier view's OnUpdate is not
        // called.
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end())
            view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    if (CCmdTarget::OnCmdMsg(id, code, extra, probe)) return TRUE;
    // A document without a template has no further route.
    return template_ ? template_->OnCmdMsg(id, code, extra, probe) : FALSE;
}

void CDocument::OnFileSave()
{
    // The result is dropped; OnSaveDocument has already told the user of a failure.
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // Always asks for a file and takes the chosen path as the document's.
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    // The document may be deleted by OnCloseDocument, so nothing follows it.
    if (SaveModified()) OnCloseDocument();
}
