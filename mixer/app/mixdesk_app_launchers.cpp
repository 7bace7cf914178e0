// CMixdeskApp: the launchers of the bank manager, the media player, the MIDI
// player and the multimedia control panel. Programs start from a path with
// an argument vector (launch_commands.h); none is ever handed to a shell. A
// launcher that finds no program to start says so in a box, naming what it
// looked for; the Media Player's item is grayed while there is none, as the
// bank manager grays its own.

#include "mixer/app/launch_commands.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"
#include "platform/os/places.h"
#include "platform/win/dialogs/dialogs.h"

namespace {

constexpr const char* kBankManagerPathValue = "Zarn SF Manager Path";
constexpr const char* kMidiFileClassKey = ".mid";
constexpr const char* kOpenCommandSubkey = "\\Shell\\Open\\Command";
constexpr const char* kMidiPlayerCaption = "Mixer Application";

} // namespace

void CMixdeskApp::LaunchBankManager()
{
    char path[CRegistrySettings::kStringCapacity] = {};
    settings_.GetString("", kBankManagerPathValue, path);
    std::string why;
    const auto argv = BankManagerArgv(path, &why);
    if (!argv) {
        // Nothing to start, or a value that names no program: the menu
        // item would do nothing, so the box says why and what stores the
        // path (the suite's registration, or the bank manager's own start).
        if (why.empty()) why = LoadResString(IDS_NO_BANK_MANAGER_REGISTERED);
        const std::string registration = "'" + (places::InstallDir() / "mixcore").string() + " -RegServer'";
        const std::string message =
            Format(LoadResString(IDS_BANK_MANAGER_NOT_STARTED).c_str(), why, registration);
        CWnd* main = GetMainWnd();
        MessageBox(main ? main->GetSafeHwnd() : nullptr, message.c_str(),
                   LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONWARNING);
        return;
    }
    DWORD error = 0;
    host_->StartProgram(*argv, SW_SHOWNORMAL, &error);
}

void CMixdeskApp::LaunchMediaPlayer()
{
    std::string why;
    if (!host_->LaunchMediaPlayer(SW_SHOWNORMAL, &why)) TellNotStarted(IDS_MEDIA_PLAYER_NOT_STARTED, why);
}

void CMixdeskApp::OnUpdateLaunchMediaPlayer(CCmdUI* item)
{
    item->Enable(host_->MediaPlayerInstalled());
}

void CMixdeskApp::LaunchMidiPlayer()
{
    std::string program;
    {
        CRegistrySettingsPlace classes(settings_, HKEY_CLASSES_ROOT, "");
        const std::string fileClass = settings_.GetString(kMidiFileClassKey, "");
        if (!fileClass.empty())
            program = MidiPlayerProgram(settings_.GetString((fileClass + kOpenCommandSubkey).c_str(), ""));
    }
    if (program.empty()) {
        TellNotStarted(IDS_MIDI_PLAYER_NOT_STARTED, LoadResString(IDS_NO_MIDI_PLAYER_REGISTERED));
        return;
    }
    std::string why;
    DWORD error = 0;
    if (host_->Launch({program}, SW_SHOW, true, &why, &error)) return;
    if (error == 0) {
        TellNotStarted(IDS_MIDI_PLAYER_NOT_STARTED, why);
        return;
    }
    const std::string message = Format("Error #:%d, The MIDI files are registered with the %s program on your "
                                       "system. Please verify whether the program is installed on the system.",
                                       static_cast<int>(error), program);
    CWnd* main = GetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, message.c_str(), kMidiPlayerCaption, MB_ICONWARNING);
}

void CMixdeskApp::LaunchMultimediaControl()
{
    std::string why;
    if (!host_->LaunchMultimediaControl(LoadResString(IDS_MULTIMEDIA_CONTROL_COMMAND), &why))
        TellNotStarted(IDS_MULTIMEDIA_CONTROL_NOT_STARTED, why);
}

void CMixdeskApp::TellNotStarted(UINT textId, const std::string& why)
{
    const std::string message = Format(LoadResString(textId).c_str(), why);
    CWnd* main = GetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, message.c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(),
               MB_ICONWARNING);
}
