/*
 * Starts programs with posix_spawn, waits for them, and turns a command line into argument lists.
 * StartProcess finds argv[0] through ResolveProgramPath and opens the optional error log. Prepare
 * then fills the spawn attributes and file actions, and after the spawn StartProcess either waits
 * with WaitProcess, hands the reaping to a detached thread, or leaves the pid to the caller.
 * WaitProcess alternates Reap with AwaitExit, which sleeps on a pidfd from
 * OpenProcessExitDescriptor, until the deadline. Failures set the last error to a Win32-style code
 * and put a reason in ProcessResult.error.
 */
#include "platform/os/process.h"

#include "platform/os/errors.h"
#include "platform/os/module_names.h"
#include "platform/os/safe_open.h"
#include "platform/os/sync.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so the child gets this process's environment as it stands at the call.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Sets the last error and returns a result that carries only the reason.
ProcessResult Failed(DWORD code, std::string why)
{
    SetLastError(code);
    ProcessResult r;
    r.error = std::move(why);
    return r;
}

// Follows the shell's convention: a child killed by signal 9 gives 128 + 9 = 137. Any other status
// gives -1.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Spawn attributes and file actions, released whatever happens.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup()
    {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Returns 0 or the first error number of the spawn calls; after a failure, each later call is
// skipped. An errorLog below 0 means no log.
int Prepare(SpawnSetup& s, const ProcessOptions& options, int errorLog)
{
    // The child starts with no blocked signals and the usual dispositions, whatever
    // this process (a server ignoring SIGPIPE, say) has set up.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    int rc = posix_spawnattr_setsigmask(&s.attr, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&s.attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    // newSession wins when both options are set.
    if (options.newSession) {
        flags |= POSIX_SPAWN_SETSID; // a session's leader leads its own process group too
    } else if (options.newProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child's own pid its group id.
        if (rc == 0) rc = posix_spawnattr_setpgroup(&s.attr, 0);
    }
    if (rc == 0) rc = posix_spawnattr_setflags(&s.attr, flags);
    if (rc == 0 && !options.workingDirectory.empty())
        rc = posix_spawn_file_actions_addchdir_np(&s.actions, options.workingDirectory.c_str());
    if (rc == 0 && options.hidden) {
        // Only stdin and stdout go to /dev/null; stderr is the error log's when one is given.
        rc = posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
        if (rc == 0) rc = posix_spawn_file_actions_addopen(&s.actions, 1, "/dev/null", O_WRONLY, 0);
    }
    // The log is opened close-on-exec, but the copy made on descriptor 2 does not carry the flag,
    // so the child keeps it.
    if (rc == 0 && errorLog >= 0) rc = posix_spawn_file_actions_adddup2(&s.actions, errorLog, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // No descriptor beyond the standard three reaches the child (lock files,
    // sockets), even one a library opened without close-on-exec.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&s.actions, 3);
#endif
    return rc;
}

}  // namespace

std::optional<fs::path> ResolveProgramPath(std::string_view name)
{
    DWORD error = 0;
    // On failure the resolver's code, ERROR_FILE_NOT_FOUND unless it sets another, becomes the
    // last error.
    auto path = os_detail::ResolveInInstallDir(name, os_detail::ModuleKind::Program, ERROR_FILE_NOT_FOUND, &error);
    if (!path) SetLastError(error);
    return path;
}

ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    if (argv.empty() || argv[0].empty()) return Failed(ERROR_INVALID_PARAMETER, "no program given");
    const std::string& name = argv[0];

    fs::path program;
    // Only an absolute name skips the install-folder lookup, and only when allowOutsideInstallDir
    // is set; every other name is resolved.
    if (options.allowOutsideInstallDir && name.front() == '/') {
        program = name;
    } else if (auto resolved = ResolveProgramPath(name)) {
        program = *resolved;
    } else {
        DWORD code = GetLastError();
        return Failed(code, code == ERROR_ACCESS_DENIED ? "program \"" + name + "\" refused: not in the install folder"
                                                        : "program \"" + name + "\" not found in the install folder");
    }

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The child's argv[0] is the resolved path, not the name given. The pointers borrow from
    // program and argv, which outlive the spawn.
    args.push_back(const_cast<char*>(program.c_str()));
    for (size_t i = 1; i < argv.size(); ++i)
        args.push_back(const_cast<char*>(argv[i].c_str()));
    args.push_back(nullptr);

    UniqueFd errorLog;
    if (!options.errorLog.empty()) {
        std::string why;
        // Opened for appending and created 0600, so several runs share one log.
        errorLog = OpenFile(options.errorLog, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600, &why);
        if (!errorLog)
            return Failed(os_detail::Win32ErrorFromErrno(errno),
                          "cannot open the log of " + program.string() + ": " + why);
    }
    SpawnSetup setup;
    int rc = Prepare(setup, options, errorLog.get());
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc) below.
    if (rc == 0) rc = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, args.data(), environ);
    if (rc != 0)
        return Failed(os_detail::Win32ErrorFromErrno(rc), "cannot start " + program.string() + ": " + std::strerror(rc));

    ProcessResult result;
    result.started = true;
    result.pid = pid;
    // wait takes precedence over detach. With neither, the caller must reap the pid (WaitProcess),
    // or the ended child stays a zombie.
    if (options.wait) {
        if (!WaitProcess(pid, INFINITE, &result.exitCode)) result.error = "cannot wait for " + program.string();
    } else if (options.detach) {
        // The thread only reaps the child so that it leaves no zombie; its exit code is dropped.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return result;
}

namespace {

// 1: ended (exit code stored), 0: still running, -1: not our child.
int Reap(int pid, int* exitCode, int flags)
{
    // Retries waitpid when a signal interrupts it. With WNOHANG, a 0 result means the child is
    // still running.
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, flags);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (r == 0) return 0;
    if (exitCode) *exitCode = ExitCodeOf(status);
    return 1;
}

// Sleeps until the child ends or ms pass. A pidfd makes this a single poll;
// kernels without one fall back to short sleeps.
void AwaitExit(int pid, int ms)
{
    // A pidfd becomes readable when the process ends, so a single poll covers the whole wait.
    int fd = OpenProcessExitDescriptor(pid);
    if (fd >= 0) {
        pollfd p {fd, POLLIN, 0};
        while (::poll(&p, 1, ms) < 0 && errno == EINTR) {
        }
        ::close(fd);
        return;
    }
    ::usleep(static_cast<useconds_t>(std::min(ms, 5) * 1000));
}

}  // namespace

int OpenProcessExitDescriptor(int pid)
{
    // Calls the raw system call; it gives -1 on a kernel that lacks it, and also for a pid of 0 or
    // below.
    return pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
}

bool WaitProcess(int pid, DWORD timeoutMs, int* exitCode)
{
    if (pid <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // INFINITE blocks inside waitpid instead of polling.
    if (timeoutMs == INFINITE) {
        if (Reap(pid, exitCode, 0) == 1) return true;
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    struct timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int state = Reap(pid, exitCode, WNOHANG);
        if (state == 1) return true;
        if (state < 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds since start: from 1.900 s to 2.100 s gives 1000 + (100000000 − 900000000) /
        // 1000000 = 200.
        long long elapsed = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= static_cast<long long>(timeoutMs)) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        // The cap keeps the remaining time within an int for poll.
        AwaitExit(pid, static_cast<int>(std::min<long long>(timeoutMs - elapsed, 1 << 30)));
    }
}

// Splits a single command string into argv. The first word follows simpler rules than the
// arguments that come after it.
std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    size_t i = 0, n = line.size();
    auto isBlank = [&](size_t k) { return line[k] == ' ' || line[k] == '\t'; };
    while (i < n && isBlank(i))
        ++i;
    if (i == n) return args;

    // The program name: quotes group and vanish, backslashes are plain.
    std::string program;
    bool quoted = false;
    // For the line "my prog" -v, the name is my prog, and -v is left for the argument loop.
    for (; i < n && (quoted || !isBlank(i)); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else
            program += line[i];
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < n && isBlank(i))
            ++i;
        if (i == n) break;
        std::string arg;
        quoted = false;
        while (i < n && (quoted || !isBlank(i))) {
            char c = line[i];
            if (c == '\\') {
                size_t j = i;
                while (j < n && line[j] == '\\')
                    ++j;
                size_t count = j - i;
                // Before a quote, 2n backslashes give n backslashes and the quote keeps its
                // meaning; 2n+1 give n and a literal quote. For example, a\\\"b becomes a\"b.
                if (j < n && line[j] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++j;
                    }
                } else {
                    // Backslashes that are not followed by a quote stay as they are.
                    arg.append(count, '\\');
                }
                i = j;
            } else if (c == '"') {
                // Inside quotes, a doubled quote gives one literal quote and the quoted span goes
                // on.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Accepts only an absolute path to a regular file with at least one execute bit, checked through
// links with fs::status. An empty path is refused with an empty reason. On success the argv holds
// just the path.
std::optional<std::vector<std::string>> StoredProgramArgv(const std::string& path, std::string* why)
{
    auto refuse = [why](std::string reason) -> std::optional<std::vector<std::string>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (path.empty()) return refuse({});
    const fs::path program(path);
    if (!program.is_absolute()) return refuse("\"" + path + "\" is not an absolute path");
    std::error_code error;
    const fs::file_status status = fs::status(program, error);
    if (error || !fs::is_regular_file(status)) return refuse("\"" + path + "\" is not a file");
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if ((status.permissions() & exec) == fs::perms::none) return refuse("\"" + path + "\" is not a program");
    return std::vector<std::string>{path};
}
