#pragma once
// A small window manager (openbox) on a private X server, for tests that see
// the programs as a user with a window manager does. It runs in a home of its
// own (never the real one) and is gone with the object. `make deps` installs
// it; where it is missing, Start says so and the test skips.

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

} // namespace display_tests
