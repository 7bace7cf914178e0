// The caption's boxes as a person uses them: they follow the window's style
// (a box the style does not ask for is greyed and does nothing, a tool
// window shows its close box alone), and a maximized window comes back by
// its box, a double click on its caption and its system menu's Restore.

#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_tests;
using win_testing::CaptionParts;

namespace {

using CaptionBoxes = WinTest;

TEST_F(CaptionBoxes, FollowTheWindowsStyleAndAGreyedBoxDoesNothing)
{
    constexpr DWORD kCaption = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    struct Case {
        const char* name;
        DWORD style, exStyle;
        bool boxes;                // minimize and maximize boxes shown
        bool maximizes, minimizes; // what a click on each box does
    } cases[] = {
        {"minimize box only (a main frame)", kCaption | WS_MINIMIZEBOX, 0, true, false, true},
        {"maximize box only", kCaption | WS_MAXIMIZEBOX, 0, true, true, false},
        {"both", kCaption | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, true, true, true},
        {"tool window asking for a maximize box", kCaption | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW, false, false,
         false},
        {"neither", kCaption, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLog log;
        HWND w = CreateLoggedAt(&log, kLogClass, c.style, {40, 40, 300, 200}, nullptr, 0, c.exStyle);
        const auto parts = CaptionParts(w);
        EXPECT_TRUE(parts.count(HTCLOSE));
        EXPECT_EQ(parts.count(HTMAXBUTTON) == 1, c.boxes);
        EXPECT_EQ(parts.count(HTMINBUTTON) == 1, c.boxes);
        if (parts.count(HTMAXBUTTON)) {
            win_input::Click(parts.at(HTMAXBUTTON));
            Pump();
            EXPECT_EQ(IsZoomed(w) != FALSE, c.maximizes);
            ShowWindow(w, SW_RESTORE);
        }
        if (parts.count(HTMINBUTTON)) {
            win_input::Click(parts.at(HTMINBUTTON));
            Pump();
            EXPECT_EQ(IsIconic(w) != FALSE, c.minimizes);
        }
        DestroyWindow(w);
    }
}

TEST_F(CaptionBoxes, AMaximizedWindowIsRestoredByItsBoxItsCaptionAndItsSystemMenu)
{
    const RECT place{30, 40, 330, 240};
    enum class Way { Box, CaptionDoubleClick, SystemMenu };
    struct Case {
        const char* name;
        DWORD style;
        Way way;
        DWORD exStyle;
    } cases[] = {
        {"its restore box", WS_OVERLAPPEDWINDOW, Way::Box, 0},
        // A tool window's small caption shows the box only while it is maximized.
        {"a tool window's restore box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, Way::Box,
         WS_EX_TOOLWINDOW},
        {"a double click on its caption", WS_OVERLAPPEDWINDOW, Way::CaptionDoubleClick, 0},
        {"its system menu", WS_OVERLAPPEDWINDOW, Way::SystemMenu, 0},
        // Maximized by the program although it has no maximize box.
        {"a double click on the caption, no maximize box",
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, Way::CaptionDoubleClick, 0},
        {"the system menu, no maximize box", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         Way::SystemMenu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLog log;
        HWND w = CreateLoggedAt(&log, kLogClass, c.style | WS_VISIBLE, place, nullptr, 0, c.exStyle);
        ShowWindow(w, SW_MAXIMIZE);
        ASSERT_TRUE(IsZoomed(w));
        const auto parts = CaptionParts(w);
        switch (c.way) {
        case Way::Box:
            ASSERT_TRUE(parts.count(HTMAXBUTTON));
            win_input::Click(parts.at(HTMAXBUTTON));
            break;
        case Way::CaptionDoubleClick:
            ASSERT_TRUE(parts.count(HTCAPTION));
            win_input::Click(parts.at(HTCAPTION));
            Pump();
            win_input::Click(parts.at(HTCAPTION));
            break;
        case Way::SystemMenu:
            ASSERT_TRUE(parts.count(HTSYSMENU));
            win_script::ChooseMenuCommand(SC_RESTORE);
            win_input::Click(parts.at(HTSYSMENU));
            break;
        }
        Pump();
        EXPECT_FALSE(IsZoomed(w));
        const RECT now = WindowRectOf(w);
        EXPECT_TRUE(EqualRect(&now, &place));
        DestroyWindow(w);
    }
}

} // namespace
