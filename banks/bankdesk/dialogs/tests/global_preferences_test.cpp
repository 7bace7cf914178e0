// The Global Preferences dialog run modally over Banktext's template and the
// skin, driven by injected clicks and keys: its layout, the switches, OK and
// Cancel, help, and its look.

#include "banks/bankdesk/dialogs/global_preferences_dlg.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <functional>

namespace bank_drawing_tests {
namespace {

// The fixture runs one CGlobalPreferencesDlg over the parent and skin. Its helpers find controls
// by id and click their centres in screen coordinates.
class GlobalPreferences : public DrawingTest {
  protected:
    // Runs the dialog; each step acts inside it once the input of the one
    // before has been handled. The last step must end it.
    INT_PTR Run(const std::vector<std::function<void()>>& steps)
    {
        // Every step is queued before DoModal starts, and each one runs inside the modal loop.
        for (const auto& step : steps)
            win_script::ActInDialog([step](HWND) { step(); });
        return dialog.DoModal();
    }
    // The control's rectangle in screen coordinates, as GetWindowRect gives it.
    static RECT PlaceIn(CWnd& d, UINT id)
    {
        RECT rect{};
        ::GetWindowRect(d.GetDlgItem(id)->GetSafeHwnd(), &rect);
        return rect;
    }
    RECT Place(UINT id) { return PlaceIn(dialog, id); }
    static void ClickIn(CWnd& d, UINT id)
    {
        const RECT rect = PlaceIn(d, id);
        // Clicks the centre: a rectangle from 13,20 to 25,34 is clicked at 19,27.
        win_input::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    void ClickControl(UINT id) { ClickIn(dialog, id); }
    // The switch's picture matches the skin's on or off picture at its
    // middle (the switch is drawn 1:1 from the skin).
    bool ShowsOnIn(CWnd& d, UINT id)
    {
        const HWND control = d.GetDlgItem(id)->GetSafeHwnd();
        RECT client{};
        ::GetClientRect(control, &client);
        // Samples the switch's centre and the same offset into the skin's on and off pictures.
        const int x = client.right / 2, y = client.bottom / 2;
        const COLORREF shown = ColorAt(control, x, y);
        const COLORREF on = SkinColor(skin, bank_layout::kSwitchOn.x + x, bank_layout::kSwitchOn.y + y);
        const COLORREF off = SkinColor(skin, bank_layout::kSwitchOff.x + x, bank_layout::kSwitchOff.y + y);
        // The comparison only means something when the on and off pictures differ at that pixel.
        EXPECT_NE(on, off);
        // A pixel that matches neither picture means the switch was not drawn from the skin.
        EXPECT_TRUE(shown == on || shown == off) << std::hex << shown;
        return shown == on;
    }
    bool ShowsOn(UINT id) { return ShowsOnIn(dialog, id); }

    CWinApp app{"Bankdesk Test"};
    CGlobalPreferencesDlg dialog{&parent, &skin};
};

TEST_F(GlobalPreferences, ItsWindowAndControlsSitWhereTheSkinHasThem)
{
    RECT window{}, around{};
    std::vector<RECT> places;
    // A single step reads every rectangle and then clicks Cancel to end the dialog.
    const INT_PTR result = Run({[&] {
        dialog.GetWindowRect(&window);
        parent.GetWindowRect(&around);
        for (UINT id : {IDC_RELEASE_MIDI, IDC_LOCK_CONFIGURATION, IDOK, IDCANCEL, IDC_PREFERENCES_HELP}) {
            // Both corners are converted to the dialog's client coordinates, the coordinates the
            // expected rectangles use.
            RECT r = Place(id);
            ::ScreenToClient(dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r.left));
            ::ScreenToClient(dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&r.right));
            places.push_back(r);
        }
        ClickControl(IDCANCEL);
    }});
    EXPECT_EQ(result, IDCANCEL);
    // The window's outer size in pixels.
    EXPECT_EQ(window.right - window.left, 297);
    EXPECT_EQ(window.bottom - window.top, 144);
    // Centred over the parent.
    EXPECT_LE(std::abs((window.left - around.left) - (around.right - window.right)), 1);
    EXPECT_LE(std::abs((window.top - around.top) - (around.bottom - window.bottom)), 1);
    // In order: release switch, lock switch, OK, Cancel, Help. The switches are 12 by 14; each
    // button is 84 by 24, with 6 pixels between neighbours.
    const std::vector<RECT> expected = {
        {13, 20, 25, 34}, {13, 51, 25, 65}, {11, 83, 95, 107}, {101, 83, 185, 107}, {191, 83, 275, 107}};
    ASSERT_EQ(places.size(), expected.size());
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].left, expected[i].left) << i;
        EXPECT_EQ(places[i].top, expected[i].top) << i;
        EXPECT_EQ(places[i].right, expected[i].right) << i;
        EXPECT_EQ(places[i].bottom, expected[i].bottom) << i;
    }
}

// Each row: the values set, how often each switch is clicked, the button
// that ends the dialog, and the values read back (on Cancel they stay as
// toggled: the main dialog ignores them).
TEST_F(GlobalPreferences, TheSwitchesToggleTheirValues)
{
    struct Row {
        int release, lock;
        int releaseClicks, lockClicks;
        UINT end;
        int releaseAfter, lockAfter;
    };
    // Row three starts at release 0 and lock 1. Two release clicks bring release back to 0 and one
    // lock click turns lock off, so OK reads 0 and 0. Row five clicks lock three times from 0 and
    // ends at 1.
    const Row rows[] = {
        {1, 0, 1, 1, IDOK, 0, 1},     {1, 0, 0, 0, IDOK, 1, 0},     {0, 1, 2, 1, IDOK, 0, 0},
        {1, 0, 1, 1, IDCANCEL, 0, 1}, {0, 0, 0, 3, IDOK, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.release << row.lock << " clicks " << row.releaseClicks << "/"
                                        << row.lockClicks << " end " << row.end);
        // A fresh dialog for each row, so no dialog object runs modally twice.
        CGlobalPreferencesDlg run(&parent, &skin);
        run.SetRelease(row.release);
        run.SetLock(row.lock);
        bool shownBefore[2] = {}, shownAfter[2] = {};
        std::vector<std::function<void()>> steps;
        // Reads the shown states before any click, to check that the initial values are drawn.
        steps.push_back([&] {
            shownBefore[0] = ShowsOnIn(run, IDC_RELEASE_MIDI);
            shownBefore[1] = ShowsOnIn(run, IDC_LOCK_CONFIGURATION);
        });
        // Each click is a step of its own, so it is handled before the next one is injected.
        for (int i = 0; i < row.releaseClicks; ++i) steps.push_back([&] { ClickIn(run, IDC_RELEASE_MIDI); });
        for (int i = 0; i < row.lockClicks; ++i) steps.push_back([&] { ClickIn(run, IDC_LOCK_CONFIGURATION); });
        steps.push_back([&] {
            shownAfter[0] = ShowsOnIn(run, IDC_RELEASE_MIDI);
            shownAfter[1] = ShowsOnIn(run, IDC_LOCK_CONFIGURATION);
            ClickIn(run, row.end);
        });
        for (const auto& step : steps)
            win_script::ActInDialog([step](HWND) { step(); });
        // DoModal returns the id of the button that ended the dialog.
        EXPECT_EQ(run.DoModal(), static_cast<INT_PTR>(row.end));
        EXPECT_EQ(run.GetRelease(), row.releaseAfter);
        EXPECT_EQ(run.GetLock(), row.lockAfter);
        // The drawn state must match the value both before and after the clicks.
        EXPECT_EQ(shownBefore[0], row.release == 1);
        EXPECT_EQ(shownBefore[1], row.lock == 1);
        EXPECT_EQ(shownAfter[0], row.releaseAfter == 1);
        EXPECT_EQ(shownAfter[1], row.lockAfter == 1);
    }
}

// The program's main window as far as help goes: its help command runs the
// application's help, which asks the window with the focus first.
class HelpRoutingMain : public CWnd {
  public:
    // Sends ID_HELP to the application's OnHelp.
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CWnd::ThisMessageMap, {on::Command(ID_HELP, &HelpRoutingMain::OnHelp)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

  private:
    void OnHelp() { AfxGetApp()->OnHelp(); }
};

TEST_F(GlobalPreferences, HelpShowsContext235)
{
    // The dialog is owned by this window, which is set as the application's main window for the
    // test.
    HelpRoutingMain main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "Main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 500},
                              nullptr, 0));
    app.SetMainWnd(&main);
    CGlobalPreferencesDlg owned(&main, &skin);
    // Counts only requests made from here on, since earlier tests may already have recorded some.
    const size_t before = win_shell::HelpRequests().size();
    // Zero before the dialog runs; the test expects 235 once F1 has been handled.
    EXPECT_EQ(owned.GetHelpContext(), 0);
    std::vector<size_t> asked;
    // Help button, then F1, then OK. Each later step records how many requests the earlier ones
    // made.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { ClickIn(owned, IDC_PREFERENCES_HELP); },
             [&] {
                 asked.push_back(win_shell::HelpRequests().size() - before);
                 win_input::PressAndReleaseKey(VK_F1);
             },
             [&] {
                 asked.push_back(win_shell::HelpRequests().size() - before);
                 ClickIn(owned, IDOK);
             }})
        win_script::ActInDialog([step](HWND) { step(); });
    EXPECT_EQ(owned.DoModal(), IDOK);
    // One request after the button click and two after F1.
    EXPECT_EQ(asked, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(owned.GetHelpContext(), 235);
    const auto requests = win_shell::HelpRequests();
    ASSERT_EQ(requests.size(), before + 2);
    for (size_t i = before; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].command, HELP_CONTEXT);
        // Both requests ask for context 235.
        EXPECT_EQ(requests[i].data, 235u);
    }
    // The fixture's app outlives main, so main is unregistered before it is destroyed.
    app.SetMainWnd(nullptr);
    main.DestroyWindow();
}

TEST_F(GlobalPreferences, ItLooksLikeTheSkin)
{
    // Release on and lock off put one switch in each picture.
    dialog.SetRelease(1);
    dialog.SetLock(0);
    const INT_PTR result = Run({[&] {
        EXPECT_TRUE(ShowsOn(IDC_RELEASE_MIDI));
        EXPECT_FALSE(ShowsOn(IDC_LOCK_CONFIGURATION));
        // Saves the dialog's picture under this name.
        Look(dialog.GetSafeHwnd(), "bankdesk_global_preferences");
        ClickControl(IDOK);
    }});
    EXPECT_EQ(result, IDOK);
}

} // namespace
} // namespace bank_drawing_tests
