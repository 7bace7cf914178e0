#pragma once
// A test on a real X server: a private Xvfb, the X11 backend started on it,
// and a connection of the test's own (for XTest input and for looking at the
// windows). Skipped where Xvfb is not installed; everything is stopped and
// the window system reset afterwards. A test may add a window manager.

#include "platform/base/geometry.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/display/testing/window_manager.h"

#include <gtest/gtest.h>

#include <string>

struct _XDisplay; // Xlib's Display, without Xlib's macros in this header

namespace display_tests {

// Where an X window is on the X screen (its place in the root window and its
// size); empty when it is gone.
RECT ScreenRectOf(_XDisplay* x, unsigned long window);

// Writes the whole X screen as the display shows it to a PNG file, for a
// person to look at: false when it cannot.
bool WriteXScreenPng(_XDisplay* x, const std::string& path);

class X11Test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts a window manager on the private server; false, with the test
    // skipped and the reason given, where none can run.
    bool StartWindowManager();
    // Everything the backend and the X server had to say handled: the
    // backend's work and the X server's notices, and the messages they left
    // this thread, a few rounds over (one's handling may cause the next).
    void Settle();

    PrivateXServer server_;
    WindowManager windowManager_;
    _XDisplay* x_ = nullptr;
};

} // namespace display_tests
