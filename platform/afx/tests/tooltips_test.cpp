// CWnd::EnableToolTips: a window's children (or the tools its OnToolHitTest
// names) show the tips the window gives for TTN_NEEDTEXT, in the
// application's loop and in a modal dialog's.
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/core/test_clock.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace afx_tests {
namespace {

// The dialog posts this message to itself so that each step runs from inside its own modal loop
// rather than from the test.
constexpr UINT WM_TIP_STEP = WM_APP + 1;

// Answers a child's tip by its control id, and names a drawn knob (no window
// of its own) as a tool of its own client area.
class CPanel : public CTestWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        // The range handler sends TTN_NEEDTEXT notifications with ids from 0 to 0xFFFF to
        // OnNeedText.
        static const MessageMap map(&CTestWnd::ThisMessageMap,
                                    {
                                        on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CPanel::OnNeedText),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Points inside kKnob are reported as tool 77 with callback text, so its tip text also comes
    // through TTN_NEEDTEXT. Any other point goes to the base class, which finds the child windows.
    INT_PTR OnToolHitTest(POINT point, TOOLINFO* info) const override
    {
        RECT knob = kKnob;
        if (!::PtInRect(&knob, point)) return CTestWnd::OnToolHitTest(point, info);
        info->uId = kKnobId;
        info->rect = kKnob;
        info->lpszText = LPSTR_TEXTCALLBACK;
        return kKnobId;
    }

    static constexpr RECT kKnob{300, 20, 340, 60};
    static constexpr UINT kKnobId = 77;
    std::vector<UINT_PTR> asked;

  private:
    // With TTF_IDISHWND set, idFrom is the child's window handle, and the text uses that child's
    // control id: the left button, id 5, gives "Fader 5". Otherwise idFrom is the tool id itself,
    // as in "Knob 77". Every request is recorded in asked.
    BOOL OnNeedText(UINT, NMHDR* header, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
        asked.push_back(header->idFrom);
        std::string text = (info->uFlags & TTF_IDISHWND)
                               ? "Fader " + std::to_string(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)))
                               : "Knob " + std::to_string(header->idFrom);
        std::strncpy(info->szText, text.c_str(), sizeof info->szText - 1);
        *result = 0;
        return TRUE;
    }
};

class ToolTipsTest : public FrameworkTest {
  protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The panel is 400 by 200 with buttons 5 and 6 across its top left. The knob at x 300 to
        // 340 lies clear of both buttons.
        ASSERT_TRUE(panel.CreateChild(&window, 9, RECT{0, 0, 400, 200}));
        ASSERT_TRUE(left.Create("Left", BS_PUSHBUTTON | WS_VISIBLE, RECT{20, 20, 100, 44}, &panel, 5));
        ASSERT_TRUE(right.Create("Right", BS_PUSHBUTTON | WS_VISIBLE, RECT{120, 20, 200, 44}, &panel, 6));
        // EnableToolTips makes the tooltip window. Its handle is kept so the tests can read its
        // text and check that it dies with the panel.
        ASSERT_TRUE(panel.EnableToolTips(TRUE));
        tooltip = panel.GetToolTipWindow();
        ASSERT_NE(tooltip, nullptr);
    }
    // RestOn moves the mouse to a client point and pumps, then advances the test clock by 1000 ms
    // so the hover delay passes, and pumps again so the tip can appear.
    void RestOn(POINT client)
    {
        ClientToScreen(panel.GetSafeHwnd(), &client);
        win_input::MoveMouse(client);
        Pump();
        clock.Advance(1000);
        Pump();
    }
    // A hidden tooltip reads as "", so every check compares a single string.
    std::string Shown() const
    {
        if (!IsWindowVisible(tooltip)) return "";
        char text[80] = {};
        GetWindowText(tooltip, text, sizeof text);
        return text;
    }

    TestClock clock;
    CPanel panel;
    CButton left;
    CButton right;
    HWND tooltip = nullptr;
};

TEST_F(ToolTipsTest, EachChildShowsTheTipItsWindowGives)
{
    RestOn(POINT{40, 30});
    EXPECT_EQ(Shown(), "Fader 5");
    // The tip over the panel, as a person sees the screen.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        RECT area{};
        window.GetWindowRect(&area);
        WriteScreenPng(area, std::string(folder) + "/afx_tooltips.png");
    }
    RestOn(POINT{150, 30});
    EXPECT_EQ(Shown(), "Fader 6");
    // The children are tools by window, so the ids asked for are the buttons' handles, in the
    // order they were hovered.
    EXPECT_EQ(panel.asked, (std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(left.GetSafeHwnd()),
                                                    reinterpret_cast<UINT_PTR>(right.GetSafeHwnd())}));
    // Between the children there is no tool: the tip goes.
    RestOn(POINT{110, 100});
    // The point (110, 100) lies below and between the buttons and outside the knob, so no tool is
    // hit and the tip hides.
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToolTipsTest, AToolOfTheWindowsOwnAreaComesFromOnToolHitTest)
{
    // The point (320, 40) is inside kKnob (300..340, 20..60), so the tool comes from
    // OnToolHitTest.
    RestOn(POINT{320, 40});
    EXPECT_EQ(Shown(), "Knob 77");
    ASSERT_EQ(panel.asked.size(), 1u);
    EXPECT_EQ(panel.asked[0], CPanel::kKnobId);
}

TEST_F(ToolTipsTest, TurnedOffNoTipShowsAndTheTooltipGoesWithTheWindow)
{
    // With tips off, resting on a button neither shows a tip nor asks the panel for text.
    ASSERT_TRUE(panel.EnableToolTips(FALSE));
    RestOn(POINT{40, 30});
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(panel.asked.empty());
    panel.DestroyWindow();
    // Destroying the panel also destroys its tooltip, so the saved handle stops being a window.
    EXPECT_FALSE(IsWindow(tooltip));
}

// A modal dialog's own loop relays the mouse too.
class CTipDialog : public CDialog {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CDialog::ThisMessageMap,
                                    {
                                        on::Message(WM_TIP_STEP, &CTipDialog::OnStep),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    CTipDialog() : CDialog(IDD_NOTE_SETTINGS) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EnableToolTips(TRUE);
        // Posting rather than acting here defers the first step until DoModal's loop is pumping
        // messages.
        PostMessage(WM_TIP_STEP);
        return TRUE;
    }

    int toolSeen = 0; // the control id of the tool the tooltip was given

  private:
    // The first step moves the mouse over IDC_NAME and posts itself again, so the loop relays the
    // move before the second step. The second step reads the tooltip's first tool, records its
    // control id, and ends the dialog.
    LRESULT OnStep(WPARAM, LPARAM)
    {
        if (step_++ == 0) {
            RECT place{};
            GetDlgItem(IDC_NAME)->GetWindowRect(&place);
            win_input::MoveMouse(POINT{place.left + 4, place.top + 4});
            PostMessage(WM_TIP_STEP);
            return 0;
        }
        TOOLINFO tool{};
        if (::SendMessage(GetToolTipWindow(), TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&tool)))
            toolSeen = ::GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId));
        EndDialog(IDCANCEL);
        return 0;
    }
    int step_ = 0;
};

TEST_F(FrameworkTest, AModalDialogsLoopRelaysTheMouseToItsTooltips)
{
    CTipDialog dialog;
    // IDCANCEL comes from the EndDialog in the second step.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.toolSeen, IDC_NAME);
}

} // namespace
} // namespace afx_tests
