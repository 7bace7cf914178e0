// The real open and save dialogs and folder browser: one modal dialog built
// in memory with the folder shown, a list box of its entries, a name edit
// and a drop-down list of the filters, and the program's hook (dialogs.h) in
// an empty child dialog. Choosing an entry puts its name in the
// edit; a double click (or Enter) takes it. OK takes the typed name: a
// folder's name (or "..") goes into
// that folder, a pattern ("*.fxs") becomes the filter, a file's name is the
// answer once the flags allow it, each refusal told in a message box and the
// dialog kept open. The folder browser answers its folder (with a typed
// sub-folder's name, that sub-folder).
#include "platform/base/wide.h"
#include "platform/os/safe_open.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/folder_listing.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/input/focus.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace win_dialogs {
namespace {

using win_script::FileDialogAsked;
using win_script::FileDialogKind;

// The id of the labels, which nobody asks for.
constexpr int kLabel = 0xFFFF;

// The program's hook runs as the procedure of an empty child dialog.
struct HookHost {
    LPOFNHOOKPROC hook = nullptr;
    OPENFILENAME* record = nullptr;
};

struct FileDialogState {
    const FileDialogAsked* request = nullptr;
    std::string folder;
    std::string pattern; // the filter's patterns, or the one typed
    std::vector<FolderEntry> entries;
    std::vector<std::string> result;
    HookHost hook{};
};

DialogItemTemplate Control(const char* cls, const char* text, int id, DWORD style, SHORT x, SHORT y, SHORT cx,
                           SHORT cy)
{
    return DialogItemTemplate{W(cls), W(text), static_cast<UINT>(id), style | WS_CHILD | WS_VISIBLE, 0, x, y,
                              cx,     cy};
}

DialogTemplate FileTemplate(const FileDialogAsked& request)
{
    const bool folder = request.kind == FileDialogKind::Folder;
    const bool save = request.kind == FileDialogKind::Save;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 280;
    t.cy = 146;
    std::string caption = request.title;
    if (caption.empty()) caption = folder ? "Browse for Folder" : (save ? "Save As" : "Open");
    t.caption = W(caption.c_str());
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    const DWORD label = SS_LEFT;
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    t.items = {
        Control("STATIC", "Look in:", kLabel, label, 7, 8, 40, 8),
        Control("STATIC", "", kFolderLabel, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 50, 8, 170, 8),
        Control("BUTTON", "&Up", kFolderUp, BS_PUSHBUTTON | WS_TABSTOP, 226, 5, 47, 14),
        Control("LISTBOX", "", kFileList, list, 7, 23, 266, 80),
        Control("STATIC", folder ? "&Folder:" : "File &name:", kLabel, label, 7, 111, 50, 8),
        Control("EDIT", "", kFileName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 109, 150, 12),
    };
    if (!folder) {
        t.items.push_back(Control("STATIC", "Files of &type:", kLabel, label, 7, 127, 50, 8));
        t.items.push_back(Control("COMBOBOX", "", kFileFilter, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60,
                                  125, 150, 60));
    }
    t.items.push_back(Control("BUTTON", folder ? "OK" : (save ? "&Save" : "&Open"), IDOK,
                              BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 216, 108, 57, 14));
    t.items.push_back(Control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 216, 125, 57, 14));
    return t;
}

INT_PTR HookHostProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(child, DWLP_USER, lParam);
        auto* host = reinterpret_cast<HookHost*>(lParam);
        return static_cast<INT_PTR>(host->hook(child, msg, wParam, reinterpret_cast<LPARAM>(host->record)));
    }
    auto* host = reinterpret_cast<HookHost*>(GetWindowLongPtr(child, DWLP_USER));
    return host ? static_cast<INT_PTR>(host->hook(child, msg, wParam, lParam)) : FALSE;
}

// Makes the hook's child dialog, which gets its WM_INITDIALOG as it is made,
// then tells it the dialog is ready (CDN_INITDONE).
void StartHook(HWND dialog, HookHost& host)
{
    DialogTemplate empty;
    empty.style = WS_CHILD | DS_CONTROL;
    HWND child =
        CreateDialogIndirectParam(nullptr, empty, dialog, HookHostProc, reinterpret_cast<LPARAM>(&host));
    if (!child) return;
    OFNOTIFY notify;
    notify.hdr.hwndFrom = dialog;
    notify.hdr.idFrom = 0;
    notify.hdr.code = CDN_INITDONE;
    notify.lpOFN = host.record;
    SendMessage(child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

FileDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<FileDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

// Lists the folder again and shows it, with the filter in use selected.
void Refresh(HWND dialog, FileDialogState& s)
{
    const bool foldersOnly = s.request->kind == FileDialogKind::Folder;
    std::error_code error;
    s.entries = ListFolder(s.folder, s.pattern, foldersOnly, &error);
    HWND list = GetDlgItem(dialog, kFileList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& e : s.entries) {
        std::string shown = e.folder ? "[" + e.name + "]" : e.name;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetDlgItemText(dialog, kFolderLabel, error ? (s.folder + " (cannot be read)").c_str() : s.folder.c_str());
    LRESULT chosen = -1;
    for (std::size_t i = 0; i < s.request->filters.size(); ++i)
        if (s.request->filters[i].second == s.pattern) chosen = static_cast<LRESULT>(i);
    SendDlgItemMessage(dialog, kFileFilter, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void EnterFolder(HWND dialog, FileDialogState& s, const fs::path& folder)
{
    s.folder = folder.lexically_normal().string();
    if (s.folder.size() > 1 && s.folder.back() == '/') s.folder.pop_back();
    SetDlgItemText(dialog, kFileName, "");
    Refresh(dialog, s);
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

// The names typed: one, or several in double quotes.
std::vector<std::string> NamesOf(const std::string& text)
{
    if (text.find('"') == std::string::npos) return {text};
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

bool Refuse(HWND dialog, const FileDialogState& s, const std::string& text)
{
    std::string caption = s.request->title.empty() ? "Open" : s.request->title;
    MessageBox(dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    return false;
}

// Checks one chosen file against the flags; false when refused (and told).
bool Acceptable(HWND dialog, const FileDialogState& s, fs::path& path)
{
    const FileDialogAsked& r = *s.request;
    const bool save = r.kind == FileDialogKind::Save;
    const std::string name = path.filename().string();
    std::error_code error;
    if (!r.defaultExt.empty() && !path.has_extension()) {
        fs::path withExt = path;
        withExt += "." + r.defaultExt;
        if (save || fs::exists(withExt, error)) path = withExt;
    }
    if ((r.flags & OFN_PATHMUSTEXIST) && !fs::is_directory(path.parent_path(), error))
        return Refuse(dialog, s,
                      path.parent_path().string() +
                          "\nThe folder does not exist.\nCheck the path and try again.");
    if (!save && (r.flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(path, error))
        return Refuse(dialog, s, name + "\nFile not found.\nCheck the file name and try again.");
    if (save && (r.flags & OFN_OVERWRITEPROMPT) && fs::exists(path, error)) {
        std::string text = path.filename().string() + " already exists.\nDo you want to replace it?";
        std::string caption = r.title.empty() ? "Save As" : r.title;
        return MessageBox(dialog, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    return true;
}

// OK: acts on the typed name; true when the dialog ends with an answer.
bool TakeName(HWND dialog, FileDialogState& s)
{
    char buffer[4096];
    GetDlgItemText(dialog, kFileName, buffer, sizeof buffer);
    const std::string typed = Trimmed(buffer);
    const bool folderMode = s.request->kind == FileDialogKind::Folder;
    if (typed.empty()) {
        if (!folderMode) return false;
        s.result = {s.folder};
        return true;
    }
    if (typed.find_first_of("*?") != std::string::npos && !folderMode) {
        s.pattern = typed;
        SetDlgItemText(dialog, kFileName, "");
        Refresh(dialog, s);
        return false;
    }
    std::vector<std::string> names = NamesOf(typed);
    if (names.size() > 1 && !(s.request->flags & OFN_ALLOWMULTISELECT))
        return Refuse(dialog, s, typed + "\nThe file name is not valid.");
    std::vector<std::string> chosen;
    for (const std::string& name : names) {
        fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(s.folder) / name;
        std::error_code error;
        if (names.size() == 1 && fs::is_directory(path, error)) {
            EnterFolder(dialog, s, path);
            return false;
        }
        if (folderMode) return Refuse(dialog, s, name + "\nThe folder does not exist.");
        if (!Acceptable(dialog, s, path)) return false;
        chosen.push_back(AbsoluteAsTyped(path).string()); // a ".." after a link climbs from where it leads
    }
    s.result = std::move(chosen);
    return true;
}

// A chosen entry's name goes into the edit, a double-clicked one is taken;
// a chosen filter lists the folder again.
void ListChanged(HWND dialog, FileDialogState& s, WORD id, WORD code)
{
    auto index = static_cast<std::size_t>(
        SendDlgItemMessage(dialog, id, id == kFileFilter ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    if (id == kFileFilter) {
        if (code == CBN_SELCHANGE && index < s.request->filters.size()) {
            s.pattern = s.request->filters[index].second;
            Refresh(dialog, s);
        }
        return;
    }
    if (index >= s.entries.size()) return;
    if (code == LBN_SELCHANGE) SetDlgItemText(dialog, kFileName, s.entries[index].name.c_str());
    if (code == LBN_DBLCLK) {
        SetDlgItemText(dialog, kFileName, s.entries[index].name.c_str());
        if (TakeName(dialog, s)) EndDialog(dialog, IDOK);
    }
}

INT_PTR FileProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        auto& s = *reinterpret_cast<FileDialogState*>(lParam);
        const FileDialogAsked& r = *s.request;
        if (!r.filters.empty()) {
            std::size_t index = r.filterIndex ? r.filterIndex - 1 : 0;
            s.pattern = r.filters[index < r.filters.size() ? index : 0].second;
        } else {
            s.pattern = "*.*";
        }
        std::error_code error;
        fs::path initial = r.initialFile;
        if (!r.initialDir.empty() && fs::is_directory(r.initialDir, error))
            s.folder = r.initialDir;
        else if (initial.has_parent_path() && fs::is_directory(initial.parent_path(), error))
            s.folder = initial.parent_path().string();
        else
            s.folder = fs::current_path(error).string();
        for (const auto& [description, patterns] : r.filters)
            SendDlgItemMessage(dialog, kFileFilter, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(description.c_str()));
        EnterFolder(dialog, s, s.folder);
        SetDlgItemText(dialog, kFileName, initial.filename().string().c_str());
        SetFocus(GetDlgItem(dialog, kFileName));
        SendDlgItemMessage(dialog, kFileName, EM_SETSEL, 0, -1);
        if (r.hook) {
            s.hook = HookHost{r.hook, r.hookRecord};
            StartHook(dialog, s.hook);
        }
        return FALSE; // the focus is on the name
    }
    case WM_COMMAND: {
        FileDialogState* s = StateOf(dialog);
        if (!s) return FALSE;
        const WORD id = LOWORD(static_cast<DWORD>(wParam)), code = HIWORD(static_cast<DWORD>(wParam));
        if (id == kFileList || id == kFileFilter) {
            ListChanged(dialog, *s, id, code);
            return TRUE;
        }
        if (code != BN_CLICKED) return FALSE;
        switch (id) {
        case IDOK:
            if (TakeName(dialog, *s)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kFolderUp:
            EnterFolder(dialog, *s, fs::path(s->folder).parent_path());
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::vector<std::string>> RunFileDialog(const FileDialogAsked& request)
{
    FileDialogState state;
    state.request = &request;
    HWND owner = request.owner && IsWindow(request.owner) ? request.owner : nullptr;
    INT_PTR result = DialogBoxIndirectParam(nullptr, FileTemplate(request), owner, FileProc,
                                            reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return state.result;
}

std::optional<std::vector<std::string>> RealDialogPresenter::ShowFileDialog(const FileDialogAsked& request)
{
    return RunFileDialog(request);
}

} // namespace win_dialogs
