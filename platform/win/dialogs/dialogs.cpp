// Message boxes, file dialogs and the folder browser, answered by the dialog
// presenter in charge.

#include "platform/win/dialogs/dialogs.h"

#include "platform/win/core/text_util.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/dialogs/script_internal.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

// The PIDL handed out by SHBrowseForFolder: made with new there, read by SHGetPathFromIDList and
// released by ILFree with delete.
struct ItemIdList {
    std::string path;
};

namespace {

// What CommDlgExtendedError answers. It is kept per thread, and RunFileDialog clears it first, so
// a cancelled dialog leaves 0.
thread_local DWORD t_dialogError = 0;

// Records the error and answers FALSE, so a failing step can be written as a single return.
BOOL Fail(DWORD error)
{
    t_dialogError = error;
    return FALSE;
}

// The (description, pattern) pairs of a '\0'-separated filter list.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter) return pairs;
    // A description with no pattern after it ends the list and is dropped. For example,
    // "Text\0*.txt\0\0" reads "Text", steps 5 bytes, reads "*.txt", steps 6 bytes, reaches the
    // final '\0' and gives one pair.
    while (*filter) {
        std::string description = filter;
        filter += description.size() + 1;
        if (!*filter) break;
        std::string pattern = filter;
        filter += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

// Keeps the owner out of reach while a box or file dialog is answered, as
// a modal dialog does: the real ones do it themselves. Disabling the owner
// takes the focus from it; the answer given, the focus is back where it
// was, as the owner activated again after a real one gives it back.
class ModalOwner {
  public:
    // The focus is read before the scope is built, because disabling the owner takes the focus
    // away. When the presenter runs modal dialogs itself, the scope gets no owner and disables
    // nothing.
    ModalOwner(HWND owner, const win_script::DialogPresenter& presenter)
        : focus_(GetFocus()),
          scope_(presenter.RunsModalDialogs() ? nullptr : win_dialog::ModalOwnerOf(owner), nullptr)
    {
    }
    // The owner is enabled again first. The old focus comes back only if nothing has taken the
    // focus since and that window still exists and is enabled.
    ~ModalOwner()
    {
        scope_.End();
        if (focus_ && !GetFocus() && IsWindow(focus_) && IsWindowEnabled(focus_)) SetFocus(focus_);
    }
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

  private:
    HWND focus_;
    win_dialog::ModalScope scope_;
};

BOOL RunFileDialog(OPENFILENAME* ofn, bool save)
{
    t_dialogError = 0;
    // A wrong lStructSize, no buffer or a zero-sized one fails at once, before the presenter is
    // asked.
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME) || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return Fail(CDERR_INITIALIZATION);
    win_script::FileDialogAsked request;
    request.kind = save ? win_script::FileDialogKind::Save : win_script::FileDialogKind::Open;
    request.owner = ofn->hwndOwner;
    request.title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    request.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    // strnlen is bounded by nMaxFile, so a buffer without a terminator is not read past its end.
    request.initialFile = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    request.defaultExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    request.filters = ParseFilter(ofn->lpstrFilter);
    request.filterIndex = ofn->nFilterIndex;
    request.flags = ofn->Flags;
    // The hook is passed on only when the flag and the procedure are both given.
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        request.hook = ofn->lpfnHook;
        request.hookRecord = ofn;
    }
    std::optional<std::vector<std::string>> answer;
    win_script::DialogPresenter& presenter = win_detail::CurrentPresenter();
    {
        // The scope ends with the inner block, so the owner is enabled again before the overwrite
        // prompt below opens its own box.
        ModalOwner modal(ofn->hwndOwner, presenter);
        answer = presenter.ShowFileDialog(request);
    }
    if (!answer) return FALSE; // cancelled
    std::vector<std::string> paths = *answer;
    // The answer fails if it is empty, or if it has several paths for a save or without
    // OFN_ALLOWMULTISELECT.
    if (paths.empty() || (paths.size() > 1 && (save || !(ofn->Flags & OFN_ALLOWMULTISELECT))))
        return Fail(FNERR_INVALIDFILENAME);
    for (auto& p : paths) {
        fs::path path(p);
        if (path.filename().empty()) return Fail(FNERR_INVALIDFILENAME);
        // On save, "report" with defaultExt "txt" becomes "report.txt". The checks below still use
        // the path without the extension.
        if (save && !request.defaultExt.empty() && !path.has_extension()) p += "." + request.defaultExt;
        if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(p))
            return Fail(FNERR_INVALIDFILENAME);
        if ((ofn->Flags & OFN_PATHMUSTEXIST) && path.has_parent_path() &&
            !fs::is_directory(path.parent_path()))
            return Fail(FNERR_INVALIDFILENAME);
    }
    // The prompt is shown here only when the presenter does not check the flags itself. Answering
    // No returns FALSE with the error still 0, the same as a cancel.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && !presenter.ChecksFileFlags() && fs::exists(paths[0])) {
        std::string text =
            fs::path(paths[0]).filename().string() + " already exists.\nDo you want to replace it?";
        if (MessageBox(ofn->hwndOwner, text.c_str(), request.title.c_str(), MB_YESNO | MB_ICONWARNING) !=
            IDYES)
            return FALSE;
    }
    // The result text: one path, or the folder followed by the names.
    std::string out;
    std::size_t nameOffset;
    if (paths.size() == 1) {
        out = paths[0];
        // For "/docs/b.txt" (11 bytes), the name "b.txt" has 5 bytes, so the offset is 6.
        nameOffset = out.size() - fs::path(out).filename().string().size();
    } else {
        // Every path must share the first path's folder. For "/d/x" and "/d/y", out becomes
        // "/d\0x\0y\0" and nameOffset is 3.
        std::string folder = fs::path(paths[0]).parent_path().string();
        out = folder;
        out.push_back('\0');
        nameOffset = out.size();
        for (const auto& p : paths) {
            if (fs::path(p).parent_path().string() != folder) return Fail(FNERR_INVALIDFILENAME);
            out += fs::path(p).filename().string();
            out.push_back('\0');
        }
    }
    // The terminator is counted, so the multi-select example needs 8 bytes. The needed size goes
    // into the first two bytes, capped at 0xFFFF, and only when the buffer has room for them.
    if (out.size() + 1 > ofn->nMaxFile) {
        if (ofn->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<std::size_t>(out.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    ofn->lpstrFile[out.size()] = '\0';
    ofn->nFileOffset = static_cast<WORD>(nameOffset);
    ofn->nFileExtension = 0;
    if (paths.size() == 1) {
        auto dot = out.rfind('.');
        // A dot counts only inside the name. For "/docs/b.txt" the dot is at 7, which is past 6,
        // so the extension starts at 8. "/v1.0/b" gives 0.
        if (dot != std::string::npos && dot > nameOffset) ofn->nFileExtension = static_cast<WORD>(dot + 1);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
            win_detail::CopyText(out.substr(nameOffset), ofn->lpstrFileTitle,
                                 static_cast<int>(ofn->nMaxFileTitle));
    }
    return TRUE;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // A null text is shown as empty, and a null caption becomes "Error".
    win_script::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "Error", type};
    win_script::DialogPresenter& presenter = win_detail::CurrentPresenter();
    ModalOwner modal(owner, presenter);
    return presenter.ShowMessageBox(request);
}

BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, true);
}

DWORD CommDlgExtendedError()
{
    return t_dialogError;
}

PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info)
{
    if (!info) return nullptr;
    win_script::FileDialogAsked request;
    request.kind = win_script::FileDialogKind::Folder;
    request.owner = info->hwndOwner;
    request.title = info->lpszTitle ? info->lpszTitle : "";
    request.flags = info->ulFlags;
    std::optional<std::vector<std::string>> answer;
    {
        win_script::DialogPresenter& presenter = win_detail::CurrentPresenter();
        ModalOwner modal(info->hwndOwner, presenter);
        answer = presenter.ShowFileDialog(request);
    }
    // Anything but exactly one existing folder answers nullptr, the same as a cancel.
    if (!answer || answer->size() != 1 || !fs::is_directory((*answer)[0])) return nullptr;
    if (info->pszDisplayName)
        win_detail::CopyText(fs::path((*answer)[0]).filename().string(), info->pszDisplayName, MAX_PATH);
    return new ItemIdList{(*answer)[0]};
}

BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE pidl, char* path)
{
    // A path of 259 characters fits with its terminator. A longer one answers FALSE and leaves the
    // buffer untouched.
    if (!pidl || !path || pidl->path.size() + 1 > static_cast<std::size_t>(MAX_PATH)) return FALSE;
    std::memcpy(path, pidl->path.c_str(), pidl->path.size() + 1);
    return TRUE;
}

void ILFree(PIDLIST_ABSOLUTE pidl)
{
    // Deleting a nullptr does nothing.
    delete pidl;
}
