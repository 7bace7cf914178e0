// Windows that other windows own (editors, lists, popups and dialogs of a
// main window): they stay above their owner whatever brings the owner
// forward, hide while the owner is minimized and come back with it; and a
// modal dialog takes the foreground its disabled owner is given, keeps its
// owner and what the owner owns out of reach while it runs (a click there
// brings the dialog forward with a beep; none of them takes the focus), and
// gives the activation back to the window that had it when the dialog began.

#include "platform/base/wide.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <string>

using namespace win_tests;

namespace {

using OwnedWindows = WinTest;

// The top-level windows from the top of the stacking order down.
std::vector<HWND> StackingOrder()
{
    std::vector<HWND> order;
    HWND any = GetWindow(GetActiveWindow(), GW_HWNDFIRST);
    for (HWND h = any; h; h = GetWindow(h, GW_HWNDNEXT))
        order.push_back(h);
    return order;
}

std::size_t StackPlace(HWND hwnd)
{
    const auto order = StackingOrder();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), hwnd) - order.begin());
}

constexpr DWORD kTool = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

TEST_F(OwnedWindows, StayAboveTheirOwnerWhateverBringsItForward)
{
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND editor = CreateLoggedAt(&log, kLogClass, kTool, {20, 20, 200, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    HWND list =
        CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_BORDER | WS_VISIBLE, {300, 20, 380, 200}, mixer);
    HWND other = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 350, 250});
    ASSERT_EQ(StackingOrder(), (std::vector<HWND>{other, list, editor, mixer}));

    struct Way {
        const char* name;
        std::function<void()> bringMixerForward;
        bool mixerActiveBefore = false; // only the stacking changes
    } ways[] = {
        {"activated", [&] { SetActiveWindow(mixer); }},
        {"brought to the top", [&] { BringWindowToTop(mixer); }},
        {"clicked",
         [&] {
             win_input::Click(POINT{380, 280});
         }},
        {"given the foreground by the desktop", [&] { win_input::GainForeground(mixer); }},
        {"activated again while active", [&] { SetActiveWindow(mixer); }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.mixerActiveBefore) {
            SetActiveWindow(mixer);
            SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            SetActiveWindow(other);
        }
        ASSERT_EQ(StackingOrder().front(), other);
        way.bringMixerForward();
        Pump();
        // Owned windows keep their order among themselves, right above the owner.
        EXPECT_EQ(StackingOrder(), (std::vector<HWND>{list, editor, mixer, other}));
    }

    // An owned window sent to the bottom stops right above its owner.
    SetWindowPos(list, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(StackPlace(list), StackPlace(mixer) - 1);

    // A main window kept on top keeps what it owns above it, and above the others.
    SetWindowPos(mixer, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetActiveWindow(other);
    EXPECT_LT(StackPlace(editor), StackPlace(mixer));
    EXPECT_LT(StackPlace(list), StackPlace(mixer));
    EXPECT_LT(StackPlace(mixer), StackPlace(other));
}

TEST_F(OwnedWindows, ADialogClosedGivesTheOwnerBackWithItsOwnedWindowsAbove)
{
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND popup =
        CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_BORDER | WS_VISIBLE, {30, 30, 100, 100}, mixer);
    HWND editor = CreateLoggedAt(&log, kLogClass, kTool, {20, 20, 200, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    // A file dialog over the editor: the mixer disabled meanwhile, as a modal loop does.
    HWND dialog = CreateLoggedAt(&log, kLogClass, kTool | WS_DLGFRAME, {60, 60, 300, 260}, editor);
    EnableWindow(mixer, FALSE);
    // The desktop gives the disabled mixer the foreground: its dialog takes it.
    win_input::GainForeground(mixer);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EnableWindow(mixer, TRUE);
    DestroyWindow(dialog);
    Pump();
    EXPECT_EQ(GetActiveWindow(), editor);
    // Closing the editor gives the mixer back, the popup still above it.
    DestroyWindow(editor);
    Pump();
    EXPECT_EQ(GetActiveWindow(), mixer);
    EXPECT_EQ(StackPlace(popup), StackPlace(mixer) - 1);
}

TEST_F(OwnedWindows, HideWhileTheirOwnerIsMinimizedAndComeBackWithIt)
{
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND list = CreateLoggedAt(&log, kLogClass, kTool, {300, 20, 380, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    HWND closed = CreateLoggedAt(&log, kLogClass, kTool & ~WS_VISIBLE, {20, 20, 200, 200}, mixer);
    SetActiveWindow(mixer);
    log.messages.clear();

    ShowWindow(mixer, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(mixer));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_FALSE(IsWindowVisible(closed));
    EXPECT_NE(GetActiveWindow(), list) << "a hidden list is not given the activation";
    auto showMessage = [&](HWND hwnd) {
        for (const LoggedMessage& m : log.messages)
            if (m.hwnd == hwnd && m.message == WM_SHOWWINDOW) return std::pair(m.wParam, m.lParam);
        return std::pair(WPARAM(99), LPARAM(99));
    };
    EXPECT_EQ(showMessage(list), std::pair(WPARAM(FALSE), SW_PARENTCLOSING));
    EXPECT_EQ(showMessage(closed).first, WPARAM(99)) << "a hidden window is not told";

    log.messages.clear();
    ShowWindow(mixer, SW_RESTORE);
    EXPECT_FALSE(IsIconic(mixer));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_FALSE(IsWindowVisible(closed)) << "what was closed before stays closed";
    EXPECT_EQ(showMessage(list), std::pair(WPARAM(TRUE), SW_PARENTOPENING));
    EXPECT_EQ(GetActiveWindow(), mixer);
    EXPECT_EQ(StackPlace(list), StackPlace(mixer) - 1);
}

// A small modal dialog of its own, placed where the test says.
DialogTemplate SmallDialog(SHORT x, SHORT y)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.x = x;
    t.y = y;
    t.cx = 80;
    t.cy = 40;
    t.caption = W("Modal");
    return t;
}

INT_PTR SmallDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(OwnedWindows, AModalDialogKeepsItsOwnerAndWhatItOwnsOutOfReachAndAClickThereBringsItForwardWithABeep)
{
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND editor = CreateLoggedAt(&log, kLogClass, kTool, {420, 20, 600, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    HWND about = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {20, 320, 300, 500}, mixer);
    // Disabled by the program itself: it stays so.
    HWND greyed = CreateLoggedAt(&log, kLogClass, kTool, {620, 20, 700, 200}, mixer);
    EnableWindow(greyed, FALSE);
    HWND other = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 520, 300, 700});
    SetActiveWindow(mixer);
    struct Place {
        const char* what;
        HWND window;
        POINT at;
    };
    const Place places[] = {{"the owner's client area", mixer, {200, 150}},
                            {"the owner's caption", mixer, {100, 10}},
                            {"an editor it owns", editor, {500, 100}},
                            {"its About box", about, {100, 400}}};
    win_script::ActInDialog([&](HWND dialog) {
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            EXPECT_FALSE(IsWindowEnabled(place.window));
            // Another program's window in front; then a click on the window out of reach.
            SetActiveWindow(other);
            const std::size_t beeps = win_shell::Beeps().size();
            log.messages.clear();
            win_input::Click(place.at);
            Pump();
            EXPECT_EQ(GetActiveWindow(), dialog);
            EXPECT_LT(StackPlace(dialog), StackPlace(other));
            EXPECT_EQ(win_shell::Beeps().size(), beeps + 1);
            for (const LoggedMessage& m : log.messages)
                EXPECT_FALSE(m.hwnd == place.window && m.message == WM_LBUTTONDOWN)
                    << "the click got through";
        }
        EndDialog(dialog, IDOK);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, SmallDialog(150, 100), mixer, SmallDialogProc, 0), IDOK);
    for (HWND back : {mixer, editor, about})
        EXPECT_TRUE(IsWindowEnabled(back));
    EXPECT_FALSE(IsWindowEnabled(greyed));
    // Out of a modal dialog, a click on a disabled window does nothing, and sounds nothing.
    SetActiveWindow(other);
    const std::size_t beeps = win_shell::Beeps().size();
    win_input::Click(POINT{660, 100});
    Pump();
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(win_shell::Beeps().size(), beeps);
}

TEST_F(OwnedWindows, AWindowOutOfReachOfAModalDialogTakesNoFocus)
{
    // A view of the mixer's asks for the focus while the mixer's box runs (a
    // message it posted itself as it was made): the box keeps the activation
    // and the focus, as it does for its owner and an editor the owner owns.
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND view = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {0, 0, 380, 250}, mixer);
    HWND editor = CreateLoggedAt(&log, kLogClass, kTool, {420, 20, 600, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    HWND knob = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, editor);
    SetActiveWindow(mixer);
    SetFocus(view);
    struct Case {
        const char* what;
        HWND window;
    };
    const Case cases[] = {{"the owner", mixer}, {"the owner's view", view}, {"a knob of its editor", knob}};
    win_script::ActInDialog([&](HWND dialog) {
        const HWND focus = GetFocus();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(SetFocus(c.window), nullptr);
            EXPECT_EQ(GetActiveWindow(), dialog);
            EXPECT_EQ(GetFocus(), focus);
        }
        EndDialog(dialog, IDOK);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, SmallDialog(150, 100), mixer, SmallDialogProc, 0), IDOK);
    // Once the dialog has ended the view takes it again.
    EXPECT_EQ(GetActiveWindow(), mixer);
    SetFocus(view);
    EXPECT_EQ(GetFocus(), view);
}

TEST_F(OwnedWindows, AModalDialogThatEndsGivesTheActivationBackBeforeItGoesAndTheProgramKeepsTheForeground)
{
    // An editor of the mixer's active when the mixer's modal dialog begins;
    // the dialog ends (its owner still out of reach as it is answered).
    WindowLog log;
    HWND mixer = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    HWND editor = CreateLoggedAt(&log, kLogClass, kTool, {420, 20, 600, 200}, mixer, 0, WS_EX_TOOLWINDOW);
    SetActiveWindow(editor);
    HWND activeWhenHidden = nullptr;
    win_script::ActInDialog([&](HWND dialog) {
        log.messages.clear();
        EndDialog(dialog, IDOK);
        activeWhenHidden = GetActiveWindow();
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, SmallDialog(150, 100), mixer, SmallDialogProc, 0), IDOK);
    // The editor had the activation again by the time the dialog left the
    // screen, and nothing lost it on the way: no window of the program was
    // told the program went to the background.
    EXPECT_EQ(activeWhenHidden, editor);
    EXPECT_EQ(GetActiveWindow(), editor);
    for (const LoggedMessage& m : log.messages)
        EXPECT_FALSE(m.message == WM_ACTIVATEAPP && !m.wParam) << "the program lost the foreground";
    EXPECT_EQ(log.Count(WM_ACTIVATEAPP), 0);
}

TEST_F(OwnedWindows, ADialogOpenedFromAModalDialogIsModalToItAndGivesItTheActivationBack)
{
    // A main dialog, a chooser it runs modally, and a file dialog the
    // chooser's Browse opens for the main dialog, as a program's dialogs
    // without an owner of their own are.
    WindowLog log;
    HWND main = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    SetActiveWindow(main);
    HWND chooser = nullptr;
    bool chooserOutOfReach = false, mainOutOfReach = false, browseOwnedByChooser = false;
    HWND activeAfterBrowse = nullptr;
    bool mainStillOutOfReach = false;
    win_script::ActInDialog([&](HWND dialog) {
        chooser = dialog;
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, SmallDialog(20, 20), main, SmallDialogProc, 0), IDCANCEL);
        activeAfterBrowse = GetActiveWindow();
        mainStillOutOfReach = !IsWindowEnabled(main);
        EndDialog(dialog, IDOK);
    });
    win_script::ActInDialog([&](HWND browse) {
        browseOwnedByChooser = GetWindow(browse, GW_OWNER) == chooser;
        chooserOutOfReach = !IsWindowEnabled(chooser);
        mainOutOfReach = !IsWindowEnabled(main);
        EndDialog(browse, IDCANCEL);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, SmallDialog(40, 40), main, SmallDialogProc, 0), IDOK);
    EXPECT_TRUE(browseOwnedByChooser);
    EXPECT_TRUE(chooserOutOfReach) << "the chooser took input while its Browse ran";
    EXPECT_TRUE(mainOutOfReach);
    EXPECT_EQ(activeAfterBrowse, chooser) << "the activation did not go back to the chooser";
    EXPECT_TRUE(mainStillOutOfReach);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_TRUE(IsWindowEnabled(main));
}

} // namespace
