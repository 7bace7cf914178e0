// A person at an X display, played by XTest and by a second X client on a
// private Xvfb: a menu opened by a click on its title and an item chosen by a
// click, a frame sized by its corner and moved by its caption (following the
// pointer exactly, however fast its events come), a file dropped from an
// XDND source, and
// what the window manager is told (override-redirect popups, no second frame,
// titles, classes, icons, the cursor, activation, the tray).

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/display/testing/x11_test.h"
#include "platform/display/uri_list.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>

namespace {

using display_tests::PumpUntil;

// Drives the X11 backend from outside, as a user and other X clients would: XTest fakes pointer
// motion and clicks, the fixture's own Display connection x_ reads window attributes and
// properties, and XdndSource plays a file manager's side of a drag. FrameProc records what frame
// windows receive in the single global windowSaw, which SetUp resets before each test. Tests then
// pump with PumpUntil until the recorded state meets a condition. Hooks in windowSaw (atIdle,
// atMoving, atMoved) run once inside a modal menu or drag loop, so a test can act while that loop
// is running. The last test checks the uri-list parser alone, with no display.
constexpr UINT kOpen = 11;
// Callback message given to tray icons; FrameProc logs its lParam, which the tray tests compare
// against mouse messages such as WM_RBUTTONDOWN.
constexpr UINT kTrayMessage = WM_APP + 5;

// Everything FrameProc observed, one field per kind of message; tests read it only after pumping,
// since nothing is recorded until a message is dispatched.
struct WindowSaw {
    std::vector<UINT> commands;
    std::vector<std::string> dropped;
    std::vector<WPARAM> activateApp;
    std::vector<LPARAM> trayMouse;
    std::function<void()> atIdle; // run once, the first time a menu waits
    // Run once each, the first time a window being dragged is about to move and has moved.
    std::function<void()> atMoving, atMoved;
    // Set by WM_EXITSIZEMOVE, the sign that a modal size or move loop has returned.
    bool dragEnded = false;
    std::vector<POINT> movedTo; // the window's place after each of its moves
};
// Global because FrameProc is a plain function with no per-window state; every frame in a test
// shares it.
WindowSaw windowSaw;

// Handled messages return 0, except WM_WINDOWPOSCHANGED, which breaks out to DefWindowProc so its
// default handling still runs.
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ENTERIDLE:
        // std::exchange empties the hook before calling it, so a WM_ENTERIDLE raised while the
        // hook runs (for instance by its own click) finds nothing and the hook runs at most once.
        if (windowSaw.atIdle) std::exchange(windowSaw.atIdle, nullptr)();
        return 0;
    case WM_COMMAND:
        // The command id is the low word; the menu test expects exactly kOpen here.
        windowSaw.commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        return 0;
    case WM_ACTIVATEAPP:
        windowSaw.activateApp.push_back(wParam);
        return 0;
    case WM_MOVING:
        // WM_MOVING comes before the move is applied; the caption-drag test uses this moment to
        // hold the backend.
        if (windowSaw.atMoving) std::exchange(windowSaw.atMoving, nullptr)();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Only moves are logged, so a resize carrying SWP_NOMOVE adds nothing and movedTo holds
        // one place per applied move.
        if (!(pos->flags & SWP_NOMOVE)) windowSaw.movedTo.push_back(POINT{pos->x, pos->y});
        // Runs after the move is recorded, so the first recorded place is the first pointer
        // step's.
        if (windowSaw.atMoved) std::exchange(windowSaw.atMoved, nullptr)();
        break;
    }
    case WM_EXITSIZEMOVE:
        windowSaw.dragEnded = true;
        return 0;
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wParam);
        char name[512];
        // Index 0xFFFFFFFF asks for the file count, which the loop condition queries again on each
        // pass; each name is then copied into the 512-byte buffer.
        for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            DragQueryFile(drop, i, name, sizeof name);
            windowSaw.dropped.push_back(name);
        }
        // Releases the drop handle once every name has been copied out.
        DragFinish(drop);
        return 0;
    }
    case kTrayMessage:
        windowSaw.trayMouse.push_back(lParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class X11Interaction : public display_tests::X11Test {
  protected:
    void SetUp() override
    {
        X11Test::SetUp();
        // A skipped or failed base setup leaves nothing to do, so no class is registered and
        // windowSaw is not touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // Cleared before the class exists, so nothing from an earlier test leaks into this one.
        windowSaw = WindowSaw{};
        WNDCLASS wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "ZarnX11Frame";
        // A system color index plus one stands for that color's brush, so frames are erased in the
        // window color.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    // Frames start at (40, 30) with size 300x200; several tests compute screen points from these
    // numbers.
    HWND OpenFrame(DWORD exStyle = 0)
    {
        HWND hwnd = CreateWindowEx(exStyle, "ZarnX11Frame", "Session - Mixdesk", WS_OVERLAPPEDWINDOW, 40, 30,
                                   300, 200, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        display_testing::Sync();
        return hwnd;
    }
    // Press and release at a screen point; button 1 is the left button, 3 the right. Events are
    // only flushed, so callers pump until the effect appears.
    void ClickAt(POINT p, unsigned button = 1)
    {
        XTestFakeMotionEvent(x_, 0, p.x, p.y, 0);
        XTestFakeButtonEvent(x_, button, True, 0);
        XTestFakeButtonEvent(x_, button, False, 0);
        XFlush(x_);
    }
    // Returns a property of 32-bit format as longs, the form in which Xlib hands such data back;
    // reads at most 65536 items, and any failure or other format gives an empty vector.
    std::vector<long> Property(Window w, const char* name, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(x_, w, XInternAtom(x_, name, False), 0, 1 << 16, False, type, &actual, &format,
                               &count, &after, &data) == Success &&
            data && format == 32)
            out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        if (data) XFree(data);
        return out;
    }
    // A window's WM_CLASS: its instance and class names; empty ones for none.
    std::pair<std::string, std::string> ClassOf(Window w)
    {
        XClassHint hint{};
        if (!XGetClassHint(x_, w, &hint)) return {};
        std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "",
                                                  hint.res_class ? hint.res_class : ""};
        // Both strings are allocated by Xlib and are freed once copied into the pair.
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return names;
    }
};

// Integer midpoint, truncated: left 40 and right 101 give x 70.
POINT Center(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(X11Interaction, AMenuOpensByAClickOnItsTitleAndAClickChoosesAnItem)
{
    HWND frame = OpenFrame();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "&New");
    AppendMenu(file, MF_STRING, kOpen, "&Open...");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(frame, bar);
    UpdateWindow(frame);
    display_testing::Sync();
    RECT title;
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &title));
    bool popupShown = false, overrideRedirect = false;
    // Runs at the first WM_ENTERIDLE, while the menu loop started by the title click waits with
    // the popup open. It inspects the popup's X window and clicks Open from inside that loop; the
    // outer PumpUntil sees the command only after the loop ends.
    windowSaw.atIdle = [&] {
        // The menu is open: its window shows on the X screen, above, unmanaged.
        display_testing::Sync();
        RECT item;
        // A null window asks for the rectangle within the open popup; index 1 is "&Open...".
        ASSERT_TRUE(GetMenuItemRect(nullptr, file, 1, &item));
        HWND popup = WindowFromPoint(Center(item));
        Window xw = display_testing::XWindowOf(popup);
        XWindowAttributes a{};
        // With no X window found, popupShown stays false and the expectation after the loop fails.
        if (xw && XGetWindowAttributes(x_, xw, &a)) {
            popupShown = a.map_state == IsViewable;
            overrideRedirect = a.override_redirect;
            EXPECT_TRUE(a.save_under);
        }
        ClickAt(Center(item));
    };
    ClickAt(Center(title));
    ASSERT_TRUE(PumpUntil([] { return !windowSaw.commands.empty(); }));
    EXPECT_TRUE(popupShown);
    EXPECT_TRUE(overrideRedirect);
    EXPECT_EQ(windowSaw.commands, std::vector<UINT>{kOpen});
    RECT gone;
    // The rectangle cannot be found once the popup has closed.
    EXPECT_FALSE(GetMenuItemRect(nullptr, file, 0, &gone)); // closed again
}

TEST_F(X11Interaction, AFrameIsSizedByItsCorner)
{
    HWND frame = OpenFrame();
    Window xw = display_testing::XWindowOf(frame);
    ASSERT_NE(xw, 0u);
    // The bottom-right corner of the sizing border, dragged 60 right and 40 down.
    const POINT corner{40 + 300 - 2, 30 + 200 - 2};
    XTestFakeMotionEvent(x_, 0, corner.x, corner.y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    // Two motion steps of (30, 20) then (60, 40): the expected right edge is 40 + 300 + 60 = 400,
    // the bottom 30 + 200 + 40 = 270.
    XTestFakeMotionEvent(x_, 0, corner.x + 30, corner.y + 20, 0);
    XTestFakeMotionEvent(x_, 0, corner.x + 60, corner.y + 40, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(frame, &r);
        return r.right == 40 + 360 && r.bottom == 30 + 240;
    }));
    display_testing::Sync();
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x_, xw, &a));
    EXPECT_EQ(a.width, 360);
    EXPECT_EQ(a.height, 240);
    // The sizing loop must release its mouse capture when it ends.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(X11Interaction, ACaptionDragFollowsThePointerExactlyHoweverFastItsEventsCome)
{
    HWND frame = OpenFrame();
    RECT before{};
    GetWindowRect(frame, &before);
    // 150 pixels into the frame, at the caption's vertical middle just below the top sizing
    // border.
    const POINT grip{before.left + 150,
                     before.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    // 14 steps of 10 pixels: the drag should end 140 pixels to the right.
    constexpr int kStep = 10, kSteps = 14;
    // The pointer's first step moves the window; the X server tells the
    // other steps, which come at once, about the window where it was before
    // that move reached it (the backend held meanwhile, as on a busy machine).
    windowSaw.atMoving = [] { display_testing::HoldBackend(true); };
    // Runs inside the first move's WM_WINDOWPOSCHANGED: it queues steps 2 to 14 and the release
    // all at once, XSync waits until the server has taken them, and only then is the hold lifted.
    windowSaw.atMoved = [&] {
        for (int step = 2; step <= kSteps; ++step)
            XTestFakeMotionEvent(x_, 0, grip.x + step * kStep, grip.y, 0);
        XTestFakeButtonEvent(x_, 1, False, 0);
        XSync(x_, False);
        display_testing::HoldBackend(false);
    };
    // Moves made while the frame was opened are discarded, so only the drag's moves count.
    windowSaw.movedTo.clear();
    XTestFakeMotionEvent(x_, 0, grip.x, grip.y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeMotionEvent(x_, 0, grip.x + kStep, grip.y, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([] { return windowSaw.dragEnded; })) << "the drag did not end";
    Settle();
    // At each of the pointer's steps the window stood where the pointer
    // held it: the grip under the pointer, not ahead of it.
    std::vector<int> offsets, pointer;
    // Every recorded move keeps the top unchanged and must sit at offset 10, 20, ... 140: one
    // place per step, none skipped, repeated or ahead of the pointer.
    for (const POINT& p : windowSaw.movedTo) {
        EXPECT_EQ(p.y, before.top);
        offsets.push_back(p.x - before.left);
    }
    for (int step = 1; step <= kSteps; ++step)
        pointer.push_back(step * kStep);
    EXPECT_EQ(offsets, pointer) << "the window's places in the drag, against the pointer's";
    RECT after{};
    GetWindowRect(frame, &after);
    EXPECT_EQ(after.left - before.left, kSteps * kStep) << "the window did not follow the pointer";
    EXPECT_EQ(after.top, before.top);
    // The X window's screen rectangle must match the frame's after the drag.
    const RECT shown = display_tests::ScreenRectOf(x_, display_testing::XWindowOf(frame));
    EXPECT_TRUE(EqualRect(&shown, &after)) << "the X window is at " << shown.left << ", " << shown.top;
    // A screenshot is written only when ZARN_SCREENSHOTS names a folder.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display_tests::WriteXScreenPng(x_, std::string(folder) + "/x11_fast_caption_drag.png"));
    }
}

// The other side of a drag from a file manager: an X window that owns the
// XdndSelection and answers for it.
class XdndSource {
  public:
    // A 1x1 window on the root, never mapped, takes ownership of XdndSelection so the target's
    // conversion requests come to this connection.
    XdndSource(::Display* x, std::string uris) : x_(x), uris_(std::move(uris))
    {
        window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(x_, window_, PropertyChangeMask);
        selection_ = Intern("XdndSelection");
        XSetSelectionOwner(x_, selection_, window_, CurrentTime);
    }
    // Destroying the owner window also ends its ownership of the selection.
    ~XdndSource() { XDestroyWindow(x_, window_); }
    ::Atom Intern(const char* name) { return XInternAtom(x_, name, False); }
    // The source window goes in l[0], as XDND messages require; the caller's four values fill l[1]
    // to l[4], and the event is flushed at once.
    void Send(Window target, const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = Intern(type);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(window_);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(x_, target, False, NoEventMask, &e);
        XFlush(x_);
    }
    // Answers selection requests; answers the XDND message that arrived, if any.
    std::optional<XClientMessageEvent> Serve()
    {
        while (XPending(x_)) {
            XEvent e;
            XNextEvent(x_, &e);
            if (e.type == SelectionRequest) {
                const auto& r = e.xselectionrequest;
                XChangeProperty(x_, r.requestor, r.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris_.data()),
                                static_cast<int>(uris_.size()));
                XEvent notify{};
                notify.xselection.type = SelectionNotify;
                notify.xselection.requestor = r.requestor;
                notify.xselection.selection = r.selection;
                notify.xselection.target = r.target;
                notify.xselection.property = r.property;
                notify.xselection.time = r.time;
                XSendEvent(x_, r.requestor, False, NoEventMask, &notify);
                XFlush(x_);
            }
            if (e.type == ClientMessage && e.xclient.window == window_) return e.xclient;
        }
        return std::nullopt;
    }
    Window window() const { return window_; }

  private:
    ::Display* x_;
    std::string uris_;
    Window window_ = 0;
    ::Atom selection_ = 0;
};

TEST_F(X11Interaction, AFileDroppedFromAnXdndSourceArrivesAsWmDropFiles)
{
    HWND frame = OpenFrame(WS_EX_ACCEPTFILES);
    Window target = display_testing::XWindowOf(frame);
    // A window created with WS_EX_ACCEPTFILES must announce XdndAware.
    ASSERT_FALSE(Property(target, "XdndAware", XA_ATOM).empty());
    // A comment line, a file URI with %20, and an http URI; only the file should reach the
    // program.
    XdndSource source(x_, "# from the file manager\r\nfile:///tmp/Live%20Take.wav\r\nhttp://elsewhere/x\r\n");
    const long uriList = static_cast<long>(source.Intern("text/uri-list"));
    // The high byte of l[1] holds the XDND version, 5; with bit 0 clear, the types are the ones
    // given in l[2] to l[4], here only text/uri-list.
    source.Send(target, "XdndEnter", 5L << 24, uriList, 0, 0);
    // Root x in the high 16 bits, y in the low: (190 << 16) | 130, the centre of a frame opened at
    // (40, 30) with size 300x200.
    const long at = ((40 + 150L) << 16) | (30 + 100);
    source.Send(target, "XdndPosition", 0, at, CurrentTime,
                static_cast<long>(source.Intern("XdndActionCopy")));
    std::optional<XClientMessageEvent> status;
    // The backend answers only while the program pumps, and Serve reads the source's events in the
    // same predicate.
    ASSERT_TRUE(PumpUntil([&] {
        if (auto m = source.Serve()) status = m;
        return status.has_value();
    }));
    EXPECT_EQ(status->message_type, source.Intern("XdndStatus"));
    // Bit 0 of XdndStatus l[1] is the accept flag.
    EXPECT_EQ(status->data.l[1] & 1, 1); // accepted
    source.Send(target, "XdndDrop", 0, CurrentTime, 0, 0);
    std::optional<XClientMessageEvent> finished;
    ASSERT_TRUE(PumpUntil([&] {
        // The drop makes the backend request the selection; Serve answers it, and pumping
        // continues until XdndFinished has arrived and WM_DROPFILES has been handled.
        if (auto m = source.Serve(); m && m->message_type == source.Intern("XdndFinished")) finished = m;
        return finished.has_value() && !windowSaw.dropped.empty();
    }));
    // Bit 0 of XdndFinished l[1] reports a completed drop.
    EXPECT_EQ(finished->data.l[1] & 1, 1);
    // %20 decoded to a space; the comment line and the http URI are left out.
    EXPECT_EQ(windowSaw.dropped, std::vector<std::string>{"/tmp/Live Take.wav"});

    // A window that takes no files refuses the drag.
    DragAcceptFiles(frame, FALSE);
    source.Send(target, "XdndEnter", 5L << 24, uriList, 0, 0);
    // The same enter and position again, now with no action named; the window no longer accepts
    // files.
    source.Send(target, "XdndPosition", 0, at, CurrentTime, 0);
    status.reset();
    ASSERT_TRUE(PumpUntil([&] {
        if (auto m = source.Serve()) status = m;
        return status.has_value();
    }));
    // The accept bit must now be clear.
    EXPECT_EQ(status->data.l[1] & 1, 0);
}

TEST_F(X11Interaction, TheWindowManagerIsToldTitleIconAndToDrawNoSecondFrame)
{
    HICON icon = LoadIcon(nullptr, IDI_INFORMATION);
    HWND frame = OpenFrame();
    SendMessage(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SetWindowText(frame, "Bänke - Bankdesk");
    UpdateWindow(frame); // the caption drawn again: the backend hears of it
    display_testing::Sync();
    Window xw = display_testing::XWindowOf(frame);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x_, xw, &a));
    EXPECT_FALSE(a.override_redirect);
    // _MOTIF_WM_HINTS: decorations named, and none of them.
    auto motif = Property(xw, "_MOTIF_WM_HINTS", AnyPropertyType);
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2, 2);
    EXPECT_EQ(motif[2], 0);
    auto iconData = Property(xw, "_NET_WM_ICON", XA_CARDINAL);
    ASSERT_GE(iconData.size(), 2u);
    // Width and height come first, then width * height pixels; one image of icon size, e.g. 32x32,
    // gives 2 + 1024 = 1026 items.
    EXPECT_EQ(iconData[0], GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(iconData.size(), 2u + static_cast<std::size_t>(iconData[0] * iconData[1]));
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* name = nullptr;
    // Read as UTF8_STRING, the bytes are compared verbatim, non-ASCII letter included.
    XGetWindowProperty(x_, xw, XInternAtom(x_, "_NET_WM_NAME", False), 0, 256, False,
                       XInternAtom(x_, "UTF8_STRING", False), &actual, &format, &count, &after, &name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), count), "Bänke - Bankdesk");
    XFree(name);
    // WM_CLASS: the program's file name, and the same capitalised as its class.
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(x_, xw, &hint)) << "no WM_CLASS";
    // The running executable's file name, read through /proc/self/exe.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(std::string(hint.res_name), program);
    EXPECT_EQ(std::string(hint.res_class), static_cast<char>(std::toupper(program[0])) + program.substr(1));
    XFree(hint.res_name);
    XFree(hint.res_class);
    // The screen is the X screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

TEST_F(X11Interaction, TheCursorShapeShowsOnTheXWindows)
{
    OpenFrame();
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    display_testing::Sync();
    // IDC_WAIT maps to the font cursor XC_watch, IDC_IBEAM to XC_xterm.
    EXPECT_EQ(display_testing::ShownFontCursor(), static_cast<unsigned>(XC_watch));
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    display_testing::Sync();
    EXPECT_EQ(display_testing::ShownFontCursor(), static_cast<unsigned>(XC_xterm));
    // Over the sizing border the window chooses the sizing arrows itself.
    XTestFakeMotionEvent(x_, 0, 40 + 300 - 2, 30 + 100, 0);
    XFlush(x_);
    ASSERT_TRUE(PumpUntil([] { return display_testing::ShownFontCursor() == XC_sb_h_double_arrow; }));
    ShowCursor(FALSE);
    display_testing::Sync();
    // 0 stands for the blank cursor used while the cursor is hidden.
    EXPECT_EQ(display_testing::ShownFontCursor(), 0u); // hidden: a blank cursor
    // Restores the show count decremented above.
    ShowCursor(TRUE);
}

TEST_F(X11Interaction, TheXFocusLeavingAndComingBackIsTheProgramsActivation)
{
    HWND frame = OpenFrame();
    Window ours = display_testing::XWindowOf(frame);
    // A second top-level window of the test client at (400, 300), for the focus to move to.
    Window other = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 400, 300, 50, 50, 0, 0, 0);
    XMapWindow(x_, other);
    XSync(x_, False);
    windowSaw.activateApp.clear();
    // The focus is first put on the frame and synced, so the next change is a real departure.
    XSetInputFocus(x_, ours, RevertToParent, CurrentTime);
    XSync(x_, False);
    display_testing::Sync();
    XSetInputFocus(x_, other, RevertToParent, CurrentTime);
    XFlush(x_);
    ASSERT_TRUE(
        PumpUntil([] { return !windowSaw.activateApp.empty() && windowSaw.activateApp.back() == FALSE; }));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    XSetInputFocus(x_, ours, RevertToParent, CurrentTime);
    XFlush(x_);
    // Coming back must end with WM_ACTIVATEAPP TRUE and the frame active again.
    ASSERT_TRUE(PumpUntil([] { return windowSaw.activateApp.back() == TRUE; }));
    EXPECT_EQ(GetActiveWindow(), frame);
    XDestroyWindow(x_, other);
}

TEST_F(X11Interaction, WithoutASystemTrayTheTrayIsASmallWindowThatTakesClicks)
{
    HWND frame = OpenFrame();
    NOTIFYICONDATA data{};
    data.hWnd = frame;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    // snprintf truncates the tip to fit szTip and always terminates it.
    std::snprintf(data.szTip, sizeof data.szTip, "Zarn engine");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    display_testing::Sync();
    // Tray icon windows are looked up by the owner window and the icon's uID.
    Window xw = display_testing::XWindowOfTrayIcon(frame, 1);
    ASSERT_NE(xw, 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x_, xw, &a));
    EXPECT_EQ(a.map_state, IsViewable);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(x_, xw, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    // Within 40 pixels of the corner of the 640x480 screen.
    EXPECT_GT(x, 640 - 40); // at the screen's bottom-right corner
    EXPECT_GT(y, 480 - 40);
    // A right click 5 pixels inside the icon's window.
    ClickAt(POINT{x + 5, y + 5}, 3);
    // Motion is dropped, leaving only button messages in their order.
    auto clicks = [] {
        std::vector<LPARAM> out;
        for (LPARAM m : windowSaw.trayMouse)
            if (m != WM_MOUSEMOVE) out.push_back(m);
        return out;
    };
    ASSERT_TRUE(PumpUntil([&] { return clicks().size() >= 2; }));
    // Exactly one press and one release of the right button, in that order.
    EXPECT_EQ(clicks(), (std::vector<LPARAM>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
    POINT cursor;
    GetCursorPos(&cursor);
    // The cursor position matches the click's x.
    EXPECT_EQ(cursor.x, x + 5); // where the program opens its tray menu
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    display_testing::Sync();
    // Deleting the icon removes its X window.
    EXPECT_EQ(display_testing::XWindowOfTrayIcon(frame, 1), 0u);
}

TEST_F(X11Interaction, WhereASystemTrayRunsTheIconIsDockedInIt)
{
    // A system tray of our own making: the owner of the screen's tray selection.
    Window trayOwner = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    // Owning _NET_SYSTEM_TRAY_S0 is what marks a running system tray on screen 0.
    XSetSelectionOwner(x_, XInternAtom(x_, "_NET_SYSTEM_TRAY_S0", False), trayOwner, CurrentTime);
    XSync(x_, False);
    HWND frame = OpenFrame();
    NOTIFYICONDATA data{};
    data.hWnd = frame;
    data.uID = 2;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    display_testing::Sync();
    Window icon = display_testing::XWindowOfTrayIcon(frame, 2);
    ASSERT_NE(icon, 0u);
    // The dock request reaches the tray, naming the icon's window, which says it is an XEmbed client.
    std::optional<XClientMessageEvent> request;
    // The dock request is a client message to the tray owner, read here from the test's own
    // connection.
    ASSERT_TRUE(PumpUntil([&] {
        while (XPending(x_)) {
            XEvent e;
            XNextEvent(x_, &e);
            if (e.type == ClientMessage && e.xclient.window == trayOwner) request = e.xclient;
        }
        return request.has_value();
    }));
    EXPECT_EQ(request->message_type, XInternAtom(x_, "_NET_SYSTEM_TRAY_OPCODE", False));
    // Opcode 0 in l[1] asks to dock; l[2] names the window to dock.
    EXPECT_EQ(request->data.l[1], 0); // SYSTEM_TRAY_REQUEST_DOCK
    EXPECT_EQ(static_cast<Window>(request->data.l[2]), icon);
    // Two longs, version and flags; flag bit 0 asks to be mapped once embedded.
    auto info = Property(icon, "_XEMBED_INFO", AnyPropertyType);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[1] & 1, 1); // mapped once embedded
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x_, icon, &a));
    EXPECT_FALSE(a.override_redirect); // the tray places it, not we
    Shell_NotifyIcon(NIM_DELETE, &data);
    XDestroyWindow(x_, trayOwner);
}

// A tray icon's window, its own small one or one docked in a system tray,
// carries the program's class as its other windows do: task bars and trays
// name and group the program's windows by it.
TEST_F(X11Interaction, TrayIconWindowsCarryTheProgramsClass)
{
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    // The expected WM_CLASS: the program's file name, and the same with its first letter
    // upper-cased.
    const std::pair<std::string, std::string> programClass{
        program, static_cast<char>(std::toupper(program[0])) + program.substr(1)};
    HWND frame = OpenFrame();
    NOTIFYICONDATA data{};
    data.hWnd = frame;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    data.uID = 1;
    // Added before any tray owner exists, so this icon gets a window of its own.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data)); // no system tray yet: a window of its own
    Window trayOwner = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    // From here a tray runs, so the icon with uID 2 is docked.
    XSetSelectionOwner(x_, XInternAtom(x_, "_NET_SYSTEM_TRAY_S0", False), trayOwner, CurrentTime);
    XSync(x_, False);
    data.uID = 2;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data)); // docked in the tray
    display_testing::Sync();
    // Each icon's window is checked, then deleted.
    for (UINT id : {1u, 2u}) {
        SCOPED_TRACE(id);
        const Window icon = display_testing::XWindowOfTrayIcon(frame, id);
        ASSERT_NE(icon, 0u);
        EXPECT_EQ(ClassOf(icon), programClass);
        data.uID = id;
        Shell_NotifyIcon(NIM_DELETE, &data);
    }
    XDestroyWindow(x_, trayOwner);
}

TEST(UriList, FilePathsAreReadFromTheListAndOthersLeftOut)
{
    // Covers a comment, %20 and %23 escapes, an upper-case scheme with host localhost ending in a
    // bare LF, another host, an http URI, an encoded NUL, an invalid escape and an empty line.
    const std::string list = "# a comment\r\n"
                             "file:///home/me/Banks/Strings%20%231.sf2\r\n"
                             "FILE://localhost/tmp/a.wav\n"
                             "file://otherhost/tmp/b.wav\r\n"
                             "http://example.org/c.wav\r\n"
                             "file:///tmp/bad%00name\r\n"
                             "file:///tmp/%zz\r\n"
                             "\r\n";
    // Escapes are decoded and localhost is accepted; the other host, the http URI and the path
    // with %00 are left out, while %zz is kept as written.
    EXPECT_EQ(display_detail::PathsOfUriList(list),
              (std::vector<std::string>{"/home/me/Banks/Strings #1.sf2", "/tmp/a.wav", "/tmp/%zz"}));
    // An empty list yields no paths.
    EXPECT_TRUE(display_detail::PathsOfUriList("").empty());
}

} // namespace
