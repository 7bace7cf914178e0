// The hint popup: where it lands for points in the middle and at every edge
// of the screen (always wholly inside the work area), what kind of window it
// is (top-most, owned, never activated, of a class that saves the bits under
// it), its closing, and how it looks (a PNG of it beside a slider).

#include "banks/bankdesk/drawing/hint_popup.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

namespace bank_drawing_tests {
namespace {

class HintPopupTest : public DrawingTest {
  protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // A 1024 x 768 screen with the task bar along its bottom.
        win_testing::SetScreen(1024, 768, RECT{0, 0, 1024, 740});
    }
};

TEST_F(HintPopupTest, ItLandsLeftOfThePointAndAlwaysInsideTheWorkArea)
{
    CHintPopup hint;
    hint.SetText("  Pitch Wheel   0 ");
    const SIZE size = hint.PopupSize();
    const int w = size.cx, h = size.cy / 2;
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 5);
    const int width = GetSystemMetrics(SM_CXFULLSCREEN), height = GetSystemMetrics(SM_CYFULLSCREEN);
    struct Case {
        const char* where;
        RECT work;
        int x, y;
        int left, top; // where the popup lands
    };
    const Case cases[] = {
        {"middle", {0, 0, 1024, 740}, 500, 300, 500 - w, 300},
        // The left edge: x - w would be off the screen (the old start at
        // x = 5, 5 - w); the popup starts at the work area's left.
        {"left edge", {0, 0, 1024, 740}, 5, 300, 0, 300},
        {"left of the screen", {0, 0, 1024, 740}, -30, 300, 0, 300},
        // The right edge: x is pulled in to the full-screen width - w.
        {"right edge", {0, 0, 1024, 740}, 1020, 300, width - 2 * w, 300},
        {"top edge", {0, 0, 1024, 740}, 500, -12, 500 - w, 0},
        // The bottom: y goes to the full-screen height - h (the full-screen
        // height is the work area's less a caption, so it lies inside).
        {"bottom edge", {0, 0, 1024, 740}, 500, 760, 500 - w, height - h},
        {"just above the bottom", {0, 0, 1024, 740}, 500, height - 2 * h, 500 - w, height - 2 * h},
        // A task bar at the left and at the top.
        {"task bar left", {60, 0, 1024, 768}, 70, 300, 60, 300},
        {"task bar top", {0, 30, 1024, 768}, 500, 5, 500 - w, 30},
    };
    for (const Case& c : cases) {
        win_testing::SetScreen(1024, 768, c.work);
        ASSERT_TRUE(hint.ShowAt(c.x, c.y, &parent)) << c.where;
        RECT r{};
        hint.GetWindowRect(&r);
        EXPECT_EQ(r.left, c.left) << c.where;
        EXPECT_EQ(r.top, c.top) << c.where;
        EXPECT_EQ(r.right - r.left, w) << c.where;
        EXPECT_EQ(r.bottom - r.top, 2 * h) << c.where;
        EXPECT_GE(r.left, c.work.left) << c.where;
        EXPECT_GE(r.top, c.work.top) << c.where;
        EXPECT_LE(r.right, c.work.right) << c.where;
        EXPECT_LE(r.bottom, c.work.bottom) << c.where;
        hint.Close();
        EXPECT_FALSE(hint.IsShown()) << c.where;
    }
}

TEST_F(HintPopupTest, ItIsATopMostOwnedPopupThatTakesNoActivation)
{
    parent.SetFocus();
    HWND active = GetActiveWindow();
    CHintPopup hint;
    hint.SetText("Octave C2 to G5");
    ASSERT_TRUE(hint.ShowAt(300, 200, &parent));
    HWND popup = hint.GetSafeHwnd();
    EXPECT_TRUE(hint.IsWindowVisible());
    EXPECT_TRUE(hint.GetStyle() & WS_POPUP);
    EXPECT_TRUE(hint.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent.GetSafeHwnd());
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), parent.GetSafeHwnd());
    char className[64] = {};
    GetClassName(popup, className, sizeof className);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, className, &wc));
    EXPECT_TRUE(wc.style & CS_SAVEBITS);
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));
    // Shown again while shown: one window, the new one.
    ASSERT_TRUE(hint.ShowAt(320, 220, &parent));
    EXPECT_FALSE(IsWindow(popup));
    // WM_CLOSE ends the window; the object stays for the next one.
    hint.SendMessage(WM_CLOSE);
    EXPECT_FALSE(hint.IsShown());
    hint.Close(); // nothing to close
    ASSERT_TRUE(hint.ShowAt(300, 200, &parent));
    EXPECT_TRUE(hint.IsShown());
}

TEST_F(HintPopupTest, ItShowsItsTextOnARaisedButtonFace)
{
    parent.MoveWindow(100, 100, 260, 120);
    CHintPopup hint;
    hint.SetText("  Volume   100 ");
    ASSERT_TRUE(hint.ShowAt(300, 160, &parent));
    Pump();
    RECT client{};
    hint.GetClientRect(&client);
    // Lit at the top and left, black and shadow at the bottom and right.
    EXPECT_EQ(ColorAt(hint, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ColorAt(hint, client.right - 1, client.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(ColorAt(hint, client.right - 2, client.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ColorAt(hint, 3, client.bottom / 2), GetSysColor(COLOR_BTNFACE));
    int ink = 0; // dark pixels of the text's strokes
    for (int y = 4; y < client.bottom - 4; ++y)
        for (int x = 4; x < client.right - 4; ++x) {
            const COLORREF c = ColorAt(hint, x, y);
            ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        }
    EXPECT_GT(ink, 10);
    Look(hint.GetSafeHwnd(), "bankdesk_hint_popup");
}

} // namespace
} // namespace bank_drawing_tests
