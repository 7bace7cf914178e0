// The bankdesk program as a user starts it on a real X display (a private
// Xvfb): its main dialog appears there, and a click made with XTest on a key
// of its keyboard reaches the card's synthesizer, whose recorded MIDI input
// a second process (zarn-card synth-midi) reads back; the About item brings
// the credits of Creditroll onto the display; once the Browse opened from
// Select Synthesizer Mode closes, that dialog has the keyboard again
// (without and with a window manager).

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/banktext/banktext_ids.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace bankdesk_dialog_tests {
namespace {

constexpr UINT kKeyboardWindow = 0xFFFE;
constexpr unsigned kCreditsWidth = 592, kCreditsHeight = 494;

class BankdeskOnX : public BankdeskDialogTest {
  protected:
    // Where a white key of the keyboard lies from the dialog's top-left
    // corner, measured on a dialog made here as the program makes its own.
    std::optional<POINT> WhiteKeyFromTopLeft()
    {
        std::optional<POINT> offset;
        Run({[&](HWND dialog) {
            RECT window{}, keyboard = ScreenPlace(kKeyboardWindow);
            GetWindowRect(dialog, &window);
            if (keyboard.right > keyboard.left)
                offset = POINT{(keyboard.left + keyboard.right) / 2 - window.left,
                               keyboard.top + (keyboard.bottom - keyboard.top) * 4 / 5 - window.top};
        }});
        return offset;
    }
    // The program on the display: its main dialog once it shows; nullopt
    // when it did not (failed) or no X server could be had (skipped).
    static std::optional<display_tests::TopLevel> StartOnX(display_tests::ProgramOnX& program)
    {
        return display_tests::StartAndWaitForWindow(program, "bankdesk", {},
                                                    display_tests::TitleBegins(kBankManagerTitle));
    }
    // The status bytes of the messages the synthesizer received, as a second
    // process lists them ("<port> 0x<data2 data1 status>" a line).
    static std::vector<unsigned> ReceivedStatusBytes()
    {
        std::istringstream lines(
            testing_support::RunProgram(places::InstallDir() / "zarn-card", {"synth-midi"}).out);
        std::vector<unsigned> statuses;
        unsigned port = 0;
        std::string packed;
        while (lines >> port >> packed)
            statuses.push_back(static_cast<unsigned>(std::stoul(packed, nullptr, 16)) & 0xFF);
        return statuses;
    }
};

TEST_F(BankdeskOnX, AClickOnTheKeyboardReachesTheSynthesizer)
{
    const std::optional<POINT> key = WhiteKeyFromTopLeft();
    ASSERT_TRUE(key) << "no keyboard on the dialog";
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode, 0);
    TakeMidi();

    display_tests::ProgramOnX program;
    const std::optional<display_tests::TopLevel> dialog = StartOnX(program);
    if (IsSkipped()) return;
    ASSERT_TRUE(dialog);
    Display* x = program.X();
    const int atX = dialog->x + key->x, atY = dialog->y + key->y;
    XTestFakeMotionEvent(x, -1, atX, atY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);

    // A note on and its release on the dialog's channel (16 at the start).
    std::vector<unsigned> received;
    EXPECT_TRUE(program.WaitFor([&] {
        received = ReceivedStatusBytes();
        const auto noteOn = std::find(received.begin(), received.end(), 0x9Fu);
        return noteOn != received.end() && std::find(noteOn + 1, received.end(), 0x8Fu) != received.end();
    })) << ::testing::PrintToString(received);
    EXPECT_EQ(program.End(), 0);
}

TEST_F(BankdeskOnX, AboutShowsTheCreditsOnTheDisplay)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX program;
    const std::optional<display_tests::TopLevel> dialog = StartOnX(program);
    if (IsSkipped()) return;
    ASSERT_TRUE(dialog);
    const HWND window = FindBankManagerWindow();
    ASSERT_NE(window, nullptr);
    PostMessage(window, WM_COMMAND, ID_HELP_ABOUT, 0);
    EXPECT_TRUE(program.WaitFor([&] {
        return program.FindTopLevel(display_tests::SizeIs(kCreditsWidth, kCreditsHeight)).has_value();
    })) << "no credits on the display";
    EXPECT_EQ(program.End(), 0);
}

class BankdeskOnXWith : public BankdeskOnX,
                        public ::testing::WithParamInterface<display_tests::ProgramOnX::Manager> {};

TEST_P(BankdeskOnXWith, AfterTheBrowseOfSelectSynthesizerModeClosesThatDialogHasTheKeyboardAgain)
{
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode, 0);
    display_tests::ProgramOnX program;
    const auto main = display_tests::StartAndWaitForWindow(
        program, "bankdesk", {}, display_tests::TitleBegins(kBankManagerTitle), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(main);
    Display* x = program.X();
    const auto hasTheKeyboard = [&](const std::optional<display_tests::TopLevel>& w) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return w && focus == w->window;
    };
    const auto press = [&](KeySym key) {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, CurrentTime);
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), False, CurrentTime);
        XFlush(x);
    };
    const HWND window = FindBankManagerWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(program.WaitFor(
        [&] { return hasTheKeyboard(program.FindTopLevel(display_tests::TitleBegins(kBankManagerTitle))); }));

    // The factory/user switch to the user modes asks for the mode in Select Synthesizer Mode.
    PostMessage(window, WM_COMMAND, MAKEWPARAM(IDC_FACTORY_USER, BN_CLICKED), 0);
    const auto chooser = [&] {
        return program.FindTopLevel(display_tests::TitleIs("Select Synthesizer Mode"));
    };
    ASSERT_TRUE(program.WaitFor([&] { return hasTheKeyboard(chooser()); })) << "no Select Synthesizer Mode";
    const HWND chooserWindow = FindWindow(nullptr, "Select Synthesizer Mode");
    ASSERT_NE(chooserWindow, nullptr);
    PostMessage(chooserWindow, WM_COMMAND, MAKEWPARAM(IDC_SYNTH_MODE_BROWSE, BN_CLICKED), 0);
    const auto browse = [&] { return program.FindTopLevel(display_tests::TitleIs("Browse")); };
    ASSERT_TRUE(program.WaitFor([&] { return hasTheKeyboard(browse()); })) << "no Browse with the keyboard";
    EXPECT_EQ(program.TransientFor(browse()->window), chooser()->window)
        << "the Browse does not stand for the chooser";
    press(XK_Escape);
    ASSERT_TRUE(program.WaitFor([&] { return !browse(); })) << "Escape did not close the Browse";

    EXPECT_TRUE(program.WaitFor([&] { return hasTheKeyboard(chooser()); }))
        << "Select Synthesizer Mode did not get the keyboard back";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(program.WriteScreenPng(
            std::string(folder) + "/bankdesk_x11_select_synth_mode_after_browse" +
            (GetParam() == display_tests::ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png"));
    }
    // It takes the keys: Escape cancels it.
    press(XK_Escape);
    EXPECT_TRUE(program.WaitFor([&] { return !chooser(); }))
        << "Escape did not reach Select Synthesizer Mode";
    EXPECT_EQ(program.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, BankdeskOnXWith, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

} // namespace
} // namespace bankdesk_dialog_tests
