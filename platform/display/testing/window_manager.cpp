#include "platform/display/testing/window_manager.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace display_tests {
namespace {

constexpr char kOpenbox[] = "/usr/bin/openbox";

// Waits until a window manager manages windows on `display`: a probe window
// asked to show is shown by it (it owns the screen's selection a little
// before it takes the windows that ask to show, and forgets the ones that
// asked meanwhile, so the probe asks again). False when `started` ends or
// the limit passes first.
bool WaitUntilManaged(const std::string& display, pid_t started)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    const Window root = DefaultRootWindow(x);
    const std::string name = "WM_S" + std::to_string(DefaultScreen(x));
    const Atom selection = XInternAtom(x, name.c_str(), False);
    const Window probe = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, probe, StructureNotifyMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline &&
           waitpid(started, nullptr, WNOHANG) == 0) {
        if (XGetSelectionOwner(x, selection) == None) {
            pollfd wait{ConnectionNumber(x), POLLIN, 0};
            poll(&wait, 1, 100);
            continue;
        }
        XMapWindow(x, probe);
        XFlush(x);
        // Mapped by the window manager (a request of ours only asks it to).
        const auto askedAt = std::chrono::steady_clock::now();
        while (!managed && std::chrono::steady_clock::now() - askedAt < std::chrono::milliseconds(250)) {
            pollfd wait{ConnectionNumber(x), POLLIN, 0};
            if (!XPending(x)) poll(&wait, 1, 50);
            while (XPending(x)) {
                XEvent event;
                XNextEvent(x, &event);
                managed = managed || event.type == MapNotify;
            }
        }
        if (!managed) XUnmapWindow(x, probe);
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return managed;
}

} // namespace

bool WindowManager::Start(const std::string& display, std::string* why)
{
    if (access(kOpenbox, X_OK) != 0) {
        *why = "openbox is not installed (make deps installs it)";
        return false;
    }
    // Its configuration and cache go to a home of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "zarn-openbox-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *why = "no folder for the window manager's home";
        return false;
    }
    home_ = pattern;
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home_.c_str(), 1);
        for (const char* place : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            setenv(place, home_.c_str(), 1);
        if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execl(kOpenbox, "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) {
        *why = "cannot start openbox";
        return false;
    }
    // It takes the screen once it has read its configuration.
    if (!WaitUntilManaged(display, pid_)) {
        *why = "openbox did not take the screen";
        return false;
    }
    return true;
}

WindowManager::~WindowManager()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!home_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
}

} // namespace display_tests
