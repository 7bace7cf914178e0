// The X11 backend against a real X server: a private Xvfb started for the
// test. A window opened through the backend shows its bitmap in an X window,
// a click made with XTest reaches its procedure at the right place, a
// drawing made outside a paint (an owner-drawn button's released look)
// reaches the screen, and a close request from X arrives as WM_CLOSE.

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/display/testing/x11_test.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using display_tests::PumpUntil;

struct Seen {
    std::vector<POINT> clicks; // WM_LBUTTONDOWN, client coordinates
    int closes = 0;
    int buttonClicks = 0; // BN_CLICKED of the owner-drawn button
};
Seen seen;
constexpr COLORREF kHeldDown = RGB(220, 20, 20), kReleased = RGB(20, 200, 60);

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH back = CreateSolidBrush(RGB(30, 90, 200));
        FillRect(dc, &client, back);
        DeleteObject(back);
        RECT mark{10, 10, 60, 40};
        HBRUSH red = CreateSolidBrush(RGB(220, 20, 20));
        FillRect(dc, &mark, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        seen.clicks.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CLOSE:
        ++seen.closes;
        return 0;
    case WM_DRAWITEM: {
        // The button's face: red while it is held down, green otherwise.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HBRUSH face = CreateSolidBrush(item->itemState & ODS_SELECTED ? kHeldDown : kReleased);
        FillRect(item->hDC, &item->rcItem, face);
        DeleteObject(face);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) ++seen.buttonClicks;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class X11BackendTest : public display_tests::X11Test {
  protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seen = Seen{};
        WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "ZarnX11Test";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    HWND OpenShownWindow()
    {
        HWND hwnd = CreateWindowEx(0, "ZarnX11Test", "X11 backend", WS_OVERLAPPEDWINDOW, 40, 30, 240, 160,
                                   nullptr, nullptr, nullptr, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        display_testing::Sync();
        return hwnd;
    }
};

TEST_F(X11BackendTest, ShowsTheBitmapAndFeedsAClickBack)
{
    HWND hwnd = OpenShownWindow();
    Window xw = display_testing::XWindowOf(hwnd);
    ASSERT_NE(xw, 0u);

    // The X window sits where the window is and shows exactly its bitmap.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x_, xw, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.width, 240);
    EXPECT_EQ(attributes.height, 160);
    BitmapPixels picture = WindowPicture(hwnd);
    XImage* image = XGetImage(x_, xw, 0, 0, 240, 160, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int differing = 0;
    for (LONG y = 0; y < picture.height; ++y)
        for (LONG x = 0; x < picture.width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != picture.At(x, y)) ++differing;
    XDestroyImage(image);
    EXPECT_EQ(differing, 0);

    // A click on the X screen arrives at the procedure in client coordinates.
    POINT target{25, 20};
    POINT screen = target;
    ClientToScreen(hwnd, &screen);
    XTestFakeMotionEvent(x_, 0, screen.x, screen.y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([] { return !seen.clicks.empty(); }));
    EXPECT_EQ(seen.clicks[0].x, target.x);
    EXPECT_EQ(seen.clicks[0].y, target.y);
    DestroyWindow(hwnd);
    display_testing::Sync();
    EXPECT_EQ(display_testing::XWindowOf(hwnd), 0u);
}

TEST_F(X11BackendTest, FollowsMovesBothWaysAndCloseRequests)
{
    HWND hwnd = OpenShownWindow();
    Window xw = display_testing::XWindowOf(hwnd);
    ASSERT_NE(xw, 0u);

    // Moved by the program: the X window follows.
    MoveWindow(hwnd, 100, 80, 200, 120, TRUE);
    display_testing::Sync();
    XWindowAttributes a;
    XGetWindowAttributes(x_, xw, &a);
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(x_, xw, DefaultRootWindow(x_), 0, 0, &rx, &ry, &child);
    EXPECT_EQ(rx, 100);
    EXPECT_EQ(ry, 80);
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(a.height, 120);

    // Moved in X: the window follows.
    XMoveResizeWindow(x_, xw, 150, 60, 220, 140);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r.left == 150 && r.top == 60 && r.right == 370 && r.bottom == 200;
    }));

    // Closed in X: WM_CLOSE.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = xw;
    close.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    XSendEvent(x_, xw, False, NoEventMask, &close);
    XFlush(x_);
    EXPECT_TRUE(PumpUntil([] { return seen.closes == 1; }));
}

// A button draws the change of its state at once, outside a paint (as on
// Windows, where such a drawing goes straight to the screen): the screen
// shows it, though nothing repaints the window afterwards.
TEST_F(X11BackendTest, ADrawingOutsideAPaintReachesTheScreen)
{
    RegisterStandardControls();
    HWND hwnd = OpenShownWindow();
    HWND button = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 80, 30, hwnd,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    UpdateWindow(hwnd);
    display_testing::Sync();
    Window xw = display_testing::XWindowOf(hwnd);
    ASSERT_NE(xw, 0u);
    POINT middle{40, 15};
    ClientToScreen(button, &middle);
    auto shownAtMiddle = [&] {
        POINT inWindow = middle;
        RECT window{};
        GetWindowRect(hwnd, &window);
        XImage* image =
            XGetImage(x_, xw, inWindow.x - window.left, inWindow.y - window.top, 1, 1, AllPlanes, ZPixmap);
        if (!image) return CLR_INVALID;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    };
    ASSERT_EQ(shownAtMiddle(), kReleased);

    XTestFakeMotionEvent(x_, 0, middle.x, middle.y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([&] { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }));
    // Another part of the window repaints while the button is held down.
    RECT corner{200, 0, 240, 20};
    InvalidateRect(hwnd, &corner, TRUE);
    UpdateWindow(hwnd);
    display_testing::Sync();
    ASSERT_EQ(shownAtMiddle(), kHeldDown);

    XTestFakeButtonEvent(x_, 1, False, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([] { return seen.buttonClicks == 1; }));
    display_testing::Sync();
    EXPECT_EQ(shownAtMiddle(), kReleased) << "the screen still shows the button held down";
    DestroyWindow(hwnd); // and the button with it, which frees its state
}

TEST(DisplayChoice, HeadlessWithoutDisplay)
{
    unsetenv("DISPLAY");
    EXPECT_EQ(StartDisplay(), DisplayKind::Headless);
    EXPECT_EQ(CurrentDisplay(), DisplayKind::Headless);
}

} // namespace
