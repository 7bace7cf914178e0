#pragma once
// A small window manager (openbox) on a private X server, for tests that see
// the programs as a user with a window manager does. It runs in a home of its
// own (never the real one) and is gone with the object. `make deps` installs
// it; where it is missing, Start says so and the test skips.

#include <chrono>
#include <string>
#include <sys/types.h>

namespace display_tests {

class WindowManager {
  public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    // Starts it on `display` and waits until it manages the screen (owns the
    // screen's WM_S selection). False with the reason when it cannot.
    bool Start(const std::string& display, std::string* why);

  private:
    pid_t pid_ = -1;
    std::string home_;
};

// Waits until the window manager of `display` has handled what reached it
// before the call (the input and requests the X server had taken in by then,
// a caller's own once it has synced its connection): it answers a
// _NET_REQUEST_FRAME_EXTENTS, which comes after them. False when it gave no
// answer within the limit (none runs, or it is stuck).
bool WindowManagerCaughtUp(const std::string& display,
                           std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace display_tests
