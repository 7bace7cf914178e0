// CBankdeskApp: the Launch menu. Every program starts from an argument
// vector (a stored path as the program itself, an open command split into
// program and arguments), never through a shell, and nothing is reported
// when there is nothing to start or the start fails.

#include "banks/bankdesk/app/bankdesk_app.h"
#include "banks/bankdesk/app/open_command.h"
#include "banks/banktext/banktext_ids.h"

#include "controls/resource_strings.h"
#include "platform/os/process.h"

namespace {

constexpr const char* kMixerPathValue = "Zarn Mixer Path";
constexpr const char* kMediaPlayerFile = "MPLAYER.EXE";
constexpr const char* kMidiFileClassKey = ".mid";
constexpr const char* kOpenCommandSubkey = "\\Shell\\Open\\Command";

// The registry settings pointed at HKEY_CLASSES_ROOT for the life of the
// scope, as the MIDI player's lookup needs them.
class ClassesRoot {
  public:
    explicit ClassesRoot(CRegistrySettings& settings)
        : settings_(settings), root_(settings.GetRoot()), base_(settings.GetBasePath())
    {
        settings_.SetRoot(HKEY_CLASSES_ROOT);
        settings_.SetBasePath("");
    }
    ~ClassesRoot()
    {
        settings_.SetRoot(root_);
        settings_.SetBasePath(base_);
    }
    ClassesRoot(const ClassesRoot&) = delete;
    ClassesRoot& operator=(const ClassesRoot&) = delete;

  private:
    CRegistrySettings& settings_;
    HKEY root_;
    std::string base_;
};

std::string ReadDefaultValue(const CRegistrySettings& settings, const std::string& key)
{
    char text[CRegistrySettings::kStringCapacity] = {};
    settings.GetString(key.c_str(), "", text);
    return text;
}

} // namespace

void CBankdeskApp::OnLaunchMixer()
{
    char path[CRegistrySettings::kStringCapacity] = {};
    settings_.GetString("", kMixerPathValue, path);
    // The value is the mixer's own path: started as the program, whole.
    const auto argv = StoredProgramArgv(path);
    if (!argv) return;
    DWORD error = 0;
    host_->StartProgram(*argv, SW_SHOWNORMAL, &error);
}

void CBankdeskApp::OnLaunchMultimediaControl()
{
    host_->LaunchMultimediaControl(LoadResString(IDS_MULTIMEDIA_CONTROL_COMMAND));
}

void CBankdeskApp::OnLaunchMidiPlayer()
{
    std::vector<std::string> argv;
    {
        ClassesRoot classes(settings_);
        const std::string fileClass = ReadDefaultValue(settings_, kMidiFileClassKey);
        if (!fileClass.empty())
            argv = OpenCommandArgv(ReadDefaultValue(settings_, fileClass + kOpenCommandSubkey));
    }
    RunOrActivate(argv, SW_SHOW);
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
