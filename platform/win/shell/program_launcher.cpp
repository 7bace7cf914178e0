/*
 * Starts programs for the application and, when asked, brings a copy that is already running
 * forward instead. Launch is the common path. It first checks that the program exists: a bare name
 * through the program search, an absolute path as a regular file. It then either finds a running
 * process whose executable matches the first argument and activates that process's first visible
 * window, or it starts a detached process, turning any failure into a message and an error code.
 * The media player and the multimedia control both go through Launch. The control's arguments come
 * from a command template whose two "%s" are filled with the Windows and system folders.
 */
#include "platform/win/shell/program_launcher.h"

#include "platform/base/ascii.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/process_snapshot.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <filesystem>

namespace {

// How many "%s" the text holds; -1 when it holds a '%' of any other kind.
int CountStringConversions(const std::string& text)
{
    int count = 0;
    // The next search starts past the "%s" just counted: "a%sb%s" gives 2, while "50%" or "%d"
    // gives -1.
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2)) {
        if (at + 1 >= text.size() || text[at + 1] != 's') return -1;
        ++count;
    }
    return count;
}

std::string ForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

bool CProgramLauncher::FindProcessByExePath(const std::string& path, DWORD* processId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found;
         more = Process32Next(snapshot, &entry)) {
        // The whole executable name is compared with the path, ignoring ASCII case, and the first
        // match ends the walk.
        if (AsciiLower(entry.szExeFile) == AsciiLower(path)) {
            *processId = entry.th32ProcessID;
            found = true;
        }
    }
    CloseHandle(snapshot);
    return found;
}

bool CProgramLauncher::ActivateProcessWindow(DWORD processId)
{
    struct Search {
        DWORD processId;
        bool found = false;
    } search{processId};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Windows of other processes and hidden windows are skipped. Returning FALSE at the
            // first visible one stops the enumeration.
            if (owner != s->processId || !IsWindowVisible(window)) return TRUE;
            ShowWindow(window, SW_SHOWNORMAL);
            SetForegroundWindow(window);
            SetActiveWindow(window);
            s->found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool CProgramLauncher::StartProgram(const std::vector<std::string>& argv, int, DWORD* error)
{
    ProcessOptions options;
    options.detach = true;
    options.allowOutsideInstallDir = true;
    const ProcessResult result = StartProcess(argv, options);
    // The error is read only on failure and is set to 0 on success.
    if (error) *error = result.started ? 0 : GetLastError();
    return result.started;
}

std::optional<std::string> CProgramLauncher::WindowsFolder()
{
    return places::WindowsDir().string();
}

std::optional<std::string> CProgramLauncher::SystemFolder()
{
    return places::SystemDir().string();
}

bool CProgramLauncher::ProgramExists(const std::string& program)
{
    if (program.empty()) return false;
    // A name without a leading '/' is looked up as a program. An absolute path must be an existing
    // regular file, and a filesystem error counts as absence instead of throwing.
    if (program.front() != '/') return ResolveProgramPath(program).has_value();
    std::error_code error;
    return std::filesystem::is_regular_file(program, error);
}

bool CProgramLauncher::ActivateOrStart(const std::vector<std::string>& argv, int showCommand, DWORD* error)
{
    if (argv.empty()) return false;
    DWORD processId = 0;
    if (FindProcessByExePath(argv.front(), &processId)) {
        // A running copy counts as success even when it has no visible window to bring forward.
        ActivateProcessWindow(processId);
        return true;
    }
    return StartProgram(argv, showCommand, error);
}

bool CProgramLauncher::Launch(const std::vector<std::string>& argv, int showCommand, bool bringForward,
                              std::string* why, DWORD* error)
{
    const std::string program = argv.empty() ? std::string() : argv.front();
    // Cleared first, so both success and the not-found refusal report 0.
    if (error) *error = 0;
    if (!ProgramExists(program)) {
        if (why) *why = "there is no \"" + program + "\"";
        return false;
    }
    DWORD failure = 0;
    if (bringForward ? ActivateOrStart(argv, showCommand, &failure) : StartProgram(argv, showCommand, &failure))
        return true;
    if (why) *why = "\"" + program + "\" did not start (error " + std::to_string(failure) + ")";
    if (error) *error = failure;
    return false;
}

bool CProgramLauncher::MediaPlayerInstalled()
{
    const auto windows = WindowsFolder();
    // The player under the Windows folder is checked with the same existence test that Launch
    // uses.
    return windows && ProgramExists(MediaPlayerPath(*windows));
}

bool CProgramLauncher::LaunchMediaPlayer(int showCommand, std::string* why)
{
    const auto windows = WindowsFolder();
    if (!windows) {
        if (why) *why = "the Windows folder is not known";
        return false;
    }
    // Launched with bringForward, so a running player is activated instead of being started again.
    return Launch({MediaPlayerPath(*windows)}, showCommand, true, why);
}

bool CProgramLauncher::LaunchMultimediaControl(const std::string& commandTemplate, std::string* why)
{
    const auto system = SystemFolder();
    const auto windows = WindowsFolder();
    const auto argv =
        system && windows ? MultimediaControlArgv(commandTemplate, *windows, *system) : std::nullopt;
    if (!argv) {
        if (why)
            *why = system && windows ? "its command \"" + commandTemplate + "\" names no program"
                                     : "the Windows and system folders are not known";
        return false;
    }
    // The control is always started as a new process, even when one is already running.
    return Launch(*argv, SW_SHOW, false, why);
}

std::string MediaPlayerPath(const std::string& windowsFolder)
{
    return windowsFolder + "/MPLAYER.EXE";
}

std::optional<std::vector<std::string>> MultimediaControlArgv(const std::string& commandTemplate,
                                                              const std::string& windowsFolder,
                                                              const std::string& systemFolder)
{
    // Only templates with exactly two conversions and no other '%' are accepted, checked before
    // any splitting.
    if (CountStringConversions(commandTemplate) != 2) return std::nullopt;
    std::vector<std::string> argv = SplitCommandLine(commandTemplate);
    if (argv.empty()) return std::nullopt;
    const std::string* folders[] = {&windowsFolder, &systemFolder};
    int next = 0;
    for (std::string& argument : argv) {
        if (argument.find("%s") == std::string::npos) continue;
        // The template's own backslashes are Windows separators; the folders
        // go in as they are.
        std::string filled;
        std::size_t from = 0;
        // Each "%s" takes the next folder, the Windows folder first and then the system folder.
        // For the template ctl.exe %s\control.ini %s with folders /w and /s, the arguments become
        // ctl.exe, /w/control.ini and /s.
        for (std::size_t at = argument.find("%s"); at != std::string::npos; at = argument.find("%s", from)) {
            filled += ForwardSlashes(argument.substr(from, at - from));
            // The count keeps rising past two so the check below can refuse the template, but no
            // folder is inserted after the second.
            if (next < 2) filled += *folders[next];
            ++next;
            from = at + 2;
        }
        argument = filled + ForwardSlashes(argument.substr(from));
    }
    // A conversion the splitting took apart (a '%' and an 's' in two
    // arguments) was not replaced: refused as any other.
    if (next != 2) return std::nullopt;
    return argv;
}
