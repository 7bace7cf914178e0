/*
 * Shows the open or save dialog of one of the four snapshot and effect-settings file commands.
 * SettingsOf gives each dialog's kind, default extension, flags and filter text id.
 * WindowLayerFilter rewrites that filter text with NUL separators. AskForCommandFile fills the
 * dialog record and makes the remembered folder the current one only while the dialog runs. On
 * confirmation it returns the chosen path and replaces the folder with that path's folder.
 */
#include "mixer/app/file_command_dialog.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/dialogs/dialogs.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

struct DialogSettings {
    bool open;
    const char* defaultExt;
    DWORD flags;
    UINT filterId;
};

// EffectSettingsOpen, and any value outside the four named ones, reach the final return; only the
// two snapshot dialogs carry the explorer flag.
DialogSettings SettingsOf(FileCommandDialog which)
{
    switch (which) {
    case FileCommandDialog::SnapshotOpen:
        return {true, "mxs", OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                IDS_SNAPSHOT_FILTER};
    case FileCommandDialog::SnapshotSaveAs:
        return {false, "mxs", OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                IDS_SNAPSHOT_FILTER};
    case FileCommandDialog::EffectSettingsSave:
        return {false, "FXS", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, IDS_EFFECT_SETTINGS_FILTER};
    case FileCommandDialog::EffectSettingsOpen:
        break;
    }
    return {true, "FXS", OFN_HIDEREADONLY, IDS_EFFECT_SETTINGS_FILTER};
}

// The framework's filter form ("A|*.a||") in the window layer's ("A\0*.a\0\0").
std::string WindowLayerFilter(std::string filter)
{
    // Example: "A|*.a" becomes "A\0*.a", then gains one NUL on each of the next two lines.
    // "A|*.a||" already ends in NUL, so it gains only the last one. An empty text becomes two
    // NULs, which AskForCommandFile passes on as no filter.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    if (filter.empty() || filter.back() != '\0') filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

// The process's current folder for the life of the object.
class CurrentFolderScope {
  public:
    // Errors are swallowed. A current folder that cannot be read leaves previous_ empty, so the
    // destructor restores nothing. An empty folder leaves the current folder unchanged.
    explicit CurrentFolderScope(const std::string& folder)
    {
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        if (error) previous_.clear();
        if (!folder.empty()) std::filesystem::current_path(folder, error);
    }
    ~CurrentFolderScope()
    {
        std::error_code error;
        if (!previous_.empty()) std::filesystem::current_path(previous_, error);
    }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

  private:
    std::filesystem::path previous_;
};

} // namespace

std::string FolderOfPath(const std::string& path)
{
    // Only '/' separates: "/a/b.mxs" gives "/a", "/b.mxs" gives "/", and "b.mxs" gives empty.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

BOOL AskForCommandFile(FileCommandDialog which, std::string& folder, std::string* path)
{
    const DialogSettings settings = SettingsOf(which);
    const std::string filter = WindowLayerFilter(LoadResString(settings.filterId));
    // Zero-filled, so the dialog opens with an empty file name; the chosen path must fit in
    // MAX_PATH chars.
    std::array<char, MAX_PATH> file{};
    OPENFILENAME ofn;
    // Owned by the main window, to which each dialog is modal: the mixer
    // takes no input meanwhile (no second dialog opened from its menu).
    CWnd* main = AfxGetMainWnd();
    ofn.hwndOwner = main ? main->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = filter.size() > 2 ? filter.c_str() : nullptr;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = settings.defaultExt;
    ofn.Flags = settings.flags;
    BOOL chosen = FALSE;
    {
        // The scope closes before the answer is read, so the old current folder is back whether
        // the dialog was confirmed or cancelled.
        CurrentFolderScope inFolder(folder);
        chosen = settings.open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
    }
    if (!chosen) return FALSE;
    *path = file.data();
    folder = FolderOfPath(*path);
    return TRUE;
}
