#include "wavrate/app/wavrate_app.h"

#include "wavrate/app/about_dialog.h"
#include "wavrate/app/main_frame.h"
#include "wavrate/app/wavrate_doc.h"
#include "wavrate/app/wavrate_ids.h"
#include "wavrate/app/wavrate_view.h"

#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/registry/registry.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string CurrentFolder(bool* ok)
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    *ok = !error;
    return error ? std::string() : folder.string();
}

// The path made absolute against the current folder, its "." steps left
// out. ".." steps stay: the file system resolves them as it would have (a
// ".." behind a linked folder leads out of the link's target).
std::string AbsoluteHere(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) return path;
    fs::path out;
    for (const fs::path& step : absolute)
        if (step != ".") out /= step;
    return out.string();
}

} // namespace

CWavrateApp* TheWavrateApp()
{
    return dynamic_cast<CWavrateApp*>(AfxGetApp());
}

std::string DefaultOutputFolder()
{
    // Never a fixed name in a folder everyone shares, which another user
    // could make first (and keep writable to them).
    const fs::path home = places::UserHomeFolder();
    return home.empty() ? std::string() : (home / "SRCOut").string();
}

const MessageMap& CWavrateApp::ThisMessageMap()
{
    static const MessageMap map(&CWinApp::ThisMessageMap,
                                {
                                    on::Command(ID_APP_ABOUT, &CWavrateApp::OnAppAbout),
                                });
    return map;
}

CWavrateApp::CWavrateApp() : CWinApp(nullptr) {}

BOOL CWavrateApp::InitInstance()
{
    // Before the program moves to its remembered folder: a name on the
    // command line means the file of the folder it was started in.
    TakeCommandLineFiles();
    SetRegistryKey("Kestrane");
    ReadSettings();
    // Eight recent files are kept, as the framework keeps them; no menu shows them.
    LoadStdProfileSettings(8);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, CWavrateDoc::Class(),
                                                        CMainFrame::Class(), CWavrateView::Class()));
    // The command line's file names are the batch window's to add: the shell
    // command only makes the document and the main window.
    CCommandLineInfo info;
    if (!ProcessShellCommand(info)) return FALSE;
    CWnd* main = GetMainWnd();
    if (!main) return FALSE;
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    main->SetWindowText(kWavrateCaption);
    return TRUE;
}

void CWavrateApp::TakeCommandLineFiles()
{
    commandLineFiles_.clear();
    for (const CString& argument : Arguments()) {
        if (!argument.empty() && argument.front() == '|') break;
        commandLineFiles_.push_back(AbsoluteHere(argument));
    }
}

void CWavrateApp::ReadSettings()
{
    bool ok = false;
    const std::string current = CurrentFolder(&ok);
    if (ok) {
        const CString folder = GetProfileString(kWavrateSection, "Current Folder", current.c_str());
        std::error_code error;
        fs::current_path(fs::path(folder.c_str()), error); // a folder that has gone leaves the current one
    }
    newFilePattern = GetProfileString(kWavrateSection, "New File Pattern", "_48");
    backupPattern = GetProfileString(kWavrateSection, "Backup Pattern", "BAK");
    outputFolder = GetProfileString(kWavrateSection, "Output Folder", DefaultOutputFolder().c_str());
    mode = static_cast<int>(GetProfileInt(kWavrateSection, "Mode", 1));
    windowTop = static_cast<int>(GetProfileInt(kWavrateSection, "Window Top", -1));
    windowLeft = static_cast<int>(GetProfileInt(kWavrateSection, "Window Left", -1));
    windowWidth = static_cast<int>(GetProfileInt(kWavrateSection, "Window Width", -1));
    windowHeight = static_cast<int>(GetProfileInt(kWavrateSection, "Window Height", -1));
}

void CWavrateApp::WriteSettings()
{
    // The settings go back as one change of the user's hive.
    RegBatch batch;
    bool ok = false;
    const std::string current = CurrentFolder(&ok);
    if (ok) WriteProfileString(kWavrateSection, "Current Folder", current.c_str());
    WriteProfileString(kWavrateSection, "New File Pattern", newFilePattern.c_str());
    WriteProfileString(kWavrateSection, "Backup Pattern", backupPattern.c_str());
    WriteProfileString(kWavrateSection, "Output Folder", outputFolder.c_str());
    WriteProfileInt(kWavrateSection, "Mode", mode);
    WriteProfileInt(kWavrateSection, "Window Top", windowTop);
    WriteProfileInt(kWavrateSection, "Window Left", windowLeft);
    WriteProfileInt(kWavrateSection, "Window Width", windowWidth);
    WriteProfileInt(kWavrateSection, "Window Height", windowHeight);
    batch.Commit();
}

int CWavrateApp::ExitInstance()
{
    WriteSettings();
    return CWinApp::ExitInstance();
}

void CWavrateApp::OnAppAbout()
{
    CWavrateAboutDlg about;
    about.DoModal();
}

const char* const kWavrateUsage =
    "usage: wavrate [FILE.wav ...]\n"
    "The batch WAV sample-rate converter: every listed file at 44100 Hz becomes 48000 Hz and the\n"
    "other way round. Files named here are added to the list; an argument beginning with '|' ends\n"
    "the list (it and the rest are not read). A file whose name begins with '-' is named as\n"
    "./-name.wav.\n";

std::string WavrateCommandLineComplaint(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (!argument.empty() && argument.front() == '|') break;
        if (!argument.empty() && argument.front() == '-') return UnknownSwitch(argument);
    }
    return {};
}
