/*
 * Helpers and the fixture for tests of the X11 backend on a private X server. ScreenRectOf and
 * WriteXScreenPng read the X screen through any connection. SetUp starts the server, points
 * DISPLAY at it, starts the backend and then opens the test's own connection; TearDown undoes
 * these in reverse order. Settle pumps the backend, the X server and the thread's queue until they
 * settle.
 */
#include "platform/display/testing/x11_test.h"

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/testing/win_testing.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Last: Xlib's macros would clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display_tests {

RECT ScreenRectOf(Display* x, unsigned long window)
{
    XWindowAttributes a{};
    int left = 0, top = 0;
    Window child = 0;
    // A null or vanished window yields an empty RECT before any translation is tried.
    if (!window || !XGetWindowAttributes(x, window, &a)) return RECT{};
    // The window's origin in root coordinates: a window at 10,20 of size 100x50 gives
    // {10,20,110,70}.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return RECT{left, top, left + a.width, top + a.height};
}

bool WriteXScreenPng(Display* display, const std::string& path)
{
    const int width = DisplayWidth(display, DefaultScreen(display)),
              height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    if (!bitmap) return false;
    const bool written = WriteBitmapPng(bitmap, path);
    DeleteObject(bitmap);
    return written;
}

void X11Test::SetUp()
{
    std::string why;
    // GTEST_SKIP returns from SetUp, so nothing below runs without a server.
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
    // GTEST_SKIP returns from the function it sits in, so the lambda keeps that return void and
    // this method can still return false.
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
