// Trackbars, up-down controls and progress bars: set and read back through
// messages, clamping and wrapping, and the scroll and notify messages each
// key, click and drag causes.
#include "platform/win/core/test_clock.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include "platform/base/wide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win_tests;

// One scroll message as the frame got it: the message, its code and 16-bit position from wParam,
// and the sending control from lParam. The defaulted == lets whole vectors be compared.
struct Scroll {
    UINT message;
    WORD code;
    WORD pos;
    HWND from;
    bool operator==(const Scroll&) const = default;
};

// The iPos and iDelta of one UDN_DELTAPOS.
struct Delta {
    int pos;
    int delta;
    bool operator==(const Delta&) const = default;
};

class ControlsTest : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        InitCommonControls();
        // Answers only UDN_DELTAPOS, recording it and returning 1 to cancel the step while
        // cancelDeltas is set. Every other message gets nullopt.
        log.handler = [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg != WM_NOTIFY) return std::nullopt;
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code != UDN_DELTAPOS) return std::nullopt;
            // NMUPDOWN begins with an NMHDR, so the same lParam is read again as the larger
            // struct.
            auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
            deltas.push_back({change->iPos, change->iDelta});
            return cancelDeltas ? 1 : 0;
        };
        frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 440, 340});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // Destroying the frame ends its controls, which free their state.
        if (IsWindow(frame)) DestroyWindow(frame);
        WinTest::TearDown();
    }
    // Controls are children of frame, so their scroll and notify messages reach the logged frame.
    // The id travels as the HMENU argument.
    HWND Make(const char* cls, DWORD style, RECT place, UINT id = 10)
    {
        HWND h = CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, frame,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    // Returns the frame's scroll messages in order and clears the whole log, so a call before an
    // action throws away what setup caused.
    std::vector<Scroll> TakeScrolls()
    {
        std::vector<Scroll> out;
        for (const auto& m : log.messages)
            if (m.hwnd == frame && (m.message == WM_HSCROLL || m.message == WM_VSCROLL))
                out.push_back({m.message, LOWORD(static_cast<DWORD>(m.wParam)),
                               HIWORD(static_cast<DWORD>(m.wParam)), reinterpret_cast<HWND>(m.lParam)});
        log.messages.clear();
        return out;
    }
    // Turns a client point of hwnd into the screen point the win_input mouse calls are given here.
    static POINT ScreenPoint(HWND hwnd, POINT p)
    {
        ClientToScreen(hwnd, &p);
        return p;
    }
    WindowLog log;
    HWND frame = nullptr;
    std::vector<Delta> deltas;
    bool cancelDeltas = false;
};

LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0)
{
    return SendMessage(h, msg, w, l);
}

using Trackbar = ControlsTest;

TEST_F(Trackbar, SettingsReadBackAndThePositionStaysInRange)
{
    HWND tb = Make(TRACKBAR_CLASS, TBS_AUTOTICKS, RECT{10, 10, 210, 40});
    EXPECT_EQ(Send(tb, TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Send(tb, TBM_GETRANGEMAX), 100);
    // The defaults: a 0 to 100 range, a page of 20 and a line of 1.
    EXPECT_EQ(Send(tb, TBM_GETPAGESIZE), 20);
    EXPECT_EQ(Send(tb, TBM_GETLINESIZE), 1);
    Send(tb, TBM_SETRANGE, TRUE, MAKELPARAM(10, 60));
    EXPECT_EQ(Send(tb, TBM_GETPOS), 10); // pulled into the new range
    struct Case {
        LPARAM set;
        LRESULT got;
    };
    // 61 is clamped to 60, and -5 is raised to 10.
    for (Case c : {Case{35, 35}, Case{61, 60}, Case{-5, 10}, Case{60, 60}}) {
        Send(tb, TBM_SETPOS, TRUE, c.set);
        EXPECT_EQ(Send(tb, TBM_GETPOS), c.got) << c.set;
    }
    // Lowering the top to 40 pulls the position 60 down to 40.
    Send(tb, TBM_SETRANGEMAX, TRUE, 40);
    EXPECT_EQ(Send(tb, TBM_GETPOS), 40);
    Send(tb, TBM_SETRANGEMIN, TRUE, -20);
    EXPECT_EQ(Send(tb, TBM_GETRANGEMIN), -20);
    // Answers the page size it replaces: 12 here with the 60-wide range, where the 100-wide
    // default gave 20.
    EXPECT_EQ(Send(tb, TBM_SETPAGESIZE, 0, 7), 12);
    EXPECT_EQ(Send(tb, TBM_GETPAGESIZE), 7);
    EXPECT_EQ(Send(tb, TBM_SETLINESIZE, 0, 3), 1);
    EXPECT_EQ(Send(tb, TBM_GETLINESIZE), 3);

    // Ticks: the two ends, every 20 with TBS_AUTOTICKS, and the ones set.
    Send(tb, TBM_SETTICFREQ, 20, 0);
    EXPECT_EQ(Send(tb, TBM_GETNUMTICS), 2 + 2); // 0 and 20 between -20 and 40
    EXPECT_TRUE(Send(tb, TBM_SETTIC, 0, 5));
    // 99 lies outside -20 to 40, so the tick is refused.
    EXPECT_FALSE(Send(tb, TBM_SETTIC, 0, 99));
    EXPECT_EQ(Send(tb, TBM_GETTIC, 0), 5);
    EXPECT_EQ(Send(tb, TBM_GETNUMTICS), 5);
    Send(tb, TBM_CLEARTICS, TRUE);
    // TBM_CLEARTICS removes only the tick set at 5.
    EXPECT_EQ(Send(tb, TBM_GETNUMTICS), 4);
    HWND plain = Make(TRACKBAR_CLASS, TBS_NOTICKS, RECT{10, 50, 210, 80});
    // With TBS_NOTICKS, a tick cannot be set and none are counted.
    EXPECT_FALSE(Send(plain, TBM_SETTIC, 0, 5));
    EXPECT_EQ(Send(plain, TBM_GETNUMTICS), 0);
}

TEST_F(Trackbar, KeysStepAndEndOnRelease)
{
    struct Case {
        DWORD style;
        int key;
        LRESULT pos;
        WORD code;
    };
    // From 50 with a page of 10, a line key moves 1, a page key 10, and Home and End go to 0 and
    // 100. The key press sends the step's code, and the release sends TB_ENDTRACK.
    const Case cases[] = {
        {0, VK_RIGHT, 51, TB_LINEDOWN},   {0, VK_LEFT, 49, TB_LINEUP},   {TBS_VERT, VK_DOWN, 51, TB_LINEDOWN},
        {TBS_VERT, VK_UP, 49, TB_LINEUP}, {0, VK_NEXT, 60, TB_PAGEDOWN}, {0, VK_PRIOR, 40, TB_PAGEUP},
        {0, VK_HOME, 0, TB_TOP},          {0, VK_END, 100, TB_BOTTOM},
    };
    for (const Case& c : cases) {
        // Vertical cases get a tall rectangle.
        HWND tb = Make(TRACKBAR_CLASS, c.style, c.style ? RECT{10, 10, 40, 210} : RECT{10, 10, 210, 40});
        Send(tb, TBM_SETPAGESIZE, 0, 10);
        Send(tb, TBM_SETPOS, TRUE, 50);
        SetFocus(tb);
        Pump();
        TakeScrolls();
        win_input::PressAndReleaseKey(c.key);
        Pump();
        EXPECT_EQ(Send(tb, TBM_GETPOS), c.pos) << c.key;
        UINT message = c.style ? WM_VSCROLL : WM_HSCROLL;
        EXPECT_EQ(TakeScrolls(),
                  (std::vector<Scroll>{{message, c.code, 0, tb}, {message, TB_ENDTRACK, 0, tb}}))
            << c.key;
        DestroyWindow(tb);
    }
}

TEST_F(Trackbar, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND tb = Make(TRACKBAR_CLASS, 0, RECT{10, 10, 210, 40});
    Send(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    RECT thumb{}, channel{};
    Send(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Send(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The drag starts at the centre of the thumb.
    POINT grab{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    win_input::MoveMouse(ScreenPoint(tb, grab));
    win_input::PressButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(GetFocus(), tb);
    // Half way along the channel, then past its end.
    win_input::MoveMouse(ScreenPoint(tb, POINT{(channel.left + channel.right) / 2, grab.y}));
    Pump();
    EXPECT_EQ(Send(tb, TBM_GETPOS), 5);
    // Released past the channel's end and 30 pixels below, the position stays clamped at 10.
    win_input::MoveMouse(ScreenPoint(tb, POINT{channel.right + 40, grab.y + 30}));
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(Send(tb, TBM_GETPOS), 10);
    // Each move sends TB_THUMBTRACK with the position in the high word. The release sends
    // TB_THUMBPOSITION and then TB_ENDTRACK.
    EXPECT_EQ(TakeScrolls(), (std::vector<Scroll>{{WM_HSCROLL, TB_THUMBTRACK, 5, tb},
                                                  {WM_HSCROLL, TB_THUMBTRACK, 10, tb},
                                                  {WM_HSCROLL, TB_THUMBPOSITION, 10, tb},
                                                  {WM_HSCROLL, TB_ENDTRACK, 0, tb}}));
}

TEST_F(Trackbar, HoldingBesideTheThumbPagesTowardTheClick)
{
    TestClock clock;
    HWND tb = Make(TRACKBAR_CLASS, TBS_VERT | TBS_BOTH, RECT{10, 10, 50, 230});
    Send(tb, TBM_SETPAGESIZE, 0, 30);
    RECT channel{};
    Send(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // A press 4 pixels above the bottom of the channel is below the thumb at 0, so the trackbar
    // pages down.
    win_input::MoveMouse(ScreenPoint(tb, POINT{(channel.left + channel.right) / 2, channel.bottom - 4}));
    win_input::PressButton(win_input::Button::Left);
    Pump();
    // The press pages once, to 30. The repeat starts only at 400 ms, so 399 changes nothing.
    EXPECT_EQ(Send(tb, TBM_GETPOS), 30);
    clock.Advance(399);
    Pump();
    EXPECT_EQ(Send(tb, TBM_GETPOS), 30);
    clock.Advance(1);
    Pump();
    EXPECT_EQ(Send(tb, TBM_GETPOS), 60);
    // From 60, the repeats every 100 ms reach 90 and then 100, where the click is; the remaining
    // ticks do nothing. That makes four TB_PAGEDOWN plus TB_ENDTRACK.
    for (int i = 0; i < 5; ++i) {
        clock.Advance(100);
        Pump();
    }
    EXPECT_EQ(Send(tb, TBM_GETPOS), 100); // stops where the click is
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    std::vector<Scroll> got = TakeScrolls();
    ASSERT_EQ(got.size(), 5u);
    for (std::size_t i = 0; i + 1 < got.size(); ++i)
        EXPECT_EQ(got[i], (Scroll{WM_VSCROLL, TB_PAGEDOWN, 0, tb}));
    EXPECT_EQ(got.back(), (Scroll{WM_VSCROLL, TB_ENDTRACK, 0, tb}));
}

using UpDown = ControlsTest;

TEST_F(UpDown, RangeAndPositionReadBack)
{
    HWND ud = Make(UPDOWN_CLASS, 0, RECT{10, 10, 26, 40});
    EXPECT_EQ(Send(ud, UDM_GETRANGE), MAKELRESULT(0, 100)); // upper 0, lower 100
    // The low word is the upper end (127) and the high word is the lower end (-1).
    Send(ud, UDM_SETRANGE, 0, MAKELPARAM(127, static_cast<WORD>(-1)));
    EXPECT_EQ(Send(ud, UDM_GETRANGE), MAKELRESULT(127, static_cast<WORD>(-1)));
    struct Case {
        int set;
        int got;
    };
    // 200 is clamped to 127 and -9 to -1. The low word is read as a SHORT so -1 keeps its sign.
    for (Case c : {Case{5, 5}, Case{200, 127}, Case{-9, -1}}) {
        Send(ud, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(c.set), 0));
        EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<DWORD>(Send(ud, UDM_GETPOS)))), c.got) << c.set;
    }
    Send(ud, UDM_SETRANGE32, 1000, 100000);
    int lower = 0, upper = 0;
    Send(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1000);
    EXPECT_EQ(upper, 100000);
    EXPECT_EQ(Send(ud, UDM_SETPOS32, 0, 70000), -1); // the old one: a new range does not move it
    BOOL error = TRUE;
    EXPECT_EQ(Send(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 70000);
    // The position came back without error.
    EXPECT_FALSE(error);
}

TEST_F(UpDown, BuddyIsPlacedWrittenAndRead)
{
    HWND edit = Make(WC_EDIT, WS_BORDER, RECT{10, 10, 90, 30}, 20);
    // UDS_AUTOBUDDY binds the edit made just before. UDS_ALIGNRIGHT narrows it by the up-down's 14
    // pixels, puts the up-down at its right edge and makes it the edit's height.
    HWND ud = Make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                   RECT{0, 0, 14, 10}, 21);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(ud, UDM_GETBUDDY)), edit);
    RECT e, u;
    GetWindowRect(edit, &e);
    GetWindowRect(ud, &u);
    EXPECT_EQ(e.right - e.left, 80 - 14);
    EXPECT_EQ(u.left, e.right);
    EXPECT_EQ(u.bottom - u.top, 20);

    Send(ud, UDM_SETRANGE32, -5000, 5000);
    Send(ud, UDM_SETPOS32, 0, 1234);
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "1,234");
    Send(ud, UDM_SETPOS32, 0, -4321);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "-4,321");

    // The buddy's text is read back; something else is an error.
    SetWindowText(edit, "42");
    // With a buddy, UDM_GETPOS reads the buddy's text: 42 in the low word, and 0 in the high word
    // when there is no error.
    EXPECT_EQ(Send(ud, UDM_GETPOS), MAKELRESULT(42, 0));
    SetWindowText(edit, "4x");
    // A nonzero high word marks text that is not a number.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(Send(ud, UDM_GETPOS))), 1);

    // The arrow keys in the buddy step the up-down.
    SetWindowText(edit, "7");
    SetFocus(edit);
    // UDS_ARROWKEYS lets Up in the buddy step 7 to 8, reported as SB_THUMBPOSITION with 8, then
    // SB_ENDSCROLL.
    win_input::PressAndReleaseKey(VK_UP);
    Pump();
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "8");
    EXPECT_EQ(TakeScrolls(), (std::vector<Scroll>{{WM_VSCROLL, SB_THUMBPOSITION, 8, ud},
                                                  {WM_VSCROLL, SB_ENDSCROLL, 0, ud}}));

    HWND plain = Make(UPDOWN_CLASS, UDS_NOTHOUSANDS | UDS_SETBUDDYINT, RECT{100, 10, 114, 30}, 22);
    Send(plain, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    Send(plain, UDM_SETRANGE32, 0, 99999);
    // UDS_NOTHOUSANDS writes the number without a separator.
    Send(plain, UDM_SETPOS32, 0, 12345);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "12345");
}

TEST_F(UpDown, ClicksAskTheParentThenClampOrWrap)
{
    struct Case {
        const char* name;
        DWORD style;
        int lower, upper, start;
        bool upArrow;
        bool cancel;
        int end;
        Delta asked;
    };
    // A click asks the parent first with the current position and a delta of ±1. With the default
    // range, where lower is 100 and upper is 0, the up arrow steps 50 down to 49. At the top, the
    // parent is still asked, but the position stays 16 unless UDS_WRAP sends it to 1. A cancelled
    // step leaves 5 and sends only SB_ENDSCROLL.
    const Case cases[] = {
        {"up", 0, 1, 16, 5, true, false, 6, {5, 1}},
        {"down", 0, 1, 16, 5, false, false, 4, {5, -1}},
        {"the default range runs downward", 0, 100, 0, 50, true, false, 49, {50, -1}},
        {"clamped at the top", 0, 1, 16, 16, true, false, 16, {16, 1}},
        {"wraps past the top", UDS_WRAP, 1, 16, 16, true, false, 1, {16, 1}},
        {"wraps past the bottom", UDS_WRAP, 1, 16, 1, false, false, 16, {1, -1}},
        {"the parent cancels", 0, 1, 16, 5, true, true, 5, {5, 1}},
    };
    for (const Case& c : cases) {
        HWND ud = Make(UPDOWN_CLASS, c.style, RECT{10, 10, 26, 50});
        // UDM_SETRANGE32 takes the lower end in wParam and the upper end in lParam.
        Send(ud, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
        Send(ud, UDM_SETPOS32, 0, c.start);
        cancelDeltas = c.cancel;
        deltas.clear();
        TakeScrolls();
        // In the 16 x 40 control, y 5 lies on the upper arrow and y 35 on the lower one.
        win_input::Click(ScreenPoint(ud, POINT{8, c.upArrow ? 5 : 35}));
        Pump();
        EXPECT_EQ(Send(ud, UDM_GETPOS32), c.end) << c.name;
        EXPECT_EQ(deltas, std::vector<Delta>{c.asked}) << c.name;
        std::vector<Scroll> expected;
        if (c.end != c.start)
            expected.push_back({WM_VSCROLL, SB_THUMBPOSITION, static_cast<WORD>(c.end), ud});
        expected.push_back({WM_VSCROLL, SB_ENDSCROLL, 0, ud});
        EXPECT_EQ(TakeScrolls(), expected) << c.name;
        DestroyWindow(ud);
    }
}

TEST_F(UpDown, HoldingAnArrowRepeats)
{
    TestClock clock;
    HWND ud = Make(UPDOWN_CLASS, UDS_HORZ, RECT{10, 10, 40, 26});
    Send(ud, UDM_SETRANGE32, 0, 100);
    // The press steps 0 to 1, the repeat at 400 ms gives 2, and 100 ms later gives 3.
    win_input::MoveMouse(ScreenPoint(ud, POINT{25, 8})); // the right arrow counts up
    win_input::PressButton(win_input::Button::Left);
    Pump();
    clock.Advance(400);
    Pump();
    clock.Advance(100);
    Pump();
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(Send(ud, UDM_GETPOS32), 3);
    std::vector<Scroll> got = TakeScrolls();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(got.back(), (Scroll{WM_HSCROLL, SB_ENDSCROLL, 0, ud}));
}

using Progress = ControlsTest;

TEST_F(Progress, PositionStaysInRangeAndStepsStartOver)
{
    HWND bar = Make(PROGRESS_CLASS, 0, RECT{10, 10, 210, 30});
    struct Case {
        const char* name;
        UINT msg;
        WPARAM w;
        LPARAM l;
        LRESULT answer;
        LRESULT pos;
    };
    // Each message answers the value it replaces. Setting 140 is clamped to 100, the delta of -30
    // gives 70, and the default step of 10 gives 80. With a step of 25, 80 + 25 is 105, past 100,
    // and lands on 5. The 10 to 50 range pulls 5 up to 10, the 32-bit range pulls it to 1000, and
    // 3 is refused as below 1000.
    const Case cases[] = {
        {"set", PBM_SETPOS, 40, 0, 0, 40},
        {"set above", PBM_SETPOS, 140, 0, 40, 100},
        {"delta down", PBM_DELTAPOS, static_cast<WPARAM>(-30), 0, 100, 70},
        {"step", PBM_STEPIT, 0, 0, 70, 80},
        {"new step", PBM_SETSTEP, 25, 0, 10, 80},
        {"step past the top starts over", PBM_STEPIT, 0, 0, 80, 5},
        {"narrower range pulls the position in", PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELRESULT(0, 100),
         10},
        {"32-bit range", PBM_SETRANGE32, 1000, 200000, MAKELRESULT(10, 50), 1000},
        {"set below", PBM_SETPOS, 3, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(bar, c.msg, c.w, c.l), c.answer) << c.name;
        EXPECT_EQ(Send(bar, PBM_GETPOS), c.pos) << c.name;
    }
    PBRANGE range{};
    // TRUE answers the low end and fills the struct; FALSE answers the high end.
    EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 1000);
    EXPECT_EQ(range.iHigh, 200000);
    EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE, 0), 200000);
}

// Scroll messages a dialog procedure saw.
std::vector<Scroll>* g_dialogScrolls = nullptr;

// Records scroll messages and returns TRUE for them. Otherwise returns TRUE only for
// WM_INITDIALOG.
INT_PTR ScrollRecordingProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && g_dialogScrolls) {
        g_dialogScrolls->push_back({msg, LOWORD(static_cast<DWORD>(wParam)),
                                    HIWORD(static_cast<DWORD>(wParam)), reinterpret_cast<HWND>(lParam)});
        return TRUE;
    }
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

using InDialog = ControlsTest;

TEST_F(InDialog, BuiltFromATemplateAndDrivenByTheKeyboard)
{
    // Every item gets WS_CHILD | WS_VISIBLE and empty text.
    auto item = [](const char* cls, UINT id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy) {
        return DialogItemTemplate{W(cls), W(""), id, style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy};
    };
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    t.cx = 140;
    t.cy = 70;
    t.caption = W("Channel");
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        item("EDIT", 1, WS_BORDER | WS_TABSTOP, 7, 7, 40, 12),
        item("msctls_updown32", 2, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 10,
             12),
        item("msctls_trackbar32", 3, WS_TABSTOP | TBS_AUTOTICKS, 7, 25, 100, 16),
        item("msctls_progress32", 4, 0, 7, 45, 100, 10),
    };
    std::vector<Scroll> scrolls;
    g_dialogScrolls = &scrolls;
    HWND dlg = CreateDialogIndirectParam(nullptr, t, nullptr, ScrollRecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    SetActiveWindow(dlg);
    // Sends every queued message through IsDialogMessage, so Tab and the arrows get the dialog's
    // handling.
    auto pump = [dlg] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    };
    HWND edit = GetDlgItem(dlg, 1), spin = GetDlgItem(dlg, 2), slider = GetDlgItem(dlg, 3);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
    // The upper end is 16 and the lower end is 1.
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(16, 1));
    SendMessage(spin, UDM_SETPOS, 0, 5);
    char text[16];
    GetDlgItemText(dlg, 1, text, sizeof text);
    EXPECT_STREQ(text, "5");

    SetFocus(edit);
    pump();
    win_input::PressAndReleaseKey(VK_UP);
    pump();
    GetDlgItemText(dlg, 1, text, sizeof text);
    EXPECT_STREQ(text, "6");
    // The up-down has no WS_TABSTOP, so Tab goes from the edit to the trackbar.
    win_input::PressAndReleaseKey(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), slider);
    win_input::PressAndReleaseKey(VK_RIGHT);
    pump();
    EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 1);
    // The up-down, not made with UDS_HORZ, reports through WM_VSCROLL, and the trackbar through
    // WM_HSCROLL.
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, SB_THUMBPOSITION, 6, spin},
                                            {WM_VSCROLL, SB_ENDSCROLL, 0, spin},
                                            {WM_HSCROLL, TB_LINEDOWN, 0, slider},
                                            {WM_HSCROLL, TB_ENDTRACK, 0, slider}}));
    SendDlgItemMessage(dlg, 4, PBM_SETPOS, 30, 0);
    EXPECT_EQ(SendDlgItemMessage(dlg, 4, PBM_GETPOS, 0, 0), 30);
    // Cleared before scrolls goes out of scope.
    g_dialogScrolls = nullptr;
    DestroyWindow(dlg);
}

} // namespace
