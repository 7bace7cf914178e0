// Tooltips on the test clock: a tip only after the initial delay, hidden
// when the mouse leaves, on a click or a key and after the automatic-pop
// delay; texts given, asked for with TTN_GETDISPINFO, or updated; tools
// watched by subclassing or fed with TTM_RELAYEVENT; a toolbar's tips.
#include "platform/gdi/gdi.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace win_tests;

// Fixture: a 400 by 260 logged frame at (40, 40) with a "Play" button of id 5 and a TTS_ALWAYSTIP
// tooltip owned by the frame, all on the test clock. The frame's handler answers TTN_NEEDTEXT with
// answer and records who asked and with which flags. When relayTo is set, the handler also
// forwards the frame's own mouse messages to that tooltip.
class TooltipTest : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        InitCommonControls();
        log.handler = [this](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXT) {
                auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
                asked.push_back(info->hdr.idFrom);
                askedFlags = info->uFlags;
                // szText in NMTTDISPINFO holds 80 chars, so answer must fit in 79 plus the
                // terminator.
                std::strcpy(info->szText, answer.c_str());
                // Returning a value keeps the notification away from DefWindowProc.
                return 0;
            }
            // The frame feeds its own mouse messages to the tooltip.
            if (relayTo && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
                // Only the window, the message and lParam, the client point, are filled in;
                // wParam, time and the screen point stay zero.
                MSG m{hwnd, msg, 0, lParam, 0, POINT{}};
                SendMessage(relayTo, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
            }
            return std::nullopt;
        };
        frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 440, 300});
        ASSERT_NE(frame, nullptr);
        button = CreateWindowEx(0, WC_BUTTON, "Play", WS_CHILD | WS_VISIBLE, 20, 20, 80, 24, frame,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
        // TTS_ALWAYSTIP lets the tip show whether or not the frame is active; the last case
        // without it shows the difference.
        tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                             frame, nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
    }
    void TearDown() override
    {
        // Destroying the frame ends its controls, which free their state.
        if (IsWindow(frame)) DestroyWindow(frame);
        // The frame goes before WinTest::TearDown resets the window system.
        WinTest::TearDown();
    }
    // TTF_IDISHWND makes uId the button's handle. TTF_SUBCLASS lets the tooltip watch the button's
    // mouse messages itself, so no relay is needed. The default LPSTR_TEXTCALLBACK makes the
    // tooltip ask the frame with TTN_NEEDTEXT for the text.
    void AddButtonTool(char* text = LPSTR_TEXTCALLBACK)
    {
        TOOLINFO tool{};
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = frame;
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = text;
        ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    }
    // client is in hwnd's coordinates. It is turned into screen coordinates, the move is injected,
    // and the queue is drained so the windows handle it.
    void MoveTo(HWND hwnd, POINT client)
    {
        ClientToScreen(hwnd, &client);
        win_input::MoveMouse(client);
        Pump();
    }
    // Advances the test clock, then drains the queue so the timers that fell due are handled.
    void Wait(std::uint64_t ms)
    {
        clock.Advance(ms);
        Pump();
    }
    // Empty while the tip is hidden; otherwise its window text, up to 127 chars.
    std::string Shown()
    {
        if (!IsWindowVisible(tip)) return "";
        char text[128] = {};
        GetWindowText(tip, text, sizeof text);
        return text;
    }

  public:
    TestClock clock;
    WindowLog log;
    HWND frame = nullptr, button = nullptr, tip = nullptr, relayTo = nullptr;
    std::string answer = "Play the bank";
    std::vector<UINT_PTR> asked;
    UINT askedFlags = 0;
};

TEST_F(TooltipTest, ShowsAfterTheDelayAndHidesWhenTheMouseLeaves)
{
    AddButtonTool();
    MoveTo(button, POINT{30, 10});
    // The initial delay here is 500 ms: after 499 no tip is shown, and at 500 it appears.
    Wait(499);
    EXPECT_EQ(Shown(), "");
    Wait(1);
    EXPECT_EQ(Shown(), "Play the bank");
    // Exactly one TTN_NEEDTEXT, from the button tool, with idFrom set to the button's handle.
    EXPECT_EQ(asked, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(button)});
    EXPECT_TRUE(askedFlags & TTF_IDISHWND);
    // A small topmost popup just below the cursor.
    RECT r{};
    GetWindowRect(tip, &r);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(r.left, cursor.x);
    EXPECT_GT(r.top, cursor.y);
    EXPECT_LT(r.bottom - r.top, 30);
    EXPECT_TRUE(GetWindowLongPtr(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The tip's picture is written only when ZARN_WRITE_PICTURES names a folder, as tooltip.png in
    // that folder.
    const char* renew = std::getenv("ZARN_WRITE_PICTURES");
    if (renew) WriteWindowPng(tip, std::string(renew) + "/tooltip.png");

    // Onto the frame beside the button: gone at the next check.
    MoveTo(frame, POINT{300, 150});
    Wait(100);
    EXPECT_EQ(Shown(), "");
    // The spot beside the button is no tool, so waiting longer does not bring the tip back.
    Wait(1000);
    EXPECT_EQ(Shown(), "");
}

TEST_F(TooltipTest, ClickKeyAndTimeHideItUntilTheMouseComesBack)
{
    AddButtonTool();
    struct Case {
        const char* name;
        void (*act)(TooltipTest&);
    };
    // Each action runs while the tip is shown and must hide it. The tip must then stay away while
    // the mouse moves within the tool, and it returns only after the mouse has left.
    const Case cases[] = {
        {"click",
         [](TooltipTest&) {
             // Clicks at the cursor, which is still over the button.
             win_input::Click([] {
                 POINT p;
                 GetCursorPos(&p);
                 return p;
             }());
         }},
        {"key",
         [](TooltipTest& t) {
             // Focus goes to the button so the key press is delivered to the tool.
             SetFocus(t.button);
             win_input::PressAndReleaseKey('A');
         }},
        {"automatic pop", [](TooltipTest& t) { t.clock.Advance(5000); }},
    };
    for (const Case& c : cases) {
        MoveTo(button, POINT{30, 10});
        Wait(500);
        ASSERT_EQ(Shown(), "Play the bank") << c.name;
        c.act(*this);
        Pump();
        EXPECT_EQ(Shown(), "") << c.name;
        // A move within the button, which does not count as leaving it.
        MoveTo(button, POINT{40, 12});
        Wait(2000);
        EXPECT_EQ(Shown(), "") << c.name << ": stays away while the mouse is on the tool";
        // Leaving the tool lets the next case show the tip again after 500 ms.
        MoveTo(frame, POINT{300, 150});
        Wait(100);
    }
}

TEST_F(TooltipTest, RelayedRectangleToolsWithTheirOwnTexts)
{
    // Without TTF_SUBCLASS the tooltip learns the mouse position of this rectangle tool only from
    // the frame's relayed messages.
    relayTo = tip;
    char level[] = "Level";
    TOOLINFO tool{};
    tool.hwnd = frame;
    tool.uId = 77;
    // The rectangle is in the frame's client coordinates; hwnd and uId 77 together identify the
    // tool.
    tool.rect = RECT{200, 100, 260, 140};
    tool.lpszText = level;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // Lowers the initial delay to 200 ms, so Wait(200) is enough to show the tip.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);

    MoveTo(frame, POINT{210, 110});
    Wait(200);
    EXPECT_EQ(Shown(), "Level");
    char newText[] = "Output level";
    tool.lpszText = newText;
    // The tool is found by hwnd and uId; its tip shows the new text without any wait.
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(Shown(), "Output level");
    char back[80] = {};
    tool.lpszText = back;
    // For TTM_GETTEXT, wParam gives the size of the buffer that lpszText points to.
    SendMessage(tip, TTM_GETTEXT, sizeof back, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(back, "Output level");

    // Outside the rectangle in the same window: hidden at once.
    MoveTo(frame, POINT{100, 200});
    EXPECT_EQ(Shown(), "");
    // Deactivated: no tip at all.
    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    MoveTo(frame, POINT{220, 120});
    Wait(1000);
    EXPECT_EQ(Shown(), "");
    SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
    // After reactivation the mouse leaves and comes back, which starts a new initial delay.
    MoveTo(frame, POINT{100, 200});
    MoveTo(frame, POINT{220, 120});
    Wait(200);
    EXPECT_EQ(Shown(), "Output level");
    // Deleting the tool hides its tip at once and empties the tool list.
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(TooltipTest, AWindowToolIsFoundThroughItsParentsMessagesToo)
{
    // A disabled control's mouse goes to its parent, which relays it.
    relayTo = tip;
    TOOLINFO tool{};
    // No TTF_SUBCLASS: the disabled button's mouse reaches the tooltip only through the frame's
    // relay, and the relayed point falls on the button.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = frame;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    EnableWindow(button, FALSE);
    MoveTo(button, POINT{30, 10});
    Wait(500);
    EXPECT_EQ(Shown(), "Play the bank");
    MoveTo(frame, POINT{300, 150});
    EXPECT_EQ(Shown(), "");
}

TEST_F(TooltipTest, WithoutAlwaysTipOnlyWhileTheOwnerIsActive)
{
    // Replaced by a tooltip with neither TTS_ALWAYSTIP nor WS_EX_TOPMOST.
    DestroyWindow(tip);
    tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
    AddButtonTool();
    SetActiveWindow(frame);
    MoveTo(button, POINT{30, 10});
    Wait(500);
    EXPECT_EQ(Shown(), "Play the bank");
    // Leaving the tool first makes the return below start a fresh delay.
    MoveTo(frame, POINT{300, 150});
    Wait(100);
    // other records into the same log, so it passes through the same handler. Activating it takes
    // activation from the frame.
    HWND other = CreateWindowEx(0, kLogClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 100, 100,
                                nullptr, nullptr, nullptr, &log);
    SetActiveWindow(other);
    MoveTo(button, POINT{30, 10});
    Wait(1000);
    EXPECT_EQ(Shown(), "");
    DestroyWindow(other);
}

TEST_F(TooltipTest, ToolbarButtonsAskTheirParentByCommand)
{
    // Two enabled buttons with command ids 300 and 301 and bitmap index 0.
    TBBUTTON buttons[] = {
        {0, 300, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {0, 301, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    };
    // TBSTYLE_TOOLTIPS gives the toolbar its own tooltip with one tool per button. The toolbar has
    // control id 9 and no bitmaps, and the 2 is the button count.
    HWND bar = CreateToolbarEx(frame, WS_VISIBLE | TBSTYLE_TOOLTIPS, 9, 0, nullptr, 0, buttons, 2, 0, 0, 0, 0,
                               sizeof(TBBUTTON));
    ASSERT_NE(bar, nullptr);
    HWND barTip = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(barTip, nullptr);
    EXPECT_EQ(SendMessage(barTip, TTM_GETTOOLCOUNT, 0, 0), 2);
    RECT second{};
    SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    answer = "Remove";
    // The centre of the second button in toolbar client coordinates: a rect of {23, 2, 46, 24}
    // gives (34, 13).
    MoveTo(bar, POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    Wait(500);
    // The toolbar's tools use the button's command id as uId, not a handle, so TTF_IDISHWND is
    // clear. The request goes to the frame, the toolbar's parent, which answers "Remove".
    EXPECT_EQ(asked, std::vector<UINT_PTR>{301});
    EXPECT_FALSE(askedFlags & TTF_IDISHWND);
    ASSERT_TRUE(IsWindowVisible(barTip));
    char text[32] = {};
    GetWindowText(barTip, text, sizeof text);
    EXPECT_STREQ(text, "Remove");
    DestroyWindow(bar);
    // Destroying the toolbar also destroys its tooltip.
    EXPECT_FALSE(IsWindow(barTip));
}

} // namespace
