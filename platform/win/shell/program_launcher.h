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
    // Whether `program`, the first argument of a launch, is there to be
    // started: an absolute path that names a regular file (links followed),
    // or a program of the install folder (ResolveProgramPath).
    virtual bool ProgramExists(const std::string& program);

    // The program at path brought to the front when it runs, else started
    // with the arguments; false with the system error when the start failed.
    bool ActivateOrStart(const std::vector<std::string>& argv, int showCommand, DWORD* error);
    // What a Launch menu item does with the program it found: brought
    // forward when it runs (bringForward), else started. False with the
    // reason in *why, which names the program: there is no "<program>" when
    // it is not there (nothing is started then, *error stays 0), "<program>"
    // did not start (error N) when the start failed (N in *error).
    bool Launch(const std::vector<std::string>& argv, int showCommand, bool bringForward, std::string* why,
                DWORD* error = nullptr);
    // Whether the Media Player (MediaPlayerPath of the Windows folder) is
    // there to be started.
    bool MediaPlayerInstalled();
    // The Media Player, brought forward when it runs, else started; false
    // with the reason in *why (Launch), or "the Windows folder is not known".
    bool LaunchMediaPlayer(int showCommand, std::string* why);
    // The multimedia control panel, from its command template (the
    // program's text, see MultimediaControlArgv), shown with SW_SHOW. False
    // with the reason in *why (Launch): also without the Windows and system
    // folders, or with a template that is refused.
    bool LaunchMultimediaControl(const std::string& commandTemplate, std::string* why);
};

// The Media Player the Launch menus start: MPLAYER.EXE of the Windows folder.
std::string MediaPlayerPath(const std::string& windowsFolder);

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
