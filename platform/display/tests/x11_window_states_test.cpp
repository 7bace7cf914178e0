// The program's windows on a real X server (a private Xvfb), without and with
// a window manager (openbox): the X stacking order follows the program's (a
// menu above its window, owned windows above their owner, also after the
// owner came forward), a minimized window is iconified and comes back by the
// program and by the window manager, a window activated before it shows has
// the keyboard once it does (a captionless dialog too, a modal one whose
// owner is given the X focus, and a box shown as the window that had the
// keyboard goes, and a main window shown after a box that ended before it
// showed), a window that leaves as another is activated leaves the keyboard
// with that one, the keyboard coming back at once from another program
// activates the program again, and the program's own quick moves and sizes
// are never taken back. A modal dialog is modal to the group of windows its
// owner leads, which a click brings it forward from with a beep; a dialog opened
// from a dialog gives that one the keyboard back (also when its end begins
// in the middle of the backend's round that shows it), and one of the main window
// the editor that had it; without a window manager the focus goes back to
// another program's window after a box came and went; the window manager is
// told a window's size limits, again as they change; and a window manager's
// maximize leaves a window that cannot be maximized at its size while one
// that can follows it.

#include "platform/base/wide.h"
#include "platform/display/display_testing.h"
#include "platform/display/testing/x11_test.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/patience.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using display_tests::PumpUntil;

enum class Manager { Without, Openbox };

struct StatesSaw {
    std::vector<WPARAM> keys;     // WM_KEYDOWN of the key window
    std::function<void()> atIdle; // run once, the first time a menu waits
    // The tracking sizes a window answers WM_GETMINMAXINFO with; none: the default's.
    std::optional<std::pair<SIZE, SIZE>> trackSizes;
};
StatesSaw statesSaw;

LRESULT StatesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ENTERIDLE:
        if (statesSaw.atIdle) std::exchange(statesSaw.atIdle, nullptr)();
        return 0;
    case WM_KEYDOWN:
        statesSaw.keys.push_back(wParam);
        return 0;
    case WM_GETMINMAXINFO:
        if (statesSaw.trackSizes) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = POINT{statesSaw.trackSizes->first.cx, statesSaw.trackSizes->first.cy};
            info->ptMaxTrackSize = POINT{statesSaw.trackSizes->second.cx, statesSaw.trackSizes->second.cy};
            return 0;
        }
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

using testing_support::kPromptly;

constexpr char kStatesClass[] = "ZarnX11States";

class X11WindowStates : public display_tests::X11Test, public ::testing::WithParamInterface<Manager> {
  protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() == Manager::Openbox && !StartWindowManager()) return;
        statesSaw = StatesSaw{};
        WNDCLASS wc{};
        wc.lpfnWndProc = StatesProc;
        wc.lpszClassName = kStatesClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    bool WithManager() const { return GetParam() == Manager::Openbox; }

    HWND Open(DWORD style, RECT r, HWND owner = nullptr, DWORD exStyle = 0, const char* title = "Window")
    {
        HWND hwnd = CreateWindowEx(exStyle, kStatesClass, title, style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, owner, nullptr, nullptr, nullptr);
        if (style & WS_VISIBLE) UpdateWindow(hwnd);
        return hwnd;
    }
    // The root's child that holds a window of ours: its window manager's
    // frame, or itself without one.
    Window OnRoot(HWND hwnd)
    {
        Window w = display_testing::XWindowOf(hwnd);
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!w || !XQueryTree(x_, w, &root, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            if (parent == root) return w;
            w = parent;
        }
    }
    // Whether `upper` lies above `lower` on the X screen.
    bool StandsAbove(HWND upper, HWND lower)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return false;
        std::vector<Window> bottomUp(children, children + count);
        if (children) XFree(children);
        auto at = [&](HWND h) {
            return std::find(bottomUp.begin(), bottomUp.end(), OnRoot(h)) - bottomUp.begin();
        };
        const auto u = at(upper), l = at(lower);
        return u < std::ssize(bottomUp) && l < std::ssize(bottomUp) && u > l;
    }
    bool Viewable(HWND hwnd)
    {
        XWindowAttributes a{};
        const Window w = display_testing::XWindowOf(hwnd);
        return w && XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    }
    RECT XRect(HWND hwnd) { return display_tests::ScreenRectOf(x_, display_testing::XWindowOf(hwnd)); }
    long WmState(HWND hwnd)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long state = -1;
        if (XGetWindowProperty(x_, display_testing::XWindowOf(hwnd), XInternAtom(x_, "WM_STATE", False), 0, 2,
                               False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data && count >= 1 && format == 32)
            state = reinterpret_cast<long*>(data)[0];
        if (data) XFree(data);
        return state;
    }
    // A plain window of another X client on this display, once it shows;
    // 0 when it does not.
    Window MapAnotherProgramsWindow()
    {
        const Window another = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 500, 350, 120, 100, 0, 0, 0);
        XMapWindow(x_, another);
        XSync(x_, False);
        const bool shown = ScreenShows([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(x_, another, &a) && a.map_state == IsViewable;
        });
        return shown ? another : 0;
    }
    // Waits, handling this thread's messages, until the X screen shows what `done` asks.
    bool ScreenShows(const std::function<bool()>& done,
                     std::chrono::milliseconds patience = testing_support::kPatience)
    {
        return PumpUntil(
            [&] {
                XSync(x_, False);
                return done();
            },
            patience);
    }
    // A message to the root window as a task bar or pager sends it about one of our windows.
    void AskTheWindowManager(HWND hwnd, const char* message, long l0, long l1 = 0)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = display_testing::XWindowOf(hwnd);
        e.xclient.message_type = XInternAtom(x_, message, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = l0;
        e.xclient.data.l[1] = l1;
        XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(x_);
    }
    // Waits until the window shows with the X focus, which takes the keys typed.
    bool GetsTheKeyboard(HWND hwnd, std::chrono::milliseconds patience = testing_support::kPatience)
    {
        return ScreenShows(
            [&] {
                Window focus = 0;
                int revert = 0;
                XGetInputFocus(x_, &focus, &revert);
                return Viewable(hwnd) && focus == display_testing::XWindowOf(hwnd);
            },
            patience);
    }
    // Lets the held backend go and does `meanwhile` while the backend's round
    // that takes `hwnd` in runs: once the round has made its X window, which
    // the X server does not hear of yet, the round waits for the server,
    // grabbed by the test meanwhile. As when the backend's thread is put aside
    // in the middle of a round on a busy machine. False when the round did not
    // come to the window.
    bool MidRound(HWND hwnd, const std::function<void()>& meanwhile)
    {
        XGrabServer(x_);
        XSync(x_, False);
        display_testing::HoldBackend(false);
        const bool reached =
            testing_support::Eventually([&] { return display_testing::XWindowOf(hwnd) != 0; }, kPromptly);
        if (reached) meanwhile();
        XUngrabServer(x_);
        XFlush(x_);
        return reached;
    }
    // Runs the real open or save dialog of `owner` (GetOpenFileName or
    // GetSaveFileName), which what the test queued with ActInDialog answers
    // as a person would; whether a file was chosen.
    static bool AskForAFile(HWND owner, const char* name, DWORD flags, BOOL (*ask)(OPENFILENAME*))
    {
        win_dialogs::RealDialogPresenter person;
        win_script::SetDialogPresenter(&person);
        char file[260] = {};
        std::snprintf(file, sizeof file, "%s", name);
        OPENFILENAME ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.Flags = flags;
        const bool chosen = ask(&ofn) != FALSE;
        win_script::SetDialogPresenter(nullptr);
        win_script::Reset();
        return chosen;
    }
    void ClickAt(POINT p)
    {
        XTestFakeMotionEvent(x_, 0, p.x, p.y, 0);
        XTestFakeButtonEvent(x_, 1, True, 0);
        XTestFakeButtonEvent(x_, 1, False, 0);
        XFlush(x_);
    }
};

constexpr DWORD kStatesFrame = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kStatesTool = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

TEST_P(X11WindowStates, MenusAndOwnedWindowsStayAboveTheirOwnerOnTheScreen)
{
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "&Open...");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(mixer, bar);
    HWND editor = Open(kStatesTool, {300, 60, 500, 260}, mixer, WS_EX_TOOLWINDOW, "Editor");
    HWND list = Open(WS_POPUP | WS_BORDER | WS_VISIBLE, {40, 200, 140, 300}, mixer, 0, "List");
    HWND other = Open(kStatesFrame, {60, 40, 460, 340}, nullptr, 0, "Other");
    ASSERT_TRUE(ScreenShows([&] { return StandsAbove(other, mixer) && Viewable(list) && Viewable(editor); }));

    // The first click on the menu's title, while another window is in front:
    // the window comes forward and its menu opens above it.
    RECT title{};
    ASSERT_TRUE(GetMenuItemRect(mixer, bar, 0, &title));
    bool menuAbove = false;
    statesSaw.atIdle = [&] {
        RECT item{};
        GetMenuItemRect(nullptr, file, 0, &item);
        HWND popup = WindowFromPoint(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        const auto deadline = std::chrono::steady_clock::now() + kPromptly;
        do {
            display_testing::Sync();
            XSync(x_, False);
            menuAbove = popup != mixer && StandsAbove(popup, mixer) && StandsAbove(mixer, other);
        } while (!menuAbove && std::chrono::steady_clock::now() < deadline);
        // The popup closed, then the menu bar left.
        win_input::PressAndReleaseKey(VK_ESCAPE);
        win_input::PressAndReleaseKey(VK_ESCAPE);
    };
    ClickAt(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
    ASSERT_TRUE(PumpUntil([] { return !statesSaw.atIdle; })) << "the menu never opened";
    EXPECT_TRUE(menuAbove) << "the menu opened behind its window";
    EXPECT_TRUE(ScreenShows(
        [&] { return StandsAbove(editor, mixer) && StandsAbove(list, mixer) && StandsAbove(mixer, other); }));

    // A window brought forward brings what it owns along.
    SetActiveWindow(other);
    ASSERT_TRUE(ScreenShows([&] { return StandsAbove(other, mixer); }));
    SetActiveWindow(mixer);
    EXPECT_TRUE(ScreenShows([&] {
        return StandsAbove(editor, mixer) && StandsAbove(list, mixer) && StandsAbove(mixer, other);
    })) << "owned windows left behind their owner";

    // Closing an editor gives the owner back; its list stays above it.
    SetActiveWindow(editor);
    ASSERT_TRUE(ScreenShows([&] { return StandsAbove(editor, mixer); }));
    DestroyWindow(editor);
    EXPECT_EQ(GetActiveWindow(), mixer);
    EXPECT_TRUE(ScreenShows([&] { return StandsAbove(list, mixer) && StandsAbove(mixer, other); }))
        << "the owner covered its list";
}

TEST_P(X11WindowStates, AMinimizedWindowIsIconifiedAndComesBack)
{
    const RECT place{40, 30, 340, 230};
    HWND mixer = Open(kStatesFrame, place, nullptr, 0, "Mixer");
    HWND list = Open(kStatesTool, {360, 30, 460, 230}, mixer, WS_EX_TOOLWINDOW, "Effects");
    ASSERT_TRUE(ScreenShows([&] { return Viewable(mixer) && Viewable(list); }));
    const RECT shown = XRect(mixer);

    auto minimize = [&] {
        ShowWindow(mixer, SW_MINIMIZE);
        ASSERT_TRUE(ScreenShows([&] {
            return !Viewable(mixer) && !Viewable(list) && (!WithManager() || WmState(mixer) == IconicState);
        })) << "still on the screen";
        // Not parked off the screen as a small caption.
        const RECT x = XRect(mixer);
        EXPECT_EQ(x.right - x.left, shown.right - shown.left);
        EXPECT_EQ(x.bottom - x.top, shown.bottom - shown.top);
    };
    auto isBack = [&] {
        RECT r{};
        GetWindowRect(mixer, &r);
        const RECT x = XRect(mixer);
        return !IsIconic(mixer) && IsWindowVisible(list) && Viewable(mixer) && Viewable(list) &&
               EqualRect(&r, &place) && EqualRect(&x, &shown);
    };

    // By the program (its tray, a second start).
    minimize();
    ShowWindow(mixer, SW_RESTORE);
    EXPECT_TRUE(ScreenShows(isBack)) << "the program's restore did not bring it back";
    if (!WithManager()) return;

    // By the window manager, as its window list restores a window.
    minimize();
    AskTheWindowManager(mixer, "_NET_ACTIVE_WINDOW", 2);
    EXPECT_TRUE(ScreenShows(isBack)) << "the window manager's restore did not bring it back";
    EXPECT_EQ(WmState(mixer), NormalState);

    // Minimized by the window manager (its keys, its list): the program follows.
    AskTheWindowManager(mixer, "WM_CHANGE_STATE", IconicState);
    EXPECT_TRUE(ScreenShows([&] { return IsIconic(mixer) && !IsWindowVisible(list) && !Viewable(list); }));
}

TEST_P(X11WindowStates, AWindowActivatedBeforeItShowsHasTheKeyboard)
{
    // As a dialog opened from the tray of a program whose window is hidden:
    // the dialog is activated while it is made, before it shows.
    HWND hiddenPanel = Open(kStatesFrame & ~WS_VISIBLE, {20, 20, 300, 200}, nullptr, 0, "Panel");
    HWND about = Open(kStatesTool & ~WS_VISIBLE, {100, 100, 340, 260}, hiddenPanel, 0, "About");
    HWND button = CreateWindowEx(0, kStatesClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, about, nullptr,
                                 nullptr, nullptr);
    // The pointer away from it, so that only the keyboard focus can carry a key there.
    XTestFakeMotionEvent(x_, 0, 630, 470, 0);
    XFlush(x_);
    SetFocus(button);
    ShowWindow(about, SW_SHOW);
    UpdateWindow(about);
    EXPECT_EQ(GetActiveWindow(), about);
    ASSERT_TRUE(ScreenShows([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        return Viewable(about) && focus == display_testing::XWindowOf(about);
    })) << "the X focus did not come to the window";
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), False, 0);
    XFlush(x_);
    EXPECT_TRUE(PumpUntil([] { return !statesSaw.keys.empty(); }));
    EXPECT_EQ(statesSaw.keys, std::vector<WPARAM>{VK_RETURN});
    EXPECT_EQ(GetActiveWindow(), about);
}

TEST_P(X11WindowStates, AnActivationStaysWithTheWindowTheProgramChose)
{
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HWND dialog = Open(kStatesTool | WS_DLGFRAME, {100, 100, 340, 260}, mixer, 0, "Save Effect Settings");
    // Shown, taken in by the window manager (which may give one of them the
    // focus as it does), and the X focus where the program has its activation.
    ASSERT_TRUE(ScreenShows([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        return Viewable(mixer) && Viewable(dialog) &&
               (!WithManager() || (WmState(mixer) == NormalState && WmState(dialog) == NormalState)) &&
               focus == display_testing::XWindowOf(GetActiveWindow());
    }));
    // Two activations in a row, each shown before the next: the X server's
    // notice of the first does not take the second back.
    SetActiveWindow(mixer);
    display_testing::Sync();
    SetActiveWindow(dialog);
    display_testing::Sync();
    Settle();
    EXPECT_EQ(GetActiveWindow(), dialog);

    // A modal dialog: its owner, disabled, given the X focus (a click on it
    // under a window manager) leaves the activation with the dialog.
    EnableWindow(mixer, FALSE);
    XSetInputFocus(x_, display_testing::XWindowOf(mixer), RevertToParent, CurrentTime);
    XSync(x_, False);
    Settle();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EnableWindow(mixer, TRUE);
}

TEST_P(X11WindowStates, AFileDialogIsActiveTakesTheKeyboardAndLeavesTheOwnedWindowsAbove)
{
    // Saving an editor's settings: the dialog belongs to the main window.
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HWND popup = Open(WS_POPUP | WS_BORDER | WS_VISIBLE, {40, 200, 140, 300}, mixer, 0, "Inserts");
    HWND editor = Open(kStatesTool, {300, 60, 500, 260}, mixer, WS_EX_TOOLWINDOW, "Reverb");
    SetActiveWindow(editor);
    ASSERT_TRUE(
        ScreenShows([&] { return Viewable(editor) && Viewable(popup) && StandsAbove(editor, mixer); }));
    bool active = false, keyboard = false;
    int activeCaption = 0, inactiveCaption = 0;
    win_script::ActInDialog([&](HWND dialog) {
        active = GetActiveWindow() == dialog;
        keyboard = ScreenShows([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x_, &focus, &revert);
            return focus == display_testing::XWindowOf(dialog);
        });
        // The caption as the screen shows it.
        const BitmapPixels picture = WindowPicture(dialog);
        const int row = GetSystemMetrics(SM_CYDLGFRAME) + 3;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p =
                picture.pixels[static_cast<std::size_t>(row * picture.width + x)] & 0xFFFFFF;
            const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            activeCaption += c == GetSysColor(COLOR_ACTIVECAPTION);
            inactiveCaption += c == GetSysColor(COLOR_INACTIVECAPTION);
        }
        // Escape, typed on the X keyboard, cancels it.
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Escape), True, 0);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Escape), False, 0);
        XSync(x_, False);
        display_testing::Sync();
        display_testing::Sync();
    });
    win_script::ActInDialog([](HWND dialog) {
        ADD_FAILURE() << "Escape did not reach the dialog";
        EndDialog(dialog, IDCANCEL);
    });
    EXPECT_FALSE(AskForAFile(mixer, "Hall.FXS", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, GetSaveFileName));
    EXPECT_TRUE(active);
    EXPECT_TRUE(keyboard) << "the X focus did not come to the dialog";
    // Drawn in the active caption's colour (a pixel of the title or icon may match the other).
    EXPECT_GT(activeCaption, 40);
    EXPECT_LT(inactiveCaption, activeCaption / 20);
    // What the main window owns stays above it once the dialog is gone.
    EXPECT_TRUE(ScreenShows([&] { return StandsAbove(editor, mixer) && StandsAbove(popup, mixer); }));
}

INT_PTR PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_P(X11WindowStates, ACaptionlessDialogHasTheKeyboardAndADialogOpenedAfterItStandsAboveIt)
{
    // An About box: a modeless dialog without a caption, owned by the main window.
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    DialogTemplate plain;
    plain.style = WS_POPUP | WS_VISIBLE;
    plain.cx = 200;
    plain.cy = 150;
    HWND about = CreateDialogIndirectParam(nullptr, plain, mixer, PlainDialogProc, 0);
    ASSERT_NE(about, nullptr);
    SetWindowPos(about, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateWindow(about);
    SetActiveWindow(about);
    EXPECT_TRUE(GetsTheKeyboard(about)) << "the X focus did not come to the About box";

    // File > Open while it shows: the dialog opens above it, with the keyboard.
    bool above = false, keyboard = false;
    win_script::ActInDialog([&](HWND dialog) {
        above = ScreenShows([&] { return StandsAbove(dialog, about) && StandsAbove(about, mixer); });
        keyboard = GetsTheKeyboard(dialog);
        EndDialog(dialog, IDCANCEL);
    });
    EXPECT_FALSE(AskForAFile(mixer, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, GetOpenFileName));
    EXPECT_TRUE(above) << "the file dialog opened behind the About box";
    EXPECT_TRUE(keyboard) << "the X focus did not come to the file dialog";
    DestroyWindow(about);
}

TEST_P(X11WindowStates, AMessageBoxKeepsTheKeyboardWhenItsOwnerIsGivenTheFocus)
{
    // The box about a damaged file; the X focus then lands on its owner, as a
    // window manager gives it when another program's window goes.
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    ASSERT_TRUE(ScreenShows([&] { return Viewable(mixer); }));
    win_dialogs::RealDialogPresenter person;
    win_script::SetDialogPresenter(&person);
    bool first = false, back = false, active = false;
    win_script::ActInDialog([&](HWND box) {
        first = GetsTheKeyboard(box);
        XSetInputFocus(x_, display_testing::XWindowOf(mixer), RevertToParent, CurrentTime);
        XSync(x_, False);
        back = GetsTheKeyboard(box);
        active = GetActiveWindow() == box;
        EndDialog(box, IDOK);
    });
    MessageBox(mixer, "The settings could not be loaded.", "Mixer", MB_OK | MB_ICONERROR);
    win_script::SetDialogPresenter(nullptr);
    win_script::Reset();
    EXPECT_TRUE(first) << "the X focus did not come to the message box";
    EXPECT_TRUE(back) << "the X focus stayed with the message box's owner";
    EXPECT_TRUE(active);
}

TEST_P(X11WindowStates, TheProgramsOwnQuickChangesOfPlaceAndSizeStay)
{
    HWND mixer = Open(kStatesFrame, {40, 30, 340, 230}, nullptr, 0, "Mixer");
    ASSERT_TRUE(ScreenShows([&] { return Viewable(mixer); }));
    // Each change shown before the next is made, as a frame fitted in two steps is.
    const RECT steps[] = {{40, 30, 400, 230}, {0, 30, 360, 260}, {0, 30, 420, 242}};
    for (const RECT& r : steps) {
        SetWindowPos(mixer, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        display_testing::Sync();
    }
    const RECT last = steps[std::size(steps) - 1];
    ASSERT_TRUE(ScreenShows([&] {
        const RECT x = XRect(mixer);
        return EqualRect(&x, &last);
    }));
    // Whatever the X server reported meanwhile has been handled: nothing moved back.
    Settle();
    RECT r{};
    GetWindowRect(mixer, &r);
    EXPECT_TRUE(EqualRect(&r, &last))
        << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top;
    const RECT x = XRect(mixer);
    EXPECT_TRUE(EqualRect(&x, &last));
}

TEST_P(X11WindowStates, AModalDialogIsModalToItsOwnersGroupAndAClickOnTheOwnerBringsItForwardWithABeep)
{
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HWND editor = Open(kStatesTool, {430, 20, 630, 200}, mixer, WS_EX_TOOLWINDOW, "Reverb");
    HWND other = Open(kStatesFrame, {300, 250, 630, 470}, nullptr, 0, "Other");
    ASSERT_TRUE(ScreenShows([&] { return Viewable(mixer) && Viewable(editor) && Viewable(other); }));
    Window transientFor = 0, group = 0, editorGroup = 0;
    bool forward = false, beeped = false, enabledMeanwhile = true;
    const auto groupOf = [&](HWND hwnd) -> Window {
        XWMHints* hints = XGetWMHints(x_, display_testing::XWindowOf(hwnd));
        const Window leader = hints && (hints->flags & WindowGroupHint) ? hints->window_group : 0;
        if (hints) XFree(hints);
        return leader;
    };
    win_script::ActInDialog([&](HWND dialog) {
        if (!GetsTheKeyboard(dialog)) ADD_FAILURE() << "the dialog did not get the keyboard";
        XGetTransientForHint(x_, display_testing::XWindowOf(dialog), &transientFor);
        group = groupOf(dialog);
        editorGroup = groupOf(editor);
        enabledMeanwhile = IsWindowEnabled(mixer) || IsWindowEnabled(editor);
        // Another window in front with the keyboard; then a click on the
        // owner's caption, beside the dialog.
        SetActiveWindow(other);
        if (!GetsTheKeyboard(other)) ADD_FAILURE() << "the other window did not get the keyboard";
        RECT around{};
        GetWindowRect(dialog, &around);
        const POINT onOwner{40, 30};
        EXPECT_FALSE(PtInRect(&around, onOwner)) << "the dialog covers the point";
        const std::size_t beeps = win_shell::Beeps().size();
        ClickAt(onOwner);
        beeped = PumpUntil([&] { return win_shell::Beeps().size() > beeps; });
        forward = GetsTheKeyboard(dialog) &&
                  ScreenShows([&] { return StandsAbove(dialog, mixer) && StandsAbove(dialog, other); });
        EndDialog(dialog, IDCANCEL);
    });
    EXPECT_FALSE(AskForAFile(mixer, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, GetOpenFileName));
    // Transient for the whole group its owner leads, which holds the editor.
    EXPECT_EQ(transientFor, DefaultRootWindow(x_)) << "the dialog is not transient for its owner's group";
    EXPECT_EQ(group, display_testing::XWindowOf(mixer));
    EXPECT_EQ(editorGroup, display_testing::XWindowOf(mixer));
    EXPECT_FALSE(enabledMeanwhile) << "the owner or its editor took input while the dialog ran";
    EXPECT_TRUE(beeped) << "the click on the owner did not beep";
    EXPECT_TRUE(forward) << "the click on the owner did not bring the dialog forward with the keyboard";
    EXPECT_TRUE(IsWindowEnabled(mixer) && IsWindowEnabled(editor));
}

TEST_P(X11WindowStates, AWindowThatLeavesAsAnotherIsActivatedLeavesTheKeyboardWithThatOne)
{
    // The test plays the window manager: where a window leaves the screen
    // with the focus, it gives the focus to a window of its own choosing.
    if (WithManager()) return;
    // A dialog of the mixer's with the keyboard; the program activates an
    // editor and hides the dialog in one go, both taken in by the backend in
    // one round (as on a busy machine).
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HWND editor = Open(kStatesTool, {430, 20, 630, 200}, mixer, WS_EX_TOOLWINDOW, "Reverb");
    HWND dialog = Open(kStatesTool | WS_DLGFRAME, {100, 100, 340, 260}, mixer, 0, "Open");
    SetActiveWindow(dialog);
    ASSERT_TRUE(GetsTheKeyboard(dialog));
    Settle();
    const Window leaving = display_testing::XWindowOf(dialog);
    XSelectInput(x_, leaving, FocusChangeMask);
    XSync(x_, False);
    display_testing::HoldBackend(true);
    SetActiveWindow(editor);
    ShowWindow(dialog, SW_HIDE);
    display_testing::HoldBackend(false);
    // How the dialog lost the focus: to the editor, or to the root as it left.
    std::optional<int> lostTo;
    ASSERT_TRUE(PumpUntil([&] {
        while (!lostTo && XPending(x_)) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type == FocusOut && event.xfocus.window == leaving && event.xfocus.mode == NotifyNormal)
                lostTo = event.xfocus.detail;
        }
        return lostTo.has_value();
    }));
    if (*lostTo == NotifyAncestor) {
        XSetInputFocus(x_, display_testing::XWindowOf(mixer), RevertToParent, CurrentTime);
        XSync(x_, False);
    }
    Settle();
    EXPECT_EQ(GetActiveWindow(), editor);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    EXPECT_EQ(focus, display_testing::XWindowOf(editor)) << "the dialog left with the keyboard";
}

TEST_P(X11WindowStates, WhenAModalDialogOfTheMainWindowEndsTheEditorThatHadTheKeyboardHasItAgain)
{
    // An effect editor of the mixer's, active with the keyboard, when the
    // mixer's File > Open begins and ends: the activation goes back to the
    // editor, not to the mixer the dialog belonged to.
    HWND mixer = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Mixer");
    HWND editor = Open(kStatesTool, {430, 20, 630, 200}, mixer, WS_EX_TOOLWINDOW, "Reverb");
    SetActiveWindow(editor);
    ASSERT_TRUE(GetsTheKeyboard(editor));
    bool dialogHadIt = false;
    win_script::ActInDialog([&](HWND dialog) {
        dialogHadIt = GetsTheKeyboard(dialog);
        EndDialog(dialog, IDCANCEL);
    });
    EXPECT_FALSE(AskForAFile(mixer, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, GetOpenFileName));
    EXPECT_TRUE(dialogHadIt);
    ASSERT_EQ(GetActiveWindow(), editor) << "the activation went to the mixer";
    EXPECT_TRUE(GetsTheKeyboard(editor)) << "the keyboard went elsewhere";
    EXPECT_TRUE(ScreenShows([&] { return StandsAbove(editor, mixer); }));
}

TEST_P(X11WindowStates, WhenADialogOpenedFromADialogEndsTheFirstHasTheKeyboardAgain)
{
    // The bank manager's main dialog, its Select Synthesizer Mode dialog,
    // and the file dialog of that dialog's Browse, asked for the main dialog.
    HWND main = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Bank manager");
    SetActiveWindow(main);
    ASSERT_TRUE(GetsTheKeyboard(main));
    DialogTemplate chooserTemplate;
    chooserTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    chooserTemplate.x = 40;
    chooserTemplate.y = 40;
    chooserTemplate.cx = 120;
    chooserTemplate.cy = 60;
    chooserTemplate.caption = W("Select Synthesizer Mode");
    // The Browse ends as it comes, or its end begins in the middle of the
    // backend's round that takes the Browse in: the dialog that owns it is
    // activated again (as EndDialog does first), and the Browse leaves the
    // screen once the backend has seen it show. The keyboard is then back
    // at once.
    struct Case {
        const char* what;
        bool midRound;
    } cases[] = {{"the Browse ended as it comes", false},
                 {"the Browse ended in the middle of the backend's round that shows it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool firstHadIt = false, reached = true, hasItAgain = false, activeAgain = false;
        win_script::ActInDialog([&](HWND chooser) {
            firstHadIt = GetsTheKeyboard(chooser);
            if (c.midRound) {
                Settle();
                display_testing::HoldBackend(true);
            }
            win_script::ActInDialog([&](HWND browse) {
                if (c.midRound) {
                    reached = MidRound(browse, [&] { SetActiveWindow(chooser); });
                    reached = reached && ScreenShows([&] { return Viewable(browse); }, kPromptly);
                    Settle();
                }
                EndDialog(browse, IDCANCEL);
            });
            AskForAFile(main, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, GetOpenFileName);
            display_testing::HoldBackend(false); // already, unless the Browse never came
            hasItAgain = GetsTheKeyboard(chooser, c.midRound ? kPromptly : testing_support::kPatience);
            activeAgain = GetActiveWindow() == chooser;
            EndDialog(chooser, IDCANCEL);
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, chooserTemplate, main, PlainDialogProc, 0), IDCANCEL);
        EXPECT_TRUE(firstHadIt);
        EXPECT_TRUE(reached) << "the backend's round did not come to the Browse";
        EXPECT_TRUE(activeAgain) << "the activation went elsewhere after the Browse";
        EXPECT_TRUE(hasItAgain) << "the keyboard went elsewhere after the Browse";
        EXPECT_TRUE(GetsTheKeyboard(main));
    }
}

TEST_P(X11WindowStates, ABoxShownAsTheWindowWithTheKeyboardGoesIsActiveAndTakesTheKeys)
{
    // A converter's progress window, with the keyboard, hidden at the end
    // of its batch right before the summary box shows: the X server's news
    // of the focus leaving with it is taken in after the box's activation
    // (as when the backend's thread runs late), and is no news of another
    // program taking the focus.
    HWND converter = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Sample Rate Converter");
    HWND progress = Open(kStatesTool | WS_DLGFRAME, {100, 100, 340, 220}, converter, 0, "Processing");
    SetActiveWindow(progress);
    ASSERT_TRUE(GetsTheKeyboard(progress));
    Settle();
    win_dialogs::RealDialogPresenter person;
    win_script::SetDialogPresenter(&person);
    bool keyboard = false, active = false;
    win_script::ActInDialog([&](HWND box) {
        display_testing::HoldBackend(false);
        keyboard = GetsTheKeyboard(box);
        Settle();
        active = GetActiveWindow() == box;
        // Return, typed on the X keyboard, answers it.
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), True, 0);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), False, 0);
        XSync(x_, False);
        display_testing::Sync();
        display_testing::Sync();
    });
    win_script::ActInDialog([](HWND box) {
        ADD_FAILURE() << "Return did not reach the box";
        EndDialog(box, IDCANCEL);
    });
    display_testing::HoldBackend(true);
    ShowWindow(progress, SW_HIDE);
    EXPECT_EQ(MessageBox(converter, "1 file converted successfully.", "Wavrate", MB_OK | MB_ICONINFORMATION),
              IDOK);
    display_testing::HoldBackend(false);
    win_script::SetDialogPresenter(nullptr);
    win_script::Reset();
    EXPECT_TRUE(keyboard) << "the X focus did not come to the box";
    EXPECT_TRUE(active) << "the box lost its activation";
}

TEST_P(X11WindowStates, AMainWindowShownAfterABoxAtItsStartIsActiveAndTakesTheKeys)
{
    // A converter started on a file that is not there: its box, with the
    // keyboard, ends while the main window is still hidden, activating it
    // before the box leaves the screen. The backend takes the activation in
    // first, then the box leaving, and reads the X server's news of the
    // focus leaving with the box before the box is destroyed and the main
    // window shows (as when the backend's thread runs early): the program
    // took its own window off the screen, no other program took the focus.
    HWND converter =
        Open(kStatesFrame & ~WS_VISIBLE, {20, 20, 420, 320}, nullptr, 0, "Sample Rate Converter");
    HWND box = Open(kStatesTool | WS_DLGFRAME, {100, 100, 340, 220}, converter, 0, "Wavrate");
    SetActiveWindow(box);
    ASSERT_TRUE(GetsTheKeyboard(box));
    Settle();
    SetActiveWindow(converter);
    display_testing::Sync();
    ShowWindow(box, SW_HIDE);
    display_testing::Sync();
    display_testing::Sync();
    DestroyWindow(box);
    ShowWindow(converter, SW_SHOW);
    UpdateWindow(converter);
    EXPECT_TRUE(GetsTheKeyboard(converter)) << "the X focus did not come to the main window";
    Settle();
    ASSERT_EQ(GetActiveWindow(), converter) << "the program took the box's going for another program's focus";
    // Return, typed on the X keyboard, reaches it.
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), False, 0);
    XFlush(x_);
    EXPECT_TRUE(PumpUntil([] { return !statesSaw.keys.empty(); })) << "Return did not reach the main window";
}

TEST_P(X11WindowStates, TheKeyboardComingBackAtOnceFromAnotherProgramActivatesTheWindowAgain)
{
    // The test plays the other program and the person's Alt+Tab there and
    // back at once.
    if (WithManager()) return;
    HWND converter = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Sample Rate Converter");
    SetActiveWindow(converter);
    ASSERT_TRUE(GetsTheKeyboard(converter));
    Settle();
    const Window another = MapAnotherProgramsWindow();
    ASSERT_NE(another, 0u) << "another program's window did not show";
    // The other program takes the keyboard, and the backend hears of it.
    XSetInputFocus(x_, another, RevertToParent, CurrentTime);
    XSync(x_, False);
    display_testing::Sync();
    display_testing::Sync();
    // The keyboard comes back before the backend reads of it, and the
    // program follows the loss meanwhile.
    display_testing::HoldBackend(true);
    XSetInputFocus(x_, display_testing::XWindowOf(converter), RevertToParent, CurrentTime);
    XSync(x_, False);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(GetActiveWindow(), nullptr) << "the program did not follow the loss";
    display_testing::HoldBackend(false);
    Settle();
    EXPECT_EQ(GetActiveWindow(), converter) << "the keyboard came back to an inactive program";
    XDestroyWindow(x_, another);
}

TEST_P(X11WindowStates, WithoutAWindowManagerTheFocusGoesBackToAnotherProgramAfterABoxShowedAndWent)
{
    if (WithManager()) return; // a window manager gives the focus on itself
    // Another program's window, with the X focus.
    const Window another = MapAnotherProgramsWindow();
    ASSERT_NE(another, 0u) << "another program's window did not show";
    XSetInputFocus(x_, another, RevertToParent, CurrentTime);
    XSync(x_, False);
    const auto focusOn = [&](Window w) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        return focus == w;
    };
    // The program's window takes it, a box of its own comes and goes (the
    // end of a conversion), and then the program ends.
    struct Case {
        const char* what;
        bool box;
    } cases[] = {{"without a box", false}, {"after a box", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND converter = Open(kStatesFrame, {20, 20, 420, 320}, nullptr, 0, "Sample Rate Converter");
        SetActiveWindow(converter);
        ASSERT_TRUE(GetsTheKeyboard(converter));
        if (c.box) {
            win_dialogs::RealDialogPresenter person;
            win_script::SetDialogPresenter(&person);
            win_script::ActInDialog([&](HWND box) {
                EXPECT_TRUE(GetsTheKeyboard(box));
                EndDialog(box, IDOK);
            });
            MessageBox(converter, "Conversion complete.", "Sample Rate Converter",
                       MB_OK | MB_ICONINFORMATION);
            win_script::SetDialogPresenter(nullptr);
            win_script::Reset();
            EXPECT_TRUE(GetsTheKeyboard(converter));
        }
        DestroyWindow(converter);
        EXPECT_TRUE(ScreenShows([&] { return focusOn(another); })) << "the X focus did not go back";
    }
    XDestroyWindow(x_, another);
}

TEST_P(X11WindowStates, TheWindowManagerIsToldTheSizeLimitsAgainWhenTheyChange)
{
    // WM_NORMAL_HINTS as the window manager reads them: the minimum and
    // maximum size, or nothing where none is given.
    struct Limits {
        SIZE min{}, max{};
        bool operator==(const Limits& o) const
        {
            return min.cx == o.min.cx && min.cy == o.min.cy && max.cx == o.max.cx && max.cy == o.max.cy;
        }
    };
    const auto told = [&](HWND hwnd) -> std::optional<Limits> {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(x_, display_testing::XWindowOf(hwnd), &hints, &supplied) ||
            (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize))
            return std::nullopt;
        return Limits{{hints.min_width, hints.min_height}, {hints.max_width, hints.max_height}};
    };
    const auto describe = [](const std::optional<Limits>& l) {
        return l ? std::to_string(l->min.cx) + " x " + std::to_string(l->min.cy) + " to " +
                       std::to_string(l->max.cx) + " x " + std::to_string(l->max.cy)
                 : std::string("none");
    };
    // A window without a sizing border (the mixer) keeps its size, which the
    // program changes (a refit after a strip was added).
    HWND mixer =
        Open(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, {20, 20, 320, 220}, nullptr, 0, "Mixer");
    Settle();
    EXPECT_EQ(told(mixer), (Limits{{300, 200}, {300, 200}})) << describe(told(mixer));
    SetWindowPos(mixer, nullptr, 0, 0, 340, 230, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(told(mixer), (Limits{{340, 230}, {340, 230}})) << describe(told(mixer));
    // A window with a sizing border keeps to its WM_GETMINMAXINFO, whose
    // answer changes with what it shows; it is asked again as it takes a new
    // size, and the window manager told the new limits.
    statesSaw.trackSizes = std::pair{SIZE{250, 150}, SIZE{600, 400}};
    HWND sizable = Open(kStatesFrame, {300, 200, 600, 400}, nullptr, 0, "Sizable");
    Settle();
    EXPECT_EQ(told(sizable), (Limits{{250, 150}, {600, 400}})) << describe(told(sizable));
    statesSaw.trackSizes = std::pair{SIZE{320, 180}, SIZE{620, 420}};
    SetWindowPos(sizable, nullptr, 0, 0, 330, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(told(sizable), (Limits{{320, 180}, {620, 420}})) << describe(told(sizable));
}

TEST_P(X11WindowStates, AWindowManagersMaximizeLeavesAWindowThatCannotBeMaximizedAtItsSize)
{
    if (!WithManager()) return;
    // An effect editor (a maximise box without a sizing border), the mixer
    // (neither), and a window that can be maximized (both).
    HWND editor = Open(WS_POPUPWINDOW | WS_DLGFRAME | WS_MAXIMIZEBOX | WS_VISIBLE, {20, 20, 288, 260},
                       nullptr, WS_EX_TOOLWINDOW, "Reverb");
    HWND mixer =
        Open(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, {300, 20, 600, 300}, nullptr, 0, "Mixer");
    HWND sizable = Open(kStatesFrame, {100, 300, 400, 460}, nullptr, 0, "Sizable");
    ASSERT_TRUE(ScreenShows([&] {
        return WmState(editor) == NormalState && WmState(mixer) == NormalState &&
               WmState(sizable) == NormalState;
    }));
    const auto allowsMaximize = [&](HWND hwnd) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool allows = false;
        if (XGetWindowProperty(x_, display_testing::XWindowOf(hwnd),
                               XInternAtom(x_, "_NET_WM_ALLOWED_ACTIONS", False), 0, 64, False, XA_ATOM,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32)
            for (unsigned long i = 0; i < count; ++i)
                allows = allows || reinterpret_cast<Atom*>(data)[i] ==
                                       XInternAtom(x_, "_NET_WM_ACTION_MAXIMIZE_VERT", False);
        if (data) XFree(data);
        return allows;
    };
    EXPECT_FALSE(allowsMaximize(editor)) << "the window manager offers to maximize the editor";
    EXPECT_FALSE(allowsMaximize(mixer)) << "the window manager offers to maximize the mixer";
    EXPECT_TRUE(allowsMaximize(sizable));
    RECT editorBefore{}, mixerBefore{}, sizableBefore{};
    GetWindowRect(editor, &editorBefore);
    GetWindowRect(mixer, &mixerBefore);
    GetWindowRect(sizable, &sizableBefore);
    const long kAdd = 1, kRemove = 0;
    const auto maximize = [&](HWND hwnd, long how) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = display_testing::XWindowOf(hwnd);
        e.xclient.message_type = XInternAtom(x_, "_NET_WM_STATE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = how;
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(x_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        e.xclient.data.l[2] = static_cast<long>(XInternAtom(x_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        e.xclient.data.l[3] = 1;
        XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(x_);
    };
    // The window manager takes the requests in order: once the last window
    // is maximized, it has answered the first two.
    maximize(editor, kAdd);
    maximize(mixer, kAdd);
    maximize(sizable, kAdd);
    EXPECT_TRUE(ScreenShows([&] { return IsZoomed(sizable) != FALSE; }))
        << "the program did not follow the window manager's maximize";
    Settle();
    for (const auto& [hwnd, before] : {std::pair(editor, editorBefore), std::pair(mixer, mixerBefore)}) {
        RECT now{};
        GetWindowRect(hwnd, &now);
        const RECT x = XRect(hwnd);
        EXPECT_TRUE(EqualRect(&now, &before)) << now.right - now.left << "x" << now.bottom - now.top;
        EXPECT_EQ(x.right - x.left, before.right - before.left);
        EXPECT_EQ(x.bottom - x.top, before.bottom - before.top);
        EXPECT_FALSE(IsZoomed(hwnd));
    }
    // The maximized window's X size is the program's, and the window
    // manager's restore brings back the size it had.
    EXPECT_TRUE(ScreenShows([&] {
        RECT now{};
        GetWindowRect(sizable, &now);
        const RECT x = XRect(sizable);
        return EqualRect(&now, &x) && now.right - now.left > sizableBefore.right - sizableBefore.left;
    }));
    maximize(sizable, kRemove);
    EXPECT_TRUE(ScreenShows([&] {
        RECT now{};
        GetWindowRect(sizable, &now);
        const RECT x = XRect(sizable);
        return !IsZoomed(sizable) && EqualRect(&now, &sizableBefore) && EqualRect(&x, &sizableBefore);
    })) << "the window manager's restore did not bring the size back";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, X11WindowStates,
                         ::testing::Values(Manager::Without, Manager::Openbox),
                         [](const ::testing::TestParamInfo<Manager>& info) {
                             return info.param == Manager::Without ? std::string("WithoutOne")
                                                                   : std::string("UnderOpenbox");
                         });

} // namespace
