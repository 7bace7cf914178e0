// Status bars and toolbars: parts and their texts, placement along the
// parent, button states, check groups, and the WM_COMMAND of a click.
#include "platform/gdi/gdi.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win_tests;

// r is in hwnd's client coordinates. The result is a screen point, as the input injector takes.
POINT CenterOfRect(HWND hwnd, RECT r)
{
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(hwnd, &p);
    return p;
}

// Each test gets a visible frame whose messages go to log. Commands reads the frame's WM_COMMANDs
// back from that log.
class BarsTest : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // Registers the common control classes before any status bar or toolbar is made.
        InitCommonControls();
        frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 450, 350});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // Destroying the frame ends its controls, which free their state.
        if (IsWindow(frame)) DestroyWindow(frame);
        WinTest::TearDown();
    }
    std::vector<std::pair<WORD, WORD>> Commands() const
    {
        std::vector<std::pair<WORD, WORD>> out;
        // Keeps only WM_COMMAND sent to the frame. Each is split into (command id from the low
        // word, notification code from the high word).
        for (const auto& m : log.messages)
            if (m.hwnd == frame && m.message == WM_COMMAND)
                out.emplace_back(LOWORD(static_cast<DWORD>(m.wParam)), HIWORD(static_cast<DWORD>(m.wParam)));
        return out;
    }
    WindowLog log;
    HWND frame = nullptr;
};

// Converts the child's window rectangle into its parent's client coordinates by converting both
// corners.
RECT PlaceIn(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(GetParent(child), &tl);
    ScreenToClient(GetParent(child), &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

TEST_F(BarsTest, StatusBarKeepsPartsAndTexts)
{
    HWND bar = CreateStatusWindow(WS_VISIBLE | SBARS_SIZEGRIP, "Ready", frame, 7);
    ASSERT_NE(bar, nullptr);
    char text[64] = {};
    // The low word is the text length (5 for "Ready") and the high word the drawing type (0).
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), MAKELRESULT(5, 0));
    EXPECT_STREQ(text, "Ready");

    // -1 makes the last part run to the bar's right edge.
    int rights[3] = {120, 200, -1};
    EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
    int back[3] = {};
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(back)), 3);
    EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(rights, rights + 3));
    // With no buffer, SB_GETPARTS still answers the number of parts.
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 0, 0), 3);
    // Zero parts and 300 parts are both refused. The three parts set above stay, as the checks
    // below rely on them.
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(rights)));
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 300, reinterpret_cast<LPARAM>(rights)));

    struct Case {
        WPARAM part;
        const char* text;
        WPARAM type;
    };
    // The drawing type is OR-ed into wParam with the part index. SB_GETTEXTLENGTH answers the
    // length in its low word and the type in its high word: "\tNUM" counts 4, the tab included.
    // The last case leaves part 0 empty.
    for (const Case& c : {Case{1, "CAP", SBT_NOBORDERS}, Case{2, "\tNUM", SBT_POPOUT}, Case{0, "", 0}}) {
        EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, c.part | c.type, reinterpret_cast<LPARAM>(c.text)));
        LRESULT length = SendMessage(bar, SB_GETTEXTLENGTH, c.part, 0);
        EXPECT_EQ(LOWORD(static_cast<DWORD>(length)), std::string(c.text).size());
        EXPECT_EQ(HIWORD(static_cast<DWORD>(length)), c.type);
        SendMessage(bar, SB_GETTEXT, c.part, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, c.text);
    }
    // The first part keeps its text when the parts change; a part past the end is refused.
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("x")));
    RECT part{};
    EXPECT_TRUE(SendMessage(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
    // Part 1 starts 2 pixels past part 0's right edge of 120 and ends at its own right edge of
    // 200.
    EXPECT_EQ(part.left, 122);
    EXPECT_EQ(part.right, 200);

    // Simple mode shows its own text over the whole width and back.
    SendMessage(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    // In simple mode the text is held under SB_SIMPLEID, apart from the parts' texts.
    SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Opens a file"));
    SendMessage(bar, SB_GETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Opens a file");
    SendMessage(bar, SB_SIMPLE, FALSE, 0);
    // Leaving simple mode shows the parts' texts again, unchanged.
    SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "CAP");
}

// Two passes: the frame's first size, then a smaller one. The bars are told of the resize by
// WM_SIZE and TB_AUTOSIZE before being measured.
TEST_F(BarsTest, BarsFollowTheParentsEdges)
{
    HWND status = CreateStatusWindow(WS_VISIBLE, "", frame, 1);
    HWND tools = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(tools, nullptr);
    for (int size : {0, 1}) {
        if (size) {
            SetWindowPos(frame, nullptr, 0, 0, 300, 260, SWP_NOMOVE | SWP_NOZORDER);
            SendMessage(status, WM_SIZE, 0, 0);
            SendMessage(tools, TB_AUTOSIZE, 0, 0);
        }
        RECT area;
        GetClientRect(frame, &area);
        RECT s = PlaceIn(status), t = PlaceIn(tools);
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.right, area.right);
        EXPECT_EQ(s.bottom, area.bottom);
        // The status bar sits on the bottom edge across the full width. The toolbar sits on the
        // top edge at a fixed height.
        EXPECT_GT(s.bottom - s.top, 12);
        EXPECT_EQ(t.top, 0);
        EXPECT_EQ(t.right, area.right);
        EXPECT_EQ(t.bottom - t.top, 2 + 22 + 2);
    }
}

// A toolbar with New, Open, a separator, Bold (check), Left and Right (a
// check group).
class ToolbarTest : public BarsTest {
  protected:
    // Command ids 100..104, in the order the buttons appear. The separator uses id 0.
    enum : int { kNew = 100, kOpen, kBold, kLeft, kRight };
    void SetUp() override
    {
        BarsTest::SetUp();
        HDC screen = GetDC(nullptr);
        // One strip of five 16 x 15 images, matching the count and image size passed to
        // CreateToolbarEx.
        images = CreateCompatibleBitmap(screen, 16 * 5, 15);
        ReleaseDC(nullptr, screen);
        std::vector<TBBUTTON> buttons = {
            {0, kNew, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {1, kOpen, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
            {2, kBold, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
            {3, kLeft, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, 0},
            {4, kRight, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
        };
        // With a null instance, the id argument carries the bitmap handle itself. Zero button
        // sizes leave the toolbar to pick its own.
        bar = CreateToolbarEx(frame, WS_VISIBLE | TBSTYLE_FLAT, 9, 5, nullptr,
                              reinterpret_cast<UINT_PTR>(images), buttons.data(),
                              static_cast<int>(buttons.size()), 0, 0, 16, 15, sizeof(TBBUTTON));
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The frame, and with it the toolbar, is destroyed before the bitmap it draws from is
        // deleted.
        DestroyWindow(frame);
        DeleteObject(images);
        BarsTest::TearDown();
    }
    void ClickButton(int command)
    {
        RECT r{};
        // Command id to index, then index to item rectangle (in the bar's client coordinates),
        // then its centre on screen.
        SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(SendMessage(bar, TB_COMMANDTOINDEX, command, 0)),
                    reinterpret_cast<LPARAM>(&r));
        win_input::Click(CenterOfRect(bar, r));
        Pump();
    }
    HBITMAP images = nullptr;
    HWND bar = nullptr;
};

TEST_F(ToolbarTest, ButtonsAndTheirStatesThroughMessages)
{
    // The separator counts as one of the six.
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, kOpen, 0), TRUE);
    EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, kOpen, FALSE));
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, kOpen, 0), FALSE);
    // An unknown command id answers -1 rather than FALSE, and enabling it fails.
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, 999, 0), -1);
    EXPECT_FALSE(SendMessage(bar, TB_ENABLEBUTTON, 999, TRUE));

    EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, kBold, TRUE));
    EXPECT_EQ(SendMessage(bar, TB_GETSTATE, kBold, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
    // Checking one button of a group unchecks the others.
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kLeft, 0), TRUE);
    SendMessage(bar, TB_CHECKBUTTON, kRight, TRUE);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kLeft, 0), FALSE);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kRight, 0), TRUE);
    EXPECT_TRUE(SendMessage(bar, TB_SETSTATE, kNew, TBSTATE_ENABLED | TBSTATE_PRESSED));
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONPRESSED, kNew, 0), TRUE);

    // Inserting and deleting move the others along.
    TBBUTTON save{1, 200, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    // Inserting at index 2 puts the new button before the separator, so kBold moves from index 3
    // to 4.
    EXPECT_TRUE(SendMessage(bar, TB_INSERTBUTTON, 2, reinterpret_cast<LPARAM>(&save)));
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 200, 0), 2);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, kBold, 0), 4);
    RECT second{}, third{};
    SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // The inserted button starts exactly where the one before it ends.
    EXPECT_EQ(third.left, second.right);
    // Deleting index 2 removes the inserted button; index 20 is past the end and is refused. The
    // separator is back at index 2 and the count is six again.
    EXPECT_TRUE(SendMessage(bar, TB_DELETEBUTTON, 2, 0));
    EXPECT_FALSE(SendMessage(bar, TB_DELETEBUTTON, 20, 0));
    TBBUTTON got{};
    EXPECT_TRUE(SendMessage(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.fsStyle, TBSTYLE_SEP);
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 6);
}

TEST_F(ToolbarTest, ImagesComeFromBitmapsOrTheProgramsBitmapResources)
{
    // Five images were added at creation; the program's picture (32 pixels
    // wide) holds two more, a bitmap handle one.
    TBADDBITMAP resource{nullptr, 138};
    // TB_ADDBITMAP answers the index of the first image it added. Five exist, so the resource's
    // two images start at 5 and the handle's one starts at 5 + 2 = 7.
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&resource)), 5);
    TBADDBITMAP handle{nullptr, reinterpret_cast<UINT_PTR>(images)};
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&handle)), 7);
    TBADDBITMAP missing{nullptr, 9999};
    // An unknown resource id and a null TBADDBITMAP both answer -1.
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&missing)), -1);
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 1, 0), -1);
}

TEST_F(ToolbarTest, FlatButtonsRaiseUnderTheMouseUntilItLeaves)
{
    // The test clock controls time, so the hot item's timing depends only on Advance below.
    TestClock clock;
    RECT r{};
    SendMessage(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    win_input::MoveMouse(CenterOfRect(bar, r));
    Pump();
    // Index 3 is kBold, after the separator at index 2.
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 3);
    SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    SendMessage(bar, TB_ENABLEBUTTON, kOpen, FALSE);
    win_input::MoveMouse(CenterOfRect(bar, r)); // a disabled button stays flat
    Pump();
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
    SendMessage(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    win_input::MoveMouse(CenterOfRect(bar, r));
    Pump();
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 0);
    // The toolbar gets no mouse message here. Its hot item clears only once the clock moves 100 on
    // and the pending messages are pumped.
    win_input::MoveMouse(POINT{300, 300}); // onto the frame: the toolbar hears nothing
    Pump();
    clock.Advance(100);
    Pump();
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, ClickSendsTheCommandOnReleaseInside)
{
    ClickButton(kNew);
    // A click sends the button's id with BN_CLICKED in the high word.
    EXPECT_EQ(Commands(), (std::vector<std::pair<WORD, WORD>>{{kNew, BN_CLICKED}}));

    // Pressed, then released elsewhere: nothing.
    RECT r{};
    SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    win_input::MoveMouse(CenterOfRect(bar, r));
    // Pressing shows kOpen pressed. Releasing outside the button undoes that and sends no command.
    win_input::PressButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONPRESSED, kOpen, 0), TRUE);
    win_input::MoveMouse(POINT{300, 300});
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONPRESSED, kOpen, 0), FALSE);
    EXPECT_EQ(Commands().size(), 1u);

    // A disabled button does nothing; a check button toggles; a group button checks alone.
    SendMessage(bar, TB_ENABLEBUTTON, kOpen, FALSE);
    // The disabled kOpen adds nothing to the log. The two kBold clicks toggle it on and off, each
    // sending a command.
    ClickButton(kOpen);
    ClickButton(kBold);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kBold, 0), TRUE);
    ClickButton(kBold);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kBold, 0), FALSE);
    ClickButton(kRight);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kRight, 0), TRUE);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kLeft, 0), FALSE);
    // Clicking a group button that is already checked leaves it checked and still sends a command.
    ClickButton(kRight);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, kRight, 0), TRUE);
    EXPECT_EQ(Commands(), (std::vector<std::pair<WORD, WORD>>{{kNew, BN_CLICKED},
                                                              {kBold, BN_CLICKED},
                                                              {kBold, BN_CLICKED},
                                                              {kRight, BN_CLICKED},
                                                              {kRight, BN_CLICKED}}));
}

} // namespace
