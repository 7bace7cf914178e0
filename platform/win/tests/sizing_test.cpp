// Sizing a window by its borders and corners: the hit test, the sizing loop
// with WM_SIZING inside WM_GETMINMAXINFO's limits, SC_SIZE from the keyboard,
// Move and Size of the system menu worked by the keys, and maximizing where
// WM_GETMINMAXINFO says.

#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_tests;
using win_input::Button;

namespace {

using Sizing = WinTest;

::testing::AssertionResult IsRect(const RECT& r, const RECT& wanted)
{
    if (EqualRect(&r, &wanted)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") instead of ("
           << wanted.left << "," << wanted.top << ")-(" << wanted.right << "," << wanted.bottom << ")";
}

void Drag(POINT from, POINT to)
{
    win_input::MoveMouse(from);
    win_input::PressButton(Button::Left);
    win_input::MoveMouse(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    win_input::MoveMouse(to);
    win_input::ReleaseButton(Button::Left);
}

TEST_F(Sizing, TheSizingBorderAnswersItsEdgesAndCorners)
{
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    HWND fixed = CreateLoggedAt(&log, kLogClass, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {500, 100, 700, 300});
    struct Case {
        HWND hwnd;
        POINT at;
        LRESULT hit;
    };
    const Case cases[] = {
        {w, {101, 200}, HTLEFT},        {w, {398, 200}, HTRIGHT},       {w, {250, 101}, HTTOP},
        {w, {250, 298}, HTBOTTOM},      {w, {101, 101}, HTTOPLEFT},     {w, {398, 101}, HTTOPRIGHT},
        {w, {101, 298}, HTBOTTOMLEFT},  {w, {398, 298}, HTBOTTOMRIGHT}, {w, {101, 285}, HTBOTTOMLEFT},
        {w, {385, 298}, HTBOTTOMRIGHT}, {w, {250, 110}, HTCAPTION},     {w, {250, 200}, HTCLIENT},
        {fixed, {501, 200}, HTBORDER}, // a dialog frame does not size
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit)
            << c.at.x << "," << c.at.y;
    // Maximized, the borders size nothing.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    RECT r = WindowRectOf(w);
    EXPECT_NE(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2)), HTLEFT);
}

TEST_F(Sizing, DraggingACornerSizesTheWindowThroughWmSizingWithinItsTrackingSizes)
{
    WindowLog log;
    std::vector<std::pair<WPARAM, RECT>> offers;
    log.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_GETMINMAXINFO) {
            auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
            EXPECT_EQ(mm->ptMinTrackSize.x, GetSystemMetrics(SM_CXMIN)); // the defaults come filled in
            mm->ptMinTrackSize = POINT{150, 120};
            mm->ptMaxTrackSize.x = 360;
            return 0;
        }
        if (msg == WM_SIZING) offers.emplace_back(wParam, *reinterpret_cast<RECT*>(lParam));
        return std::nullopt;
    };
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 250});
    RECT client;
    GetClientRect(w, &client);
    log.messages.clear();

    Drag(POINT{298, 248}, POINT{498, 268}); // the bottom-right corner, 200 right and 20 down
    Pump();
    EXPECT_EQ(log.Count(WM_ENTERSIZEMOVE), 1);
    EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 1);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].first, WMSZ_BOTTOMRIGHT);
    // Offered as dragged, but never wider than 360.
    EXPECT_TRUE(IsRect(offers[1].second, RECT{100, 100, 460, 270}));
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{100, 100, 460, 270}));
    RECT after;
    GetClientRect(w, &after);
    EXPECT_EQ(after.right - client.right, 160); // the client area grew with it (WM_SIZE)
    EXPECT_EQ(GetCapture(), nullptr);

    // The left edge dragged far right stops at the smallest width; the right edge stays.
    offers.clear();
    Drag(POINT{101, 180}, POINT{450, 180});
    Pump();
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{310, 100, 460, 270}));
    EXPECT_EQ(offers.back().first, WMSZ_LEFT);
}

TEST_F(Sizing, TheWindowMayChangeTheOfferAndEscapePutsItBack)
{
    WindowLog log;
    // Only whole steps of 50 pixels in height, as a window of fixed rows would do.
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_SIZING) return std::nullopt;
        auto* r = reinterpret_cast<RECT*>(lParam);
        r->bottom = r->top + (r->bottom - r->top) / 50 * 50;
        return TRUE;
    };
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 200});
    Drag(POINT{200, 198}, POINT{200, 285}); // offered 187 high, taken 150
    Pump();
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{100, 100, 300, 250}));

    win_input::MoveMouse(POINT{200, 248});
    win_input::PressButton(Button::Left);
    win_input::MoveMouse(POINT{200, 320});
    win_input::PressAndReleaseKey(VK_ESCAPE);
    Pump();
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{100, 100, 300, 250}));
    EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 2);
}

TEST_F(Sizing, SizeFromTheSystemMenuWorksWithTheArrowKeys)
{
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 200});
    // Right picks the right edge, Down adds the bottom, then each arrow moves them by 8; Enter ends.
    for (int key : {VK_RIGHT, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN})
        win_input::PressAndReleaseKey(key);
    SendMessage(w, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{100, 100, 316, 208}));
    EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 1);
    // A window without a sizing border ignores SC_SIZE.
    HWND fixed = CreateLoggedAt(&log, kLogClass, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {400, 100, 500, 200});
    SendMessage(fixed, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_TRUE(IsRect(WindowRectOf(fixed), RECT{400, 100, 500, 200}));
}

// Move and Size chosen from the system menu go by the keys typed right after
// the choice: each arrow moves the window, or the edge the first arrow
// chose, by 8 pixels; Return ends there, Escape puts the window back, and a
// click anywhere ends where the keys left it, the mouse moving nothing.
TEST_F(Sizing, MoveAndSizeOfTheSystemMenuGoByTheKeys)
{
    constexpr int kClick = -1; // the mouse moved far away and clicked there
    struct Case {
        const char* what;
        int item;               // the mnemonic of Move or Size
        std::vector<int> input; // virtual keys, or kClick
        RECT after;
    };
    const Case cases[] = {
        {"a move ended by Return", 'M', {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {116, 108, 316, 208}},
        {"a move put back by Escape", 'M', {VK_RIGHT, VK_DOWN, VK_ESCAPE}, {100, 100, 300, 200}},
        {"a move ended by a click", 'M', {VK_LEFT, kClick}, {92, 100, 292, 200}},
        {"a sizing ended by Return",
         'S',
         {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         {100, 100, 308, 208}},
        {"a sizing put back by Escape", 'S', {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_ESCAPE}, {100, 100, 300, 200}},
        {"a sizing ended by a click", 'S', {VK_DOWN, VK_DOWN, kClick}, {100, 100, 300, 208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowLog log;
        HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 200});
        Pump();
        win_input::PressAndReleaseKey(c.item);
        for (int input : c.input) {
            if (input != kClick) {
                win_input::PressAndReleaseKey(input);
                continue;
            }
            win_input::MoveMouse(POINT{600, 500});
            win_input::PressButton(Button::Left);
            win_input::ReleaseButton(Button::Left);
        }
        // A mouse loop left waiting for its button ends here instead of hanging the test.
        win_input::ReleaseButton(Button::Left);
        SendMessage(w, WM_SYSCOMMAND, SC_KEYMENU, ' '); // Alt+Space
        Pump();
        EXPECT_TRUE(IsRect(WindowRectOf(w), c.after));
        EXPECT_EQ(log.Count(WM_ENTERSIZEMOVE), 1);
        EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 1);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(w);
    }
}

TEST_F(Sizing, MaximizingGoesWhereWmGetMinMaxInfoSays)
{
    WindowLog log;
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_GETMINMAXINFO) return std::nullopt;
        auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
        mm->ptMaxPosition = POINT{20, 10};
        mm->ptMaxSize = POINT{600, 700};
        mm->ptMaxTrackSize.y = 500; // the tracking size wins
        return 0;
    };
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 200});
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{20, 10, 620, 510}));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsRect(WindowRectOf(w), RECT{100, 100, 300, 200}));
}

} // namespace
