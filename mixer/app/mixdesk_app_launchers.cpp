// CMixdeskApp: the launchers of the bank manager, the media player, the MIDI
// player and the multimedia control panel. Programs start from a path with
// an argument vector (launch_commands.h); none is ever handed to a shell.

#include "mixer/app/launch_commands.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"
#include "platform/win/dialogs/dialogs.h"

namespace {

constexpr const char* kBankManagerPathValue = "Zarn SF Manager Path";
constexpr const char* kMediaPlayerFile = "MPLAYER.EXE";
constexpr const char* kMidiFileClassKey = ".mid";
constexpr const char* kOpenCommandSubkey = "\\Shell\\Open\\Command";
constexpr const char* kMidiPlayerCaption = "Mixer Application";

} // namespace

void CMixdeskApp::LaunchBankManager()
{
    char path[CRegistrySettings::kStringCapacity] = {};
    settings_.GetString("", kBankManagerPathValue, path);
    // Nothing to start, or a value that names no program of its own: the
    // bank manager writes this value itself, so nothing is said.
    const auto argv = BankManagerArgv(path);
    if (!argv) return;
    DWORD error = 0;
    host_->StartProgram(*argv, SW_SHOWNORMAL, &error);
}

void CMixdeskApp::LaunchMediaPlayer()
{
    const auto windows = host_->WindowsFolder();
    if (!windows) return;
    DWORD error = 0;
    // A media player that is not there: nothing happens.
    host_->ActivateOrStart({*windows + "/" + kMediaPlayerFile}, SW_SHOWNORMAL, &error);
}

void CMixdeskApp::LaunchMidiPlayer()
{
    std::string program;
    {
        CRegistrySettingsPlace classes(settings_, HKEY_CLASSES_ROOT, "");
        const std::string fileClass = settings_.GetString(kMidiFileClassKey, "");
        if (fileClass.empty()) return;
        program = MidiPlayerProgram(settings_.GetString((fileClass + kOpenCommandSubkey).c_str(), ""));
    }
    if (program.empty()) return;
    DWORD error = 0;
    if (host_->ActivateOrStart({program}, SW_SHOW, &error)) return;
    const std::string message = Format("Error #:%d, The MIDI files are registered with the %s program on your "
                                       "system. Please verify whether the program is installed on the system.",
                                       static_cast<int>(error), program);
    CWnd* main = GetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, message.c_str(), kMidiPlayerCaption, MB_ICONWARNING);
}

void CMixdeskApp::LaunchMultimediaControl()
{
    host_->LaunchMultimediaControl(LoadResString(IDS_MULTIMEDIA_CONTROL_COMMAND));
}
