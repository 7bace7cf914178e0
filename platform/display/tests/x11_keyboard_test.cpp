// The keyboard on a real X server (a private Xvfb), without and with a
// window manager (openbox): a key whose release another client took (as a
// window manager's Alt+Tab takes Alt's) is up for the program once its window
// has the keyboard back, and the next key is a plain one; a program in the
// background leaves the keyboard with the program a person works in until a
// person's click reaches it; a menu opened from the tray while another
// program has the keyboard is worked by the keys.

#include "platform/display/display_testing.h"
#include "platform/display/testing/x11_test.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace x11_keyboard_tests {
namespace {

using display_tests::PumpUntil;

enum class Manager { Without, Openbox };

constexpr UINT kTrayMessage = WM_APP + 9;
constexpr UINT kRestore = 21, kExit = 22;
constexpr UINT_PTR kGiveUpTimer = 7;

struct KeyboardSaw {
    std::vector<std::pair<UINT, WPARAM>> keys; // key and character messages
    std::function<void()> atIdle;              // run once, the first time a menu waits
    UINT chosen = 0;                           // from the tray menu
    bool menuEnded = false;
    bool clicked = false; // a click's release arrived
};
KeyboardSaw saw;

// The tray menu, as a program opens it on the icon's right click.
void OpenTrayMenu(HWND hwnd)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kRestore, "&Restore");
    AppendMenu(menu, MF_STRING, kExit, "E&xit");
    POINT at{};
    GetCursorPos(&at);
    // Keys that never come leave the menu open: it is closed after a while,
    // as a person gives up.
    SetTimer(hwnd, kGiveUpTimer, 5000, nullptr);
    saw.chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
    KillTimer(hwnd, kGiveUpTimer);
    DestroyMenu(menu);
    saw.menuEnded = true;
}

LRESULT KeyboardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
        saw.keys.emplace_back(msg, wParam);
        break;
    case WM_LBUTTONUP:
        saw.clicked = true;
        break;
    case WM_ENTERIDLE:
        if (saw.atIdle) std::exchange(saw.atIdle, nullptr)();
        return 0;
    case WM_TIMER:
        if (wParam == kGiveUpTimer) PostMessage(hwnd, WM_CANCELMODE, 0, 0);
        return 0;
    case kTrayMessage:
        if (lParam == WM_RBUTTONUP) OpenTrayMenu(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class X11Keyboard : public display_tests::X11Test, public ::testing::WithParamInterface<Manager> {
  protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() == Manager::Openbox && !StartWindowManager()) return;
        saw = KeyboardSaw{};
        WNDCLASS wc{};
        wc.lpfnWndProc = KeyboardProc;
        wc.lpszClassName = "ZarnX11Keyboard";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override
    {
        if (other_) XDestroyWindow(x_, other_);
        X11Test::TearDown();
    }
    HWND Open(DWORD style)
    {
        HWND hwnd = CreateWindowEx(0, "ZarnX11Keyboard", "Keys", style, 40, 30, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        if (style & WS_VISIBLE) UpdateWindow(hwnd);
        display_testing::Sync(); // its X window made
        return hwnd;
    }
    // What the X server and the window manager had to say handled.
    bool CaughtUp()
    {
        XSync(x_, False);
        if (GetParam() == Manager::Openbox && !display_tests::WindowManagerCaughtUp(server_.Name()))
            return false;
        Settle();
        return true;
    }
    bool FocusOn(Window w)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        return focus == w;
    }
    bool Viewable(Window w)
    {
        XWindowAttributes a{};
        return w && XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    }
    // Another program's window on the screen, with the X focus.
    Window AnotherProgramWithTheKeyboard()
    {
        other_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 380, 260, 200, 150, 0, 0, 0);
        XMapWindow(x_, other_);
        XSync(x_, False);
        EXPECT_TRUE(PumpUntil([&] { return Viewable(other_); }));
        EXPECT_TRUE(CaughtUp()); // a window manager focuses it as it takes it in
        XSetInputFocus(x_, other_, RevertToParent, CurrentTime);
        XSync(x_, False);
        return other_;
    }
    bool Saw(UINT message, WPARAM key) const
    {
        return std::find(saw.keys.begin(), saw.keys.end(), std::pair{message, key}) != saw.keys.end();
    }

    Window other_ = 0;
};

// A window manager's Alt+Tab grabs the keyboard and takes the release of
// Alt; played here by another client that grabs the keyboard meanwhile. Alt
// is up for the program once its window has the keyboard back, and the next
// key is a plain one.
TEST_P(X11Keyboard, AKeyReleasedWhileAnotherClientHadTheKeyboardIsUpForTheProgram)
{
    HWND frame = Open(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const Window ours = display_testing::XWindowOf(frame);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); }));
    ASSERT_TRUE(CaughtUp());
    XSetInputFocus(x_, ours, RevertToParent, CurrentTime);
    ASSERT_TRUE(CaughtUp());
    ASSERT_EQ(GetFocus(), frame);
    const KeyCode alt = XKeysymToKeycode(x_, XK_Alt_L), b = XKeysymToKeycode(x_, XK_b);
    XTestFakeKeyEvent(x_, alt, True, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([&] { return Saw(WM_SYSKEYDOWN, VK_MENU); })) << "Alt did not arrive";
    ASSERT_EQ(XGrabKeyboard(x_, DefaultRootWindow(x_), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XTestFakeKeyEvent(x_, alt, False, 0);
    XUngrabKeyboard(x_, CurrentTime);
    XSync(x_, False);
    Settle();
    EXPECT_FALSE(GetAsyncKeyState(VK_MENU) & 0x8000) << "Alt is still down when the keyboard is back";
    saw.keys.clear();
    XTestFakeKeyEvent(x_, b, True, 0);
    XTestFakeKeyEvent(x_, b, False, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([&] { return Saw(WM_KEYDOWN, 'B') || Saw(WM_SYSKEYDOWN, 'B'); }))
        << "B did not arrive";
    Settle();
    EXPECT_EQ(saw.keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'B'}, {WM_CHAR, 'b'}}));
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
}

// A program started in the background (a server a client's activation
// started) shows a window, active among its own: the keyboard stays with
// the program a person works in, and a window manager is asked not to focus
// it. A person's click on it gives it the keyboard.
TEST_P(X11Keyboard, AProgramInTheBackgroundLeavesTheKeyboardUntilAPersonClicksIt)
{
    const Window other = AnotherProgramWithTheKeyboard();
    StartInBackground();
    HWND frame = Open(WS_POPUP | WS_BORDER | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), frame);
    const Window ours = display_testing::XWindowOf(frame);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); })) << "the window did not show";
    ASSERT_TRUE(CaughtUp());
    EXPECT_TRUE(FocusOn(other)) << "the program in the background took the keyboard";
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x_, ours, XInternAtom(x_, "_NET_WM_USER_TIME", False), 0, 1, False, XA_CARDINAL, &type,
                       &format, &count, &after, &data);
    EXPECT_TRUE(data && count == 1 && *reinterpret_cast<long*>(data) == 0) << "no user time of 0";
    if (data) XFree(data);

    RECT place{};
    GetWindowRect(frame, &place);
    XTestFakeMotionEvent(x_, 0, place.left + 150, place.top + 100, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XSync(x_, False);
    EXPECT_TRUE(PumpUntil([&] { return saw.clicked && FocusOn(ours); }))
        << "a click did not give it the keyboard";
    EXPECT_TRUE(MayTakeForeground());
}

// A program whose window is hidden (in the tray) opens its tray menu while
// another program has the keyboard: Down and Return choose its first item.
TEST_P(X11Keyboard, AMenuOpenedFromTheTrayIsWorkedByTheKeys)
{
    const Window other = AnotherProgramWithTheKeyboard();
    HWND owner = Open(WS_OVERLAPPEDWINDOW);
    NOTIFYICONDATA icon{};
    icon.hWnd = owner;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kTrayMessage;
    icon.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &icon));
    display_testing::Sync();
    const Window tray = display_testing::XWindowOfTrayIcon(owner, 1);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(tray); })) << "no tray icon";
    ASSERT_TRUE(CaughtUp());
    ASSERT_TRUE(FocusOn(other));
    const RECT at = display_tests::ScreenRectOf(x_, tray);
    saw.atIdle = [&] {
        display_testing::Sync();
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(display_tests::WriteXScreenPng(
                x_, std::string(folder) + "/x11_tray_menu" +
                        (GetParam() == Manager::Openbox ? "_openbox" : "") + ".png"));
        }
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Down), True, 0);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Down), False, 0);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), True, 0);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), False, 0);
        XSync(x_, False);
    };
    XTestFakeMotionEvent(x_, 0, at.left + 5, at.top + 5, 0);
    XTestFakeButtonEvent(x_, 3, True, 0);
    XTestFakeButtonEvent(x_, 3, False, 0);
    XSync(x_, False);
    ASSERT_TRUE(PumpUntil([] { return saw.menuEnded; })) << "no tray menu";
    EXPECT_EQ(saw.chosen, kRestore) << "the keys did not reach the menu";
    Shell_NotifyIcon(NIM_DELETE, &icon);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, X11Keyboard, ::testing::Values(Manager::Without, Manager::Openbox),
                         [](const auto& info) {
                             return info.param == Manager::Openbox ? std::string("UnderOpenbox")
                                                                   : std::string("WithoutOne");
                         });

} // namespace
} // namespace x11_keyboard_tests
