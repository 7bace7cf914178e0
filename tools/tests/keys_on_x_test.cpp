// The suite's programs worked by the keyboard on a real X display (a private
// Xvfb, without and with a window manager) as a person works them: one
// Alt+F4 closes each program where no window manager takes it; after a
// window manager's Alt+Tab the next key reaches the mixer's dialog and its
// message box; the engine server's splash, shown as the mixer's start starts
// the server, leaves the keyboard with the mixer; Escape closes the bank
// manager's About box; the codec panel's tray menu is worked by the keys.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/banktext/banktext_ids.h"
#include "server/mixcore/tests/server_process_support.h"
#include "tools/tests/ready_as_make_run.h"
#include "wavrate/app/wavrate_app.h"

#include "platform/afx/command_ids.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/display/testing/window_manager.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using display_tests::ProgramOnX;
using display_tests::TopLevel;
using testing_support::kPromptly;

std::function<bool(const TopLevel&)> MixerWindow()
{
    return display_tests::TitleBegins("Zarn Mixer");
}

// A window of the display's of a type (_NET_WM_WINDOW_TYPE_DIALOG...), but not `except`.
std::optional<TopLevel> WindowOfType(const ProgramOnX& display, const char* type, unsigned long except = 0)
{
    return display.FindTopLevel(
        [&](const TopLevel& w) { return w.window != except && display.WindowTypeOf(w.window) == type; });
}

void WritePng(const ProgramOnX& display, const std::string& stem, ProgramOnX::Manager manager)
{
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/" + stem +
                                           (manager == ProgramOnX::Manager::Openbox ? "_openbox" : "") +
                                           ".png"));
    }
}

TEST(KeysOnX, OneAltF4ClosesEachProgramWithoutAWindowManager)
{
    mixcore_tests::RegisteredServer
        server; // the mixer's and the MIDI remote's engine, the codec panel's card
    std::string why;
    ASSERT_TRUE(tools_tests::ReadyAsMakeRunLeavesIt(server, &why)) << why;
    struct Case {
        const char* program;
        std::function<bool(const TopLevel&)> window;
    };
    const Case cases[] = {
        {"mixdesk", MixerWindow()},
        {"bankdesk", display_tests::TitleBegins(kBankManagerTitle)},
        {"wavrate", display_tests::TitleIs(kWavrateCaption)},
        {"midiremote", display_tests::TitleBegins("Midiremote")},
        {"codecpanel", display_tests::TitleBegins("Orvane mixer")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramOnX display;
        std::optional<TopLevel> shown =
            display_tests::StartAndWaitForWindow(display, c.program, {}, c.window);
        if (IsSkipped()) return;
        ASSERT_TRUE(shown);
        ASSERT_TRUE(display.WaitFor([&] {
            return (shown = display.FindTopLevel(c.window)) && display.HasTheKeyboard(shown->window);
        })) << "the window does not have the keyboard";
        display.Type({XK_Alt_L}, XK_F4);
        // The first program that stays ends the test: the others would each
        // wait out the same limit.
        ASSERT_TRUE(display.WaitFor([&] { return !display.FindTopLevel(c.window); }, kPromptly))
            << "Alt+F4 did not close it";
        EXPECT_EQ(display.Program().Wait(), 0);
    }
}

class KeysOnXWith : public ::testing::TestWithParam<ProgramOnX::Manager> {};

// The mixer's Open dialog and the box about a damaged snapshot, each with
// the keyboard, under a window manager whose Alt+Tab takes Alt's release:
// the next key (Escape, Return) reaches the dialog, the box.
TEST(KeysOnX, AKeyAfterTheWindowManagersAltTabReachesTheMixersDialogAndBox)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff() && server.Register(&why)) << why;
    ProgramOnX mixer;
    const auto shown = display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, MixerWindow(),
                                                            ProgramOnX::Manager::Openbox);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const HWND mainFrame = FindWindow("ZarnMixerMainFrame", nullptr);
    ASSERT_NE(mainFrame, nullptr);
    const std::string damaged = (testing_support::CurrentPlaces().root() / "damaged.mxs").string();
    std::ofstream(damaged, std::ios::binary) << "not a mixer snapshot at all";
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<std::optional<TopLevel>()> window;
        unsigned long key;
    };
    std::unique_ptr<win_testing::PeerProcess> second;
    const Case cases[] = {
        {"the Open dialog", [&] { PostMessage(mainFrame, WM_COMMAND, ID_FILE_OPEN, 0); },
         [&] { return mixer.FindTopLevel(display_tests::TitleIs("Open")); }, XK_Escape},
        {"the box about a damaged snapshot", [&] { second = mixer.StartAnother("mixdesk", {damaged}); },
         [&] { return WindowOfType(mixer, "_NET_WM_WINDOW_TYPE_DIALOG", shown->window); }, XK_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        std::optional<TopLevel> window;
        ASSERT_TRUE(mixer.WaitFor([&] {
            return (window = c.window()) && mixer.HasTheKeyboard(window->window);
        })) << "it did not come with the keyboard";
        ASSERT_TRUE(mixer.AltTabOfTheWindowManager()) << "the window manager did not answer";
        ASSERT_TRUE(mixer.WaitFor([&] {
            return (window = c.window()) && mixer.HasTheKeyboard(window->window);
        })) << "the keyboard did not come back to it";
        mixer.Type({}, c.key);
        EXPECT_TRUE(mixer.WaitFor([&] { return !c.window(); }, kPromptly)) << "the key did not reach it";
    }
    EXPECT_EQ(second->Wait(), 1) << "the refused file ends the second start with a failure";
    EXPECT_EQ(mixer.End(), 0);
}

// The engine server the mixer's start starts shows its splash: the mixer
// keeps the keyboard all along, and Alt+F typed meanwhile opens its File menu.
TEST_P(KeysOnXWith, TheEnginesSplashLeavesTheKeyboardWithTheMixer)
{
    mixcore_tests::RegisteredServer server; // the splash on, as the server starts
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ProgramOnX mixer;
    std::optional<TopLevel> frame =
        display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, MixerWindow(), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(frame);
    ASSERT_TRUE(mixer.WaitFor([&] {
        return (frame = mixer.FindTopLevel(MixerWindow())) && mixer.HasTheKeyboard(frame->window);
    })) << "the mixer did not get the keyboard";
    const auto splash = [&] { return mixer.FindTopLevel(display_tests::TitleIs("VirUrevVarimixSplashWnd")); };
    std::optional<TopLevel> shownSplash;
    ASSERT_TRUE(mixer.WaitFor([&] { return (shownSplash = splash()).has_value(); })) << "no splash showed";
    // Its picture on the screen, in front (its middle is not the bare screen's black).
    const auto splashDrawn = [&] {
        XImage* image =
            XGetImage(mixer.X(), DefaultRootWindow(mixer.X()), shownSplash->x + shownSplash->width / 2,
                      shownSplash->y + shownSplash->height / 2, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const bool drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
        XDestroyImage(image);
        return drawn;
    };
    EXPECT_TRUE(mixer.WaitFor(splashDrawn)) << "the splash shows nothing";
    WritePng(mixer, "keys_x11_splash", GetParam());
    mixer.Type({XK_Alt_L}, XK_f);
    bool splashHadTheKeyboard = false;
    EXPECT_TRUE(mixer.WaitFor([&] {
        splashHadTheKeyboard = splashHadTheKeyboard || mixer.HasTheKeyboard(shownSplash->window);
        return !splash();
    })) << "the splash stayed";
    EXPECT_FALSE(splashHadTheKeyboard) << "the splash took the keyboard";
    EXPECT_TRUE(mixer.WaitFor(
        [&] { return WindowOfType(mixer, "_NET_WM_WINDOW_TYPE_POPUP_MENU").has_value(); }, kPromptly))
        << "Alt+F typed while the splash showed opened no menu";
    mixer.Type({}, XK_Escape);
    EXPECT_EQ(mixer.End(), 0);
}

// The codec panel started in the tray while another program has the
// keyboard: its tray menu, opened by a right click, is worked by the keys
// (Down and Return choose Restore, which shows the panel).
TEST_P(KeysOnXWith, TheCodecPanelsTrayMenuIsWorkedByTheKeys)
{
    mixcore_tests::SetCard(true, true);
    ProgramOnX display;
    const auto icon = display_tests::StartAndWaitForWindow(
        display, "codecpanel", {"-m"}, display_tests::TitleIs("Orvane Mixer"), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(icon);
    Display* x = display.X();
    // Another program's window, which has the keyboard: a connection of its
    // own, which hears when it loses the keyboard to a grab.
    Display* terminal = XOpenDisplay(display.DisplayName().c_str());
    ASSERT_NE(terminal, nullptr);
    const Window other =
        XCreateSimpleWindow(terminal, DefaultRootWindow(terminal), 20, 20, 200, 120, 0, 0, 0);
    XStoreName(terminal, other, "Terminal");
    XSelectInput(terminal, other, FocusChangeMask);
    XMapWindow(terminal, other);
    XSync(terminal, False);
    ASSERT_TRUE(display.WaitFor(
        [&] { return display.FindTopLevel(display_tests::TitleIs("Terminal")).has_value(); }));
    if (GetParam() == ProgramOnX::Manager::Openbox) {
        ASSERT_TRUE(display_tests::WindowManagerCaughtUp(display.DisplayName()));
    }
    XSetInputFocus(terminal, other, RevertToParent, CurrentTime);
    XSync(terminal, False);
    const auto lostToAGrab = [&] {
        XEvent event;
        while (XCheckTypedWindowEvent(terminal, other, FocusOut, &event))
            if (event.xfocus.mode == NotifyGrab) return true;
        return false;
    };
    while (lostToAGrab()) {
    }

    const auto panel = [&] { return display.FindTopLevel(display_tests::TitleIs("Orvane mixer")); };
    XTestFakeMotionEvent(x, 0, icon->x + 5, icon->y + 5, 0);
    XTestFakeButtonEvent(x, 3, True, 0);
    XTestFakeButtonEvent(x, 3, False, 0);
    XSync(x, False);
    ASSERT_TRUE(display.WaitFor([&] {
        return WindowOfType(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU").has_value();
    })) << "no tray menu";
    // The keys once the menu holds the keyboard.
    EXPECT_TRUE(display.WaitFor(lostToAGrab, kPromptly)) << "the menu did not take the keyboard";
    WritePng(display, "keys_x11_codecpanel_tray_menu", GetParam());
    display.Type({}, XK_Down);
    display.Type({}, XK_Return);
    EXPECT_TRUE(display.WaitFor([&] { return panel().has_value(); }, kPromptly))
        << "the keys did not reach the menu";
    EXPECT_EQ(display.End(), 0);
    XCloseDisplay(terminal);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KeysOnXWith, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

// Escape, the About box's Cancel, closes the bank manager's About box, as
// its OK button does.
TEST(KeysOnX, EscapeClosesTheBankManagersAboutBox)
{
    mixcore_tests::RegisteredServer server; // the engine the credits read
    std::string why;
    ASSERT_TRUE(tools_tests::ReadyAsMakeRunLeavesIt(server, &why)) << why;
    ProgramOnX display;
    const auto shown = display_tests::StartAndWaitForWindow(display, "bankdesk", {},
                                                            display_tests::TitleBegins(kBankManagerTitle));
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const HWND bankManager = FindBankManagerWindow();
    ASSERT_NE(bankManager, nullptr);
    PostMessage(bankManager, WM_COMMAND, ID_HELP_ABOUT, 0);
    const auto about = [&] { return display.FindTopLevel(display_tests::TitleIs("About Zarn")); };
    std::optional<TopLevel> box;
    ASSERT_TRUE(display.WaitFor([&] { return (box = about()) && display.HasTheKeyboard(box->window); }))
        << "no About box with the keyboard";
    WritePng(display, "keys_x11_bankdesk_about", ProgramOnX::Manager::Without);
    display.Type({}, XK_Escape);
    EXPECT_TRUE(display.WaitFor([&] { return !about(); }, kPromptly)) << "Escape did not close the About box";
    EXPECT_TRUE(display.FindTopLevel(display_tests::TitleBegins(kBankManagerTitle)))
        << "the bank manager went too";
    EXPECT_EQ(display.End(), 0);
}

} // namespace
