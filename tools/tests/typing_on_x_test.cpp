// The suite's programs typed at on a real X display under a window manager
// (a private Xvfb with openbox), as a person types: a window moved with Alt
// held and the left button, which the window manager takes, leaves no lone
// Alt behind, so the letter typed next opens no menu of the mixer or the
// bank manager.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "server/mixcore/tests/server_process_support.h"
#include "tools/tests/ready_as_make_run.h"

#include "platform/display/testing/program_on_x.h"
#include "platform/display/testing/window_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using display_tests::ProgramOnX;
using display_tests::TopLevel;

bool ShowsOfType(const ProgramOnX& display, const char* type)
{
    return display.FindTopLevel([&](const TopLevel& w) { return display.WindowTypeOf(w.window) == type; })
        .has_value();
}

// A person moves the window by Alt and the left button, the window manager's
// move: Alt pressed, the button pressed in the window's middle, the pointer
// dragged, the button let go, then Alt. Each step waits for the window
// manager, so that Alt's release comes after its move has ended, as a
// person's does. False when the window manager did not answer.
bool AltDrag(const ProgramOnX& display, const TopLevel& window)
{
    Display* x = display.X();
    const KeyCode alt = XKeysymToKeycode(x, XK_Alt_L);
    const int fromX = window.x + static_cast<int>(window.width) / 2,
              fromY = window.y + static_cast<int>(window.height) / 2;
    XTestFakeMotionEvent(x, 0, fromX, fromY, 0);
    XTestFakeKeyEvent(x, alt, True, 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    for (int step = 1; step <= 4; ++step)
        XTestFakeMotionEvent(x, 0, fromX + 10 * step, fromY + 8 * step, 0);
    XSync(x, False);
    if (!display_tests::WindowManagerCaughtUp(display.DisplayName())) return false;
    XTestFakeButtonEvent(x, 1, False, 0);
    XSync(x, False);
    if (!display_tests::WindowManagerCaughtUp(display.DisplayName())) return false;
    XTestFakeKeyEvent(x, alt, False, 0);
    XSync(x, False);
    return true;
}

void WritePng(const ProgramOnX& display, const std::string& stem)
{
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/" + stem + ".png"));
    }
}

// After the Alt+drag, "h" (Help's mnemonic in both menu bars) then F1: F1
// shows the program's box about its help, unless "h" opened a menu first.
TEST(TypingOnX, ALetterAfterAnAltDragOfTheWindowManagerOpensNoMenu)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(tools_tests::ReadyAsMakeRunLeavesIt(server, &why)) << why;
    struct Case {
        const char* program;
        std::function<bool(const TopLevel&)> window;
    };
    const Case cases[] = {
        {"mixdesk", display_tests::TitleBegins("Zarn Mixer")},
        {"bankdesk", display_tests::TitleBegins(kBankManagerTitle)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramOnX display;
        std::optional<TopLevel> shown = display_tests::StartAndWaitForWindow(display, c.program, {}, c.window,
                                                                             ProgramOnX::Manager::Openbox);
        if (IsSkipped()) return;
        ASSERT_TRUE(shown);
        ASSERT_TRUE(display.WaitFor([&] {
            return (shown = display.FindTopLevel(c.window)) && display.HasTheKeyboard(shown->window);
        })) << "the window does not have the keyboard";
        ASSERT_TRUE(AltDrag(display, *shown)) << "the window manager did not answer";
        display.Type({}, XK_h);
        display.Type({}, XK_F1);
        const auto menu = [&] { return ShowsOfType(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU"); };
        const auto box = [&] { return ShowsOfType(display, "_NET_WM_WINDOW_TYPE_DIALOG"); };
        ASSERT_TRUE(display.WaitFor([&] { return menu() || box(); })) << "neither a menu nor the box came";
        WritePng(display, std::string("typing_x11_alt_drag_") + c.program);
        if (menu()) {
            ADD_FAILURE() << "the letter after the Alt+drag opened a menu";
        } else {
            display.Type({}, XK_Return);
            EXPECT_TRUE(display.WaitFor([&] { return !box(); })) << "Return did not close the box";
        }
        EXPECT_EQ(display.End(), 0);
    }
}

} // namespace
