#include "platform/display/testing/x11_test.h"

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/win/testing/win_testing.h"

#include <cstdlib>

// Last: Xlib's macros would clash with gtest's names.
#include <X11/Xlib.h>

namespace display_tests {

RECT ScreenRectOf(Display* x, unsigned long window)
{
    XWindowAttributes a{};
    int left = 0, top = 0;
    Window child = 0;
    if (!window || !XGetWindowAttributes(x, window, &a)) return RECT{};
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return RECT{left, top, left + a.width, top + a.height};
}

void X11Test::SetUp()
{
    std::string why;
    if (!server_.Start(&why)) GTEST_SKIP() << "X11 backend not tested: " << why;
    setenv("DISPLAY", server_.Name().c_str(), 1);
    std::string error;
    ASSERT_EQ(StartDisplay(&error), DisplayKind::X11) << error;
    x_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(x_, nullptr);
}

bool X11Test::StartWindowManager()
{
    std::string why;
    if (windowManager_.Start(server_.Name(), &why)) return true;
    [&] { GTEST_SKIP() << "not tested under a window manager: " << why; }();
    return false;
}

void X11Test::Settle()
{
    for (int round = 0; round < 3; ++round) {
        display_testing::Sync();
        XSync(x_, False);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
}

void X11Test::TearDown()
{
    StopDisplay();
    if (x_) XCloseDisplay(x_);
    x_ = nullptr;
    unsetenv("DISPLAY");
    win_testing::ResetWindowSystem();
}

} // namespace display_tests
