// CBankdeskApp: the Launch menu. Every program starts from an argument
// vector (a stored path as the program itself, the program of an open
// command), never through a shell. A mixer without a stored path (or with
// one that names no program) is said in a box; nothing else is reported when
// there is nothing to start or the start fails.

#include "banks/bankdesk/app/bankdesk_app.h"
#include "banks/bankdesk/app/open_command.h"
#include "banks/banktext/banktext_ids.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"

#include "controls/resource_strings.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/win/dialogs/dialogs.h"

namespace {

constexpr const char* kMixerPathValue = "Zarn Mixer Path";
constexpr const char* kMediaPlayerFile = "MPLAYER.EXE";
constexpr const char* kMidiFileClassKey = ".mid";
constexpr const char* kOpenCommandSubkey = "\\Shell\\Open\\Command";

} // namespace

void CBankdeskApp::OnLaunchMixer()
{
    // The value is the mixer's own path: started as the program, whole.
    std::string why;
    const auto argv = StoredProgramArgv(settings_.GetString("", kMixerPathValue), &why);
    if (!argv) {
        // The menu item would do nothing: the box says why and what stores
        // the path (the suite's registration, or the mixer's own start).
        if (why.empty()) why = LoadResString(IDS_NO_MIXER_REGISTERED);
        const std::string registration = "'" + (places::InstallDir() / "mixcore").string() + " -RegServer'";
        const std::string text = Format(LoadResString(IDS_MIXER_NOT_STARTED).c_str(), why, registration);
        CWnd* main = GetMainWnd();
        MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), kBankdeskCaption, MB_ICONWARNING);
        return;
    }
    DWORD error = 0;
    host_->StartProgram(*argv, SW_SHOWNORMAL, &error);
}

void CBankdeskApp::OnLaunchMultimediaControl()
{
    host_->LaunchMultimediaControl(LoadResString(IDS_MULTIMEDIA_CONTROL_COMMAND));
}

void CBankdeskApp::OnLaunchMidiPlayer()
{
    std::string program;
    {
        CRegistrySettingsPlace classes(settings_, HKEY_CLASSES_ROOT, "");
        const std::string fileClass = settings_.GetString(kMidiFileClassKey, "");
        if (!fileClass.empty())
            program = OpenCommandProgram(settings_.GetString((fileClass + kOpenCommandSubkey).c_str(), ""));
    }
    RunOrActivate({program}, SW_SHOW);
}

void CBankdeskApp::OnLaunchMediaPlayer()
{
    const auto windows = host_->WindowsFolder();
    if (windows) RunOrActivate({*windows + "/" + kMediaPlayerFile}, SW_SHOW);
}

BOOL CBankdeskApp::RunOrActivate(const std::vector<std::string>& argv, int showCommand)
{
    if (argv.empty() || argv.front().empty()) return FALSE;
    DWORD error = 0;
    return host_->ActivateOrStart(argv, showCommand, &error);
}
