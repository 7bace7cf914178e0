/*
 * Starts a program from a command line and gives the caller a waitable handle for it.
 * CreateProcess refuses unsupported flags and environment blocks, builds the argument vector,
 * turns the creation flags and startup info into ProcessOptions, and calls StartProcess. Each
 * started child is wrapped in a ChildProcess that a detached thread signals once the child has
 * ended. GetExitCodeProcess reads that object through its handle. WinExec is a CreateProcess call
 * whose errors are mapped to the small codes that WinExec callers test.
 */
#include "platform/os/create_process.h"

#include "platform/os/kernel_object.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>
#include <thread>

namespace {

constexpr WORD kShowHidden = 0; // SW_HIDE of the window layer

constexpr DWORD kAcceptedCreationFlags = DETACHED_PROCESS | NORMAL_PRIORITY_CLASS | CREATE_NEW_PROCESS_GROUP |
                                         CREATE_DEFAULT_ERROR_MODE | CREATE_NO_WINDOW;

// A started program as a waitable object. A thread of ours waits for the
// child (so it never lingers as a zombie, whether or not anybody holds the
// handle) and signals the object with the exit code.
class ChildProcess : public os_detail::Waitable {
public:
    ChildProcess() : Waitable(os_detail::CurrentWakeDomain()) {}

    // Ended writes exitCode_ before it sets done_, and ExitCode reads exitCode_ only after it sees
    // done_ set. TryTake leaves the object signalled, so every waiter is released, including later
    // ones.
    bool IsSignalled() override { return os_detail::Atomic(done_).load() != 0; }
    bool TryTake() override { return IsSignalled(); }
    os_detail::WakeWord& OwnWord() override { return word_; }

    DWORD ExitCode() { return IsSignalled() ? exitCode_ : STILL_ACTIVE; }

    void Ended(int exitCode)
    {
        exitCode_ = static_cast<DWORD>(exitCode);
        os_detail::Atomic(done_).store(1);
        AnnounceChange();
    }

private:
    os_detail::WakeWord word_ {};
    std::uint32_t done_ = 0;
    DWORD exitCode_ = 0;
};

void ReapInBackground(std::shared_ptr<ChildProcess> child, int pid)
{
    // The lambda owns a reference to the object, so it lives until the child has ended even after
    // every handle to it is closed.
    std::thread([child = std::move(child), pid] {
        int code = -1;
        WaitProcess(pid, INFINITE, &code);
        child->Ended(code);
    }).detach();
}

// The argument vector of a start: the command line's arguments, the program
// named by applicationName when given; an absolute program path gets '/' for
// each backslash.
std::vector<std::string> ArgumentsOf(const char* applicationName, const char* commandLine)
{
    // Example: applicationName "/opt/a\b" and commandLine "x -v" give {"/opt/a/b", "-v"}.
    // "C:\Zarn\M.exe" keeps its backslashes, because only a leading '/' triggers the replacement,
    // and only argv[0] is ever changed.
    std::vector<std::string> argv = SplitCommandLine(commandLine ? commandLine : "");
    if (applicationName && *applicationName) {
        if (argv.empty())
            argv.emplace_back(applicationName);
        else
            argv[0] = applicationName;
    }
    if (!argv.empty() && !argv[0].empty() && argv[0].front() == '/')
        std::replace(argv[0].begin(), argv[0].end(), '\\', '/');
    return argv;
}

} // namespace

BOOL CreateProcess(const char* applicationName, const char* commandLine, void* /*processAttributes*/,
                   void* /*threadAttributes*/, BOOL /*inheritHandles*/, DWORD creationFlags, void* environment,
                   const char* currentDirectory, const STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation)
{
    // Any flag outside kAcceptedCreationFlags, or any environment block, is refused before
    // anything starts.
    if (environment || (creationFlags & ~kAcceptedCreationFlags))
        return os_detail::Fail(ERROR_INVALID_PARAMETER, FALSE);
    std::vector<std::string> argv = ArgumentsOf(applicationName, commandLine);
    // Without a program name StartProcess is never called.
    if (argv.empty() || argv[0].empty()) return os_detail::Fail(ERROR_INVALID_PARAMETER, FALSE);

    ProcessOptions options;
    options.allowOutsideInstallDir = true; // absolute paths only: see StartProcess
    options.newProcessGroup = (creationFlags & CREATE_NEW_PROCESS_GROUP) != 0;
    // The program is hidden only when the flag is set and the show command is 0. A null
    // startupInfo, or any other show value, starts it normally.
    options.hidden = startupInfo && (startupInfo->dwFlags & STARTF_USESHOWWINDOW) &&
                     startupInfo->wShowWindow == kShowHidden;
    if (currentDirectory && *currentDirectory) options.workingDirectory = currentDirectory;
    ProcessResult started = StartProcess(argv, options);
    if (!started.started) return FALSE; // StartProcess set the last error

    auto child = std::make_shared<ChildProcess>();
    // The reaper starts before the handle is made, so the child is waited for even when the caller
    // never receives a handle.
    ReapInBackground(child, started.pid);
    HANDLE process = os_detail::AddHandle(child);
    // Without processInformation the handle is closed at once, and only the reaper thread holds
    // the object. dwThreadId repeats the pid, and hThread stays nullptr from the reset.
    if (processInformation) {
        *processInformation = {};
        processInformation->hProcess = process;
        processInformation->dwProcessId = static_cast<DWORD>(started.pid);
        processInformation->dwThreadId = static_cast<DWORD>(started.pid);
    } else {
        CloseHandle(process);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    auto child = os_detail::FindHandleOf<ChildProcess>(process);
    // A null exitCode is answered like an unknown handle, with ERROR_INVALID_HANDLE.
    if (!child || !exitCode) return os_detail::Fail(ERROR_INVALID_HANDLE, FALSE);
    *exitCode = child->ExitCode();
    return TRUE;
}

UINT WinExec(const char* commandLine, UINT showCommand)
{
    STARTUPINFO startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION info;
    if (CreateProcess(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hProcess);
        // Any result above 31 means success. The handle is released at once, so the caller cannot
        // wait for the program.
        return 33;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_BAD_EXE_FORMAT) return ERROR_BAD_FORMAT;
    // Codes below 32 pass through unchanged. Larger codes would read as success, so they become 0
    // and the caller must check the last error.
    return error < 32 ? error : 0;
}
