/*
 * Checks window geometry by creating logged windows through the fixture and reading back
 * rectangles, z-order, activation and the messages each call sends. Most tests make their windows
 * with CreateLoggedAt or CreateLogged, which record every message into a WindowLog. They clear or
 * count that log around the call under test. Frame sizes, screen and work-area changes, default
 * cascading placement, caption dragging through WM_MOVING and ownership each get their own test.
 * KeepWholeOnWorkArea is checked as a plain function on rectangles.
 */
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <functional>

using namespace win_tests;

namespace {

using Geometry = WinTest;

// Compares two rectangles edge by edge, so a whole RECT can be checked in one EXPECT_TRUE.
bool Same(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b);
}

TEST_F(Geometry, FramesShapeTheClientAreaAndCoordinatesMapThroughIt)
{
    // Each case pairs a style and extended style with the client rectangle its frame leaves of a
    // 200 x 100 window; for example, a border leaves 198 x 98, one pixel taken on every side.
    struct Case {
        const char* name;
        DWORD style, exStyle;
        RECT client; // for a 200 x 100 window at (10, 20)
    };
    const Case cases[] = {
        {"no frame", WS_POPUP, 0, {0, 0, 200, 100}},
        {"one-pixel border", WS_POPUP | WS_BORDER, 0, {0, 0, 198, 98}},
        {"dialog frame with caption", WS_POPUP | WS_CAPTION, 0, {0, 0, 194, 75}},
        {"sizing frame with caption", WS_OVERLAPPEDWINDOW, 0, {0, 0, 192, 73}},
        {"sunken client edge", WS_POPUP, WS_EX_CLIENTEDGE, {0, 0, 196, 96}},
    };
    for (const auto& c : cases) {
        WindowLog log;
        HWND w = CreateLoggedAt(&log, kLogClass, c.style, {10, 20, 210, 120}, nullptr, 0, c.exStyle);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_TRUE(Same(client, c.client)) << c.name;
        // AdjustWindowRectEx grows a client rectangle by the frame of the same styles, so growing
        // the expected client must give back exactly 200 x 100; this keeps the table and the frame
        // calculation in agreement.
        RECT adjusted = c.client;
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(RectWidth(adjusted), 200) << c.name;
        EXPECT_EQ(RectHeight(adjusted), 100) << c.name;
        // Mapping the client origin to the screen and back must return it unchanged; only x is
        // checked.
        POINT p{0, 0};
        ClientToScreen(w, &p);
        ScreenToClient(w, &p);
        EXPECT_EQ(p.x, 0) << c.name;
        DestroyWindow(w);
    }
    // A child's rectangle is in its parent's client coordinates.
    WindowLog log;
    // The frame's client origin lies at (104, 123) on the screen: 4 pixels of sizing frame on the
    // left and 23 of frame and caption on top, the numbers the expected rectangles below are built
    // from.
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    HWND child = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {5, 6, 25, 26}, frame, 1);
    // The child sits at (5,6)-(25,26) in the client area, so on the screen its left is 100 + 4 + 5
    // = 109 and its top 100 + 23 + 6 = 129.
    EXPECT_TRUE(Same(WindowRectOf(child), RECT{100 + 4 + 5, 100 + 23 + 6, 100 + 4 + 25, 100 + 23 + 26}));
    POINT pt{1, 1};
    // The child's point (1, 1) plus the child's origin (5, 6) gives (6, 7) in the frame's client
    // area.
    MapWindowPoints(child, frame, &pt, 1);
    EXPECT_EQ(pt.x, 6);
    EXPECT_EQ(pt.y, 7);
    // Screen (114, 133) is client (10, 10), inside the child's (5,6)-(25,26), so the child is hit
    // and not the frame.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 4 + 10, 100 + 23 + 10}), child);
    // ChildWindowFromPoint takes client coordinates; (50, 50) lies outside the only child, so the
    // frame itself is returned.
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{50, 50}), frame);
}

TEST_F(Geometry, ShowingMovingAndStackingSendTheirMessages)
{
    WindowLog log;
    HWND a = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW, {0, 0, 200, 100});
    HWND b = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 250, 150});
    // Creation messages are dropped so that only those of the show call are compared.
    log.messages.clear();
    // ShowWindow answers the earlier visibility, and a was created hidden, so FALSE;
    // SW_SHOWNOACTIVATE sends no activation, which leaves b active and first in the z-order.
    EXPECT_FALSE(ShowWindow(a, SW_SHOWNOACTIVATE));
    EXPECT_EQ(log.MessagesOf(a),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), b);

    log.messages.clear();
    // A move that also resizes sends WM_SIZE and then WM_MOVE after the position-changing pair;
    // the new rectangle starts at (10, 10) and is 300 x 100.
    MoveWindow(a, 10, 10, 300, 100, TRUE);
    EXPECT_EQ(log.MessagesOf(a),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    EXPECT_TRUE(Same(WindowRectOf(a), RECT{10, 10, 310, 110}));

    // Topmost windows stay above the others even when another is raised.
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // b is raised, yet a, being topmost, stays first with b directly after it.
    BringWindowToTop(b);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_TRUE(GetWindowLongPtr(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // a leaves the topmost band and is then sent to the bottom, so it becomes the last window.
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), a);

    // Hiding the active window activates the next one.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(IsWindowVisible(b));
}

TEST_F(Geometry, MaximizeFillsTheWorkAreaAndRestoreComesBack)
{
    WindowLog log;
    // The window's place before maximizing, (30,40)-(330,240), must come back on restore.
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {30, 40, 330, 240});
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    RECT client;
    GetClientRect(w, &client);
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // Only widths are compared: the maximized client is as wide as the work area.
    EXPECT_EQ(RectWidth(client), RectWidth(area));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_TRUE(Same(WindowRectOf(w), RECT{30, 40, 330, 240}));
    // Minimizing the active window hands the activation to another window.
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_NE(GetActiveWindow(), w);
}

TEST_F(Geometry, AChangedScreenAndWorkAreaReachEveryTopLevelWindow)
{
    WindowLog log;
    HWND a = CreateLogged(&log);
    HWND b = CreateLogged(&log);
    // The child is there to show that child windows get none of this news: each count below is 2,
    // one per top-level window.
    CreateLoggedAt(&log, kLogClass, WS_CHILD, {0, 0, 5, 5}, a, 1);
    // The screen becomes 1280 x 1024 with a work area starting 30 pixels down; Pump delivers the
    // messages this queues.
    win_testing::SetScreen(1280, 1024, RECT{0, 30, 1280, 1024});
    Pump();
    const std::vector<UINT> news{WM_SETTINGCHANGE, WM_DISPLAYCHANGE};
    for (HWND w : {a, b}) {
        auto seen = log.MessagesOf(w);
        // Each top-level window's last two messages must be WM_SETTINGCHANGE followed by
        // WM_DISPLAYCHANGE.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(std::vector<UINT>(seen.end() - 2, seen.end()), news);
    }
    EXPECT_EQ(log.Count(WM_SETTINGCHANGE), 2);
    EXPECT_EQ(log.Count(WM_DISPLAYCHANGE), 2);
    // WM_DISPLAYCHANGE carries the new size in lParam, the width in the low word and the height in
    // the high word.
    EXPECT_EQ(log.messages.back().lParam, MAKELPARAM(1280, 1024));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area.top, 30);

    // The display's own news keeps the task bar and says nothing when nothing changed.
    log.messages.clear();
    // An 800 x 600 mode at 24 bits per pixel: the work area's bottom follows the new height, and
    // wParam carries the 24.
    NoteDisplayChange(800, 600, 24);
    Pump();
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area.bottom, 600);
    EXPECT_EQ(log.Count(WM_DISPLAYCHANGE), 2);
    EXPECT_EQ(log.messages.back().wParam, 24u);
    log.messages.clear();
    // The same mode a second time changes nothing, so no window hears of it.
    NoteDisplayChange(800, 600, 24);
    Pump();
    EXPECT_EQ(log.Count(WM_DISPLAYCHANGE), 0);
}

TEST(KeepWholeOnWorkArea, MovesAPlaceOffTheWorkAreaTheLeastThatBringsItWholeOnIt)
{
    const RECT work{0, 30, 1280, 996};
    // Each case gives a window and where it must end up: the same size, moved only as far as
    // needed; 1170,991-1424,1505 is 254 x 514, so its right edge goes to 1280 and its bottom to
    // 996, which puts it at 1026,482.
    const struct {
        RECT window;
        RECT kept;
    } cases[] = {
        {{100, 100, 354, 614}, {100, 100, 354, 614}},      // on it already
        {{1170, 991, 1424, 1505}, {1026, 482, 1280, 996}}, // off the bottom-right corner
        {{-50, 10, 204, 524}, {0, 30, 254, 544}},          // off the top-left corner, above the task bar
        {{500, 2000, 700, 2100}, {500, 896, 700, 996}},    // far below the screen
        {{10, 10, 1410, 1110}, {0, 30, 1400, 1130}},       // larger than the work area: its corner on it
    };
    // A window larger than the work area keeps its size and gets the work area's top-left corner
    // (0, 30), so 1400 x 1100 ends at (1400, 1130).
    for (const auto& c : cases) {
        const RECT kept = KeepWholeOnWorkArea(c.window, work);
        EXPECT_TRUE(Same(kept, c.kept)) << c.window.left << "," << c.window.top << " -> " << kept.left << ","
                                        << kept.top << " " << kept.right << "," << kept.bottom;
    }
}

TEST_F(Geometry, DefaultPlacesCascadeDownTheWorkAreaAndStartAgainBeforeAWindowWouldLeaveIt)
{
    // The work area covers the whole 640 x 480 screen, so the bounds checked below are the
    // screen's.
    win_testing::SetScreen(640, 480, RECT{0, 0, 640, 480});
    // One cascade step moves down and right by this same amount.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Overlapped windows of the default place, and a dialog without a place
    // of its own or an owner, as programs' first windows come one after
    // another: each is whole on the work area, one step further down its
    // diagonal than the one before or, where it would leave it, at its
    // top-left corner again.
    struct Case {
        const char* what;
        // Opens one window, reads its rectangle and destroys it at once, so each place comes from
        // the cascade and not from windows left open.
        std::function<RECT()> open;
    };
    const Case cases[] = {
        {"window",
         [] {
             HWND w = CreateWindowEx(0, kLogClass, "Placed", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 500, 400, nullptr, nullptr, nullptr, nullptr);
             const RECT r = WindowRectOf(w);
             DestroyWindow(w);
             return r;
         }},
        {"dialog",
         [] {
             DialogTemplate big;
             big.style = WS_POPUP | WS_CAPTION;
             big.cx = 200;
             big.cy = 160;
             // A template with no place of its own, created with no owner.
             HWND d = CreateDialogIndirectParam(nullptr, big, nullptr, nullptr, 0);
             const RECT r = WindowRectOf(d);
             DestroyWindow(d);
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first opening only primes before; it is compared with nothing.
        RECT before = c.open();
        // How many places on the diagonal fit: the smaller free extent divided by the step, plus
        // the corner; a 500 x 400 window with a 30-pixel step gives min(140, 80) / 30 + 1 = 3.
        const int fitting = std::min(640 - RectWidth(before), 480 - RectHeight(before)) / step + 1;
        ASSERT_GT(fitting, 1) << RectWidth(before) << " x " << RectHeight(before);
        int restarts = 0;
        // 2 * fitting + 1 openings run off the diagonal at least twice, which the restart count
        // then demands.
        for (int n = 0; n < 2 * fitting + 1; ++n) {
            const RECT r = c.open();
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 640 && r.bottom <= 480)
                << "at " << r.left << ", " << r.top;
            const bool further = r.left == before.left + step && r.top == before.top + step;
            const bool again = r.left == 0 && r.top == 0;
            EXPECT_TRUE(further || again)
                << "at " << r.left << ", " << r.top << " after " << before.left << ", " << before.top;
            restarts += again;
            before = r;
        }
        EXPECT_GE(restarts, 2) << "the cascade did not start again at the top left";
    }
}

TEST_F(Geometry, DraggingTheCaptionMovesTheWindowThroughWmMoving)
{
    WindowLog log;
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // The window keeps its top inside the work area while it is dragged.
    log.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_MOVING) return std::nullopt;
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r->top < area.top) OffsetRect(r, 0, area.top - r->top);
        return TRUE;
    };
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 200});
    win_input::MoveMouse(POINT{150, 110}); // on the caption
    win_input::PressButton(win_input::Button::Left);
    win_input::MoveMouse(POINT{170, 130});
    // The cursor has moved (+40, -60) from the press, so the window goes from (100,100) to
    // (140,40), the rectangle checked below.
    win_input::MoveMouse(POINT{190, 50}); // would lift the top above the work area
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    // One move loop is entered and left once, with one WM_MOVING for each of the two cursor moves.
    EXPECT_EQ(log.Count(WM_ENTERSIZEMOVE), 1);
    EXPECT_EQ(log.Count(WM_MOVING), 2);
    EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 1);
    EXPECT_TRUE(Same(WindowRectOf(w), RECT{140, 40, 340, 140}));
    // The capture taken for the drag is released when the button comes up.
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace

namespace {

TEST_F(Geometry, OwnedWindowsGoWithTheirOwnerAndHandActivationBack)
{
    WindowLog log;
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    HWND child = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, frame, 1);
    // A "parent" without WS_CHILD is the owner: its top-level window.
    HWND box = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, {50, 50, 150, 120}, child);
    // The owned popup has no parent, and its owner is the child's top-level frame, not the child.
    EXPECT_EQ(GetParent(box), nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), frame);
    // Hiding the active owned window hands activation back to its owner.
    EXPECT_EQ(GetActiveWindow(), box);
    ShowWindow(box, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), frame);
    // Destroying the owner destroys the owned popup with it.
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(box));
}

} // namespace
