#include "platform/os/console.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The controlling terminal, opened for one use, when this process's group is
// its foreground group; -1 otherwise. A background job that read or set the
// terminal would be stopped by it until the user brought it back.
int OpenForegroundTerminal()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::tcgetpgrp(fd) != ::getpgrp()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Holds back the terminal's stop signals from the calling thread, so that a
// job sent to the background while it waits for its key fails its read (EIO)
// instead of stopping.
class TerminalStopsBlocked {
  public:
    TerminalStopsBlocked()
    {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGTTIN);
        sigaddset(&stops, SIGTTOU);
        ::pthread_sigmask(SIG_BLOCK, &stops, &saved_);
    }
    ~TerminalStopsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    TerminalStopsBlocked(const TerminalStopsBlocked&) = delete;
    TerminalStopsBlocked& operator=(const TerminalStopsBlocked&) = delete;

  private:
    sigset_t saved_;
};

} // namespace

bool ConsoleInputAvailable()
{
    const int fd = OpenForegroundTerminal();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int ReadConsoleKey()
{
    const TerminalStopsBlocked noStops;
    const int fd = OpenForegroundTerminal();
    if (fd < 0) return -1;
    termios saved{};
    const bool isTerminal = ::tcgetattr(fd, &saved) == 0;
    if (isTerminal) {
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    unsigned char key = 0;
    ssize_t got;
    do {
        got = ::read(fd, &key, 1);
    } while (got < 0 && errno == EINTR);
    if (isTerminal) ::tcsetattr(fd, TCSANOW, &saved);
    ::close(fd);
    return got == 1 ? key : -1;
}

void OutputDebugString(const char* text)
{
    const char* flag = std::getenv("ZARN_DEBUG");
    if (flag == nullptr || *flag == '\0' || text == nullptr) return;
    std::fprintf(stderr, "%s\n", text);
}
