#include "platform/display/testing/window_manager.h"

#include "platform/display/testing/private_x_server.h"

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

// Waits until a window manager manages windows on `display`: probe windows
// asked to show are taken into its frames. It owns the screen's selection a
// little before it takes the windows that ask to show, and a probe that asked
// in between may be shown by the X server alone (so only a probe in a frame
// counts) or forgotten (so a probe asks again). The second probe asks only once
// the first is in a frame: the window manager then answers requests as they
// come, not only those it found at its start. False when `started` ends or the
// limit passes first.
bool WaitUntilManaged(const std::string& display, pid_t started)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    const Window root = DefaultRootWindow(x);
    const std::string name = "WM_S" + std::to_string(DefaultScreen(x));
    const Atom selection = XInternAtom(x, name.c_str(), False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int framed = 0;
    while (framed < 2 && std::chrono::steady_clock::now() < deadline && waitpid(started, nullptr, WNOHANG) == 0) {
        if (XGetSelectionOwner(x, selection) == None) {
            pollfd wait{ConnectionNumber(x), POLLIN, 0};
            poll(&wait, 1, 100);
            continue;
        }
        const Window probe = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(x, probe, StructureNotifyMask);
        XMapWindow(x, probe);
        XFlush(x);
        bool inFrame = false, shown = false;
        const auto askedAt = std::chrono::steady_clock::now();
        while (!(inFrame && shown) && std::chrono::steady_clock::now() - askedAt < std::chrono::milliseconds(250)) {
            pollfd wait{ConnectionNumber(x), POLLIN, 0};
            if (!XPending(x)) poll(&wait, 1, 50);
            while (XPending(x)) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.xany.window != probe) continue;
                if (event.type == ReparentNotify) inFrame = event.xreparent.parent != root;
                if (event.type == MapNotify) shown = true;
            }
        }
        framed = inFrame && shown ? framed + 1 : 0;
        XDestroyWindow(x, probe);
        XSync(x, True);
    }
    XCloseDisplay(x);
    return framed == 2;
}

} // namespace

bool WindowManagerCaughtUp(const std::string& display, std::chrono::milliseconds limit)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, probe, PropertyChangeMask);
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{ConnectionNumber(x), POLLIN, 0};
        if (!XPending(x)) poll(&wait, 1, 50);
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            answered = answered || (event.type == PropertyNotify && event.xproperty.atom == extents);
        }
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return answered;
}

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
    if (pid_ > 0) EndChildProcess(pid_, "the window manager");
    if (!home_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
}

} // namespace display_tests
