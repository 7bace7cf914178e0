#pragma once
// CProgramLauncher: what a program's Launch menu asks of the system: the
// running programs and their windows, starting a program from an argument
// vector (never through a shell), and the Windows and system folders the
// launch commands name. The mixer's and the bank manager's hosts derive from
// it, so a test can put a recording launcher with answers of its choosing in
// its place. Every method is the real thing by default. UI thread.

#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <optional>
#include <string>
#include <vector>

class CProgramLauncher {
  public:
    virtual ~CProgramLauncher() = default;

    // A running process whose program file is `path`, compared ignoring
    // case; its id in *processId.
    virtual bool FindProcessByExePath(const std::string& path, DWORD* processId);
    // The first visible top-level window of the process is shown, brought
    // to the front and activated; false when it has none.
    virtual bool ActivateProcessWindow(DWORD processId);
    // Starts argv[0] (a path, never through a shell) with the arguments,
    // shown with showCommand; false with the system error in *error.
    virtual bool StartProgram(const std::vector<std::string>& argv, int showCommand, DWORD* error);
    // The Windows and system folders; nullopt when unknown.
    virtual std::optional<std::string> WindowsFolder();
    virtual std::optional<std::string> SystemFolder();

    // The program at path brought to the front when it runs, else started
    // with the arguments; false with the system error when the start failed.
    bool ActivateOrStart(const std::vector<std::string>& argv, int showCommand, DWORD* error);
    // The multimedia control panel, from its command template (the
    // program's text, see MultimediaControlArgv), shown with SW_SHOW. Nothing
    // happens without a system folder or with a template that is refused;
    // the start's result is not reported.
    void LaunchMultimediaControl(const std::string& commandTemplate);
};

// The multimedia control panel's argument vector from its command template
// (text 2018): the template is split into arguments as a command line is
// (SplitCommandLine), then its two "%s" are replaced, in order, by the
// Windows and the system folder, inside the argument that holds each, and
// backslashes in those arguments become '/'. A folder thus stays one
// argument whatever it holds. nullopt when the template holds anything but
// exactly two "%s" conversions (another '%' included) or splits into nothing.
std::optional<std::vector<std::string>> MultimediaControlArgv(const std::string& commandTemplate,
                                                              const std::string& windowsFolder,
                                                              const std::string& systemFolder);
