// CBankdeskApp: the Launch menu. Every program starts from an argument
// vector (a stored path as the program itself, the program of an open
// command), never through a shell. A launcher that finds no program to
// start, or whose program does not start, says so in a box, naming what it
// looked for (a mixer without a stored path with the registration that
// stores it).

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
    std::string why;
    if (!host_->LaunchMultimediaControl(LoadResString(IDS_MULTIMEDIA_CONTROL_COMMAND), &why))
        TellNotStarted(IDS_MULTIMEDIA_CONTROL_NOT_STARTED, why);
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
    std::string why = LoadResString(IDS_NO_MIDI_PLAYER_REGISTERED);
    if (program.empty() || !host_->Launch({program}, SW_SHOW, true, &why))
        TellNotStarted(IDS_MIDI_PLAYER_NOT_STARTED, why);
}

void CBankdeskApp::OnLaunchMediaPlayer()
{
    std::string why;
    if (!host_->LaunchMediaPlayer(SW_SHOW, &why)) TellNotStarted(IDS_MEDIA_PLAYER_NOT_STARTED, why);
}

void CBankdeskApp::TellNotStarted(UINT textId, const std::string& why)
{
    const std::string text = Format(LoadResString(textId).c_str(), why);
    CWnd* main = GetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), kBankdeskCaption, MB_ICONWARNING);
}
