#pragma once
// Starting programs: posix_spawn with an argument vector, never a shell.
// argv[0] names the program like a module (see module.h): a bare name such as
// "Fxhostsvr.exe" or "mixdesk", a Windows drive path whose file name counts,
// or an absolute path that resolves inside the install folder. Only files of
// the install folder are started, unless the caller opts in with
// ProcessOptions::allowOutsideInstallDir, which then also accepts an absolute
// path anywhere (still never a search through PATH or the working directory).
// The child inherits the environment and the working directory, none of the
// parent's descriptors beyond 0-2, and gets argv[0] = the program's resolved path.
// Thread-safe.

#include "platform/base/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProcessOptions {
    // Standard input and output read from and write to /dev/null (there is no
    // window to hide; a hidden program simply has no console). Standard error
    // stays inherited so that failures remain visible in logs.
    bool hidden = false;
    // Wait until the program ends and report its exit code.
    bool wait = false;
    // Nobody will wait for the child: a small background thread reaps it so
    // that no zombie is left. The pid is then informative only. Ignored with wait.
    bool detach = false;
    // Accept an absolute argv[0] outside the install folder (e.g. /bin/echo).
    bool allowOutsideInstallDir = false;
    // The child leads a process group of its own (setpgid), so that a signal
    // to this process's group (Ctrl-C at its terminal) does not reach it.
    bool newProcessGroup = false;
    // The child leads a session of its own (setsid), apart from this
    // process's terminal: no signal of that terminal reaches it (Ctrl-C,
    // the hang-up at its close) and it never becomes a job of its shell. A
    // server started for a client runs so, as it would apart from the
    // client's console.
    bool newSession = false;
    // The child's working directory; empty: this process's.
    std::filesystem::path workingDirectory {};
    // Standard error appended to this file (created 0600 when missing; opened
    // as OpenFile does, so a link below the user's roots or anything but a
    // regular file is refused and the start fails) instead of this process's:
    // a server's log. Empty: inherited.
    std::filesystem::path errorLog{};
};

struct ProcessResult {
    bool started = false;
    int pid = 0;
    // With wait: the exit status, or 128 + signal number when a signal ended
    // the program (as shells report it). Without wait: -1.
    int exitCode = -1;
    // Why the start (or the wait) failed; empty on success.
    std::string error;
};

// The program file a name stands for: like ResolveModulePath (module.h), except
// that a bare name with no extension or ".exe" names the program <stem>
// ("Mixdesk.exe" and "mixdesk" -> mixdesk); library extensions are refused.
// nullopt with ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED or ERROR_INVALID_PARAMETER.
std::optional<std::filesystem::path> ResolveProgramPath(std::string_view name);

// Starts argv[0] with the given arguments, handed over unchanged (spaces,
// quotes, backslashes and empty strings included). On failure started is
// false, error says why and the last error is set (ERROR_INVALID_PARAMETER for
// an empty argv, the module loader's codes for a refused or missing program,
// or the spawn failure mapped from errno).
ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Waits up to timeoutMs (INFINITE = 0xFFFFFFFF waits for ever) for a child
// started without detach to end. true: it ended, *exitCode (when not null) as in
// ProcessResult, and the child is reaped (a second wait fails). false: the
// timeout passed (ERROR_TIMEOUT, the child keeps running and can be waited for
// again) or pid is not a child of this process (ERROR_INVALID_HANDLE).
bool WaitProcess(int pid, DWORD timeoutMs, int* exitCode);

// A descriptor that becomes readable (poll POLLIN) once the child pid has
// ended, so that a wait for it can sit beside other descriptors in one poll;
// the child is not reaped by it. -1 when the kernel offers none (or pid is no
// process). The caller closes it.
int OpenProcessExitDescriptor(int pid);

// Splits a Windows command line into arguments, by the rules of the Microsoft C
// runtime: arguments are separated by spaces and tabs outside quotes; a double
// quote toggles quoting; 2n backslashes before a quote give n backslashes and
// the quote acts; 2n+1 backslashes give n backslashes and a literal quote;
// backslashes not before a quote are literal; inside quotes a doubled quote
// gives one literal quote. The first argument (the program) takes everything
// up to the next space or tab outside quotes, with quotes removed and
// backslashes literal, as the runtime does for the program name.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The argument vector of a program path that another program stored for
// starting it ("Zarn Mixer Path", "Zarn SF Manager Path"): the path alone,
// when it is absolute and names an existing regular file that may be
// executed, since the value is started as the program and never split at
// blanks or handed to a shell. nullopt otherwise, with the reason in *why
// (when not null); an empty value names no program (why stays empty).
std::optional<std::vector<std::string>> StoredProgramArgv(const std::string& path, std::string* why = nullptr);
