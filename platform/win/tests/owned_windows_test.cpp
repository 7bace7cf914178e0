// Windows that other windows own (editors, lists, popups and dialogs of a
// main window): they stay above their owner whatever brings the owner
// forward, hide while the owner is minimized and come back with it; and a
// modal dialog takes the foreground its disabled owner is given.

#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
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

} // namespace
