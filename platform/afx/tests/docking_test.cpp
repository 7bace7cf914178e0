// Control bars docked on each side of a frame: placed by DockControlBar
// and by the user's drag, refused where the frame or the bar does not
// allow it, standing vertically on the left and right with their buttons
// still sending commands; their tips and fly-by prompts.
#include "platform/afx/tests/afx_fixture.h"
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/core/test_clock.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <string>

namespace afx_tests {
namespace {

class DockingTest : public NotesTest {
  protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        Frame()->MoveWindow(40, 30, 420, 300);
        Frame()->EnableDocking(CBRS_ALIGN_ANY);
        Bar().EnableDocking(CBRS_ALIGN_ANY);
        Bar().SetBarStyle(Bar().GetBarStyle() | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY);
        Pump();
    }
    CToolBar& Bar() const { return static_cast<notes::CNotesFrame*>(Frame())->toolBar; }
    CStatusBar& Status() const { return static_cast<notes::CNotesFrame*>(Frame())->statusBar; }
    // A window's place in the frame's client coordinates.
    RECT PlaceOf(const CWnd& wnd) const
    {
        RECT place{};
        wnd.GetWindowRect(&place);
        MapWindowPoints(nullptr, Frame()->GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }
    RECT Client() const
    {
        RECT client{};
        Frame()->GetClientRect(&client);
        return client;
    }
    // A point of the bar's client area on the screen.
    POINT OnBar(int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(Bar().GetSafeHwnd(), &point);
        return point;
    }
};

TEST_F(DockingTest, ABarDocksOnEachSideAndTheViewTakesTheRest)
{
    const int statusHeight = PlaceOf(Status()).bottom - PlaceOf(Status()).top;
    const struct {
        UINT side;
        DWORD align;
        const char* picture;
    } sides[] = {
        {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP, "afx_toolbar_docked_top"},
        {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM, "afx_toolbar_docked_bottom"},
        {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT, "afx_toolbar_docked_left"},
        {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT, "afx_toolbar_docked_right"},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.picture);
        ASSERT_TRUE(Frame()->DockControlBar(&Bar(), side.side));
        Pump();
        EXPECT_EQ(Bar().DockedSide(), side.side);
        EXPECT_EQ(Bar().GetBarStyle() & CBRS_ALIGN_ANY, side.align);
        RECT client = Client();
        RECT bar = PlaceOf(Bar());
        RECT view = PlaceOf(*View());
        RECT status = PlaceOf(Status());
        // The status bar stays outermost at the bottom.
        EXPECT_EQ(status.bottom, client.bottom);
        const int inner = client.bottom - statusHeight; // the bottom of the room the bars share
        switch (side.align) {
        case CBRS_ALIGN_TOP:
            EXPECT_EQ(bar.top, 0);
            EXPECT_EQ(bar.right - bar.left, client.right);
            EXPECT_EQ(view.top, bar.bottom);
            EXPECT_EQ(view.bottom, inner);
            break;
        case CBRS_ALIGN_BOTTOM:
            EXPECT_EQ(bar.bottom, inner);
            EXPECT_EQ(bar.right - bar.left, client.right);
            EXPECT_EQ(view.top, 0);
            EXPECT_EQ(view.bottom, bar.top);
            break;
        case CBRS_ALIGN_LEFT:
        case CBRS_ALIGN_RIGHT: {
            EXPECT_EQ(bar.top, 0);
            EXPECT_EQ(bar.bottom, inner);
            EXPECT_FALSE(Bar().IsHorizontal());
            // A column of buttons: each one below the one before.
            RECT first{}, last{};
            Bar().SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
            Bar().SendMessage(TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&last));
            EXPECT_EQ(first.left, last.left);
            EXPECT_GT(last.top, first.bottom);
            EXPECT_LE(last.right, bar.right - bar.left);
            if (side.align == CBRS_ALIGN_LEFT) {
                EXPECT_EQ(bar.left, 0);
                EXPECT_EQ(view.left, bar.right);
                EXPECT_EQ(view.right, client.right);
            } else {
                EXPECT_EQ(bar.right, client.right);
                EXPECT_EQ(view.left, 0);
                EXPECT_EQ(view.right, bar.left);
            }
            break;
        }
        }
        LookAtWindow(Frame()->GetSafeHwnd(), side.picture);
    }
}

TEST_F(DockingTest, AButtonOfAVerticalBarStillSendsItsCommand)
{
    ASSERT_TRUE(Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_LEFT));
    Pump();
    RECT button{};
    Bar().SendMessage(TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&button)); // ID_CMD_DOC, after the separator
    win_input::Click(OnBar((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    Pump();
    EXPECT_EQ(notes::Trail(), std::vector<std::string>{"doc:32772"});
}

TEST_F(DockingTest, DraggingTheBarByItsGripDocksItOnTheNearestSide)
{
    ASSERT_TRUE(Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_TOP));
    Pump();
    auto dragTo = [&](POINT screen) {
        // On the grip, across the bar's start.
        win_input::MoveMouse(Bar().IsHorizontal() ? OnBar(3, 10) : OnBar(10, 3));
        win_input::PressButton(win_input::Button::Left);
        Pump();
        win_input::MoveMouse(screen);
        Pump();
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    };
    RECT frame{};
    Frame()->GetWindowRect(&frame);
    dragTo(POINT{frame.right - 6, (frame.top + frame.bottom) / 2});
    EXPECT_EQ(Bar().DockedSide(), AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(PlaceOf(Bar()).right, Client().right);

    dragTo(POINT{frame.left + 6, (frame.top + frame.bottom) / 2});
    EXPECT_EQ(Bar().DockedSide(), AFX_IDW_DOCKBAR_LEFT);

    // Dropped far from the frame, the bar stays where it was.
    dragTo(POINT{frame.right + 200, frame.bottom + 200});
    EXPECT_EQ(Bar().DockedSide(), AFX_IDW_DOCKBAR_LEFT);
    // A press on a button is the button's, not a drag.
    RECT button{};
    Bar().SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
    win_input::Click(OnBar((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    Pump();
    EXPECT_EQ(Bar().DockedSide(), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(notes::Trail(), std::vector<std::string>{"view:32771"});
}

TEST_F(DockingTest, SidesTheFrameOrTheBarRefuseAreNotTaken)
{
    Bar().EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT);
    Frame()->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_LEFT));   // the frame refuses
    EXPECT_FALSE(Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_BOTTOM)); // the bar refuses
    EXPECT_EQ(Bar().DockedSide(), 0u);
    // Side 0: the first side both allow.
    EXPECT_TRUE(Frame()->DockControlBar(&Bar()));
    EXPECT_EQ(Bar().DockedSide(), AFX_IDW_DOCKBAR_TOP);
    Bar().EnableDocking(0);
    EXPECT_FALSE(Frame()->DockControlBar(&Bar()));
    // A bar that is not the frame's own child is refused.
    CToolBar stray;
    ASSERT_TRUE(stray.CreateEx(View()));
    stray.EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_FALSE(Frame()->DockControlBar(&stray, AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, ABarsTipAndFlyByPromptComeFromItsCommandsString)
{
    TestClock clock;
    RECT button{};
    Bar().SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button)); // ID_CMD_VIEW
    win_input::MoveMouse(OnBar(button.left + 4, button.top + 4));
    Pump();
    EXPECT_EQ(Status().GetPaneText(0), "Runs the view's command");
    clock.Advance(1000);
    Pump();
    HWND tips = reinterpret_cast<HWND>(Bar().SendMessage(TB_GETTOOLTIPS));
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(IsWindowVisible(tips));
    char text[80] = {};
    GetWindowText(tips, text, sizeof text);
    EXPECT_STREQ(text, "View");
    // The mouse leaves the bar: the idle prompt again.
    RECT view = PlaceOf(*View());
    POINT away{view.left + 50, view.top + 50};
    ClientToScreen(Frame()->GetSafeHwnd(), &away);
    win_input::MoveMouse(away);
    clock.Advance(200);
    Pump();
    EXPECT_EQ(Status().GetPaneText(0), "Ready");

    // Without CBRS_TOOLTIPS no tip shows.
    Bar().SetBarStyle(Bar().GetBarStyle() & ~CBRS_TOOLTIPS);
    win_input::MoveMouse(OnBar(button.left + 4, button.top + 4));
    clock.Advance(1000);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tips));
}

} // namespace
} // namespace afx_tests
