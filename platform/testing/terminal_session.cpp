#include "platform/testing/terminal_session.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Exit statuses of the session leader that are reports, not the body's result.
constexpr int kStoppedExit = 250;
constexpr int kFailedExit = 251;

// The session leader, which holds the terminal's foreground group: runs the
// body in a new background group of the session, so that the group is not
// orphaned and the terminal stops it when it reads or changes the terminal.
[[noreturn]] void RunInBackgroundGroup(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);
        ::_exit(body() & 0xFF);
    }
    if (child < 0) ::_exit(kFailedExit);
    ::setpgid(child, child);
    int status = 0;
    while (::waitpid(child, &status, WUNTRACED) < 0)
        if (errno != EINTR) ::_exit(kFailedExit);
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ::_exit(kStoppedExit);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : kFailedExit);
}

// The child: a new session, with the terminal as its controlling terminal and
// standard input unless there is none, standard output into `out`.
[[noreturn]] void RunSession(TerminalPlace place, const char* terminal, int out,
                             const std::function<int()>& body)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::setsid();
    ::dup2(out, STDOUT_FILENO);
    if (place != TerminalPlace::NoTerminal) {
        const int slave = ::open(terminal, O_RDWR);
        if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(kFailedExit);
        ::dup2(slave, STDIN_FILENO);
    } else {
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
    }
    if (place == TerminalPlace::Background) RunInBackgroundGroup(body);
    ::_exit(body() & 0xFF);
}

} // namespace

TerminalRun RunAtTerminal(TerminalPlace place, const std::string& keys, const std::function<int()>& body,
                          std::chrono::milliseconds limit)
{
    TerminalRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char terminal[PATH_MAX] = {};
    int out[2] = {-1, -1};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, terminal, sizeof terminal) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        if (master >= 0) ::close(master);
        return run;
    }
    const pid_t leader = ::fork();
    if (leader == 0) RunSession(place, terminal, out[1], body);
    ::close(out[1]);

    // Keys are typed once the body has written something: the terminal is then its own.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool typed = keys.empty();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            break;
        }
        pollfd ready{out[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (polled < 0 && errno != EINTR) break;
        if (polled > 0) {
            char buffer[512];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
        if (!typed && !run.output.empty())
            typed = ::write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }
    if (run.timedOut) ::kill(leader, SIGKILL);
    int status = 0;
    while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(out[0]);
    ::close(master);
    if (!run.timedOut && WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        run.stopped = code == kStoppedExit;
        if (code != kStoppedExit && code != kFailedExit) run.exitCode = code;
    }
    return run;
}

} // namespace testing_support
