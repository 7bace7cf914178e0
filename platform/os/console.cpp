#include "platform/os/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The controlling terminal, opened for one use; -1 when there is none.
int OpenTerminal()
{
    return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

} // namespace

bool ConsoleInputAvailable()
{
    const int fd = OpenTerminal();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int ReadConsoleKey()
{
    const int fd = OpenTerminal();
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
