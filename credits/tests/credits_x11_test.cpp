// The About box as a user opens it: the mixer runs on a real X display (a
// private Xvfb), its About command opens the credits dialog there as a
// mapped 592 x 494 window named for the window manager and its task bar
// as the About box of the mixer's program (title and WM_CLASS), and OK
// closes it again while the mixer runs on;
// a file dialog opened while the credits show (without and with a window
// manager) stands above them and takes the keys; and the mixer's About box
// plays its soundtrack on the card's synthesizer and lends the mixer while
// it shows, as the bank manager's does.

#include "credits/credits_shared.h"
#include "credits/tests/credits_mixer_playing.h"
#include "server/mixcore/tests/server_process_support.h"
#include "server/mixcore/tests/varimix_client.h"
#include "varimix/izarnvarimix.h"
#include "varimix/varimix_ids.h"

#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/media/midi.h"

#include "platform/afx/command_ids.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned kCreditsWidth = 592, kCreditsHeight = 494;

// The mixer's main window among every process's windows.
HWND MixerFrame()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            char text[64] = {};
            GetWindowText(window, text, sizeof text);
            if (std::string(text).rfind("Zarn Mixer", 0) != 0 || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(into) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(CreditsOnX, TheMixersAboutOpensTheCreditsOnTheDisplayAndOkClosesThem)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX mixer;
    const auto started = mixer.Start("mixdesk", {}, &why);
    if (started == display_tests::ProgramOnX::Started::NoXServer) GTEST_SKIP() << why;
    ASSERT_EQ(started, display_tests::ProgramOnX::Started::Running) << why;

    const auto creditsShown = [&] {
        return mixer.FindTopLevel(display_tests::SizeIs(kCreditsWidth, kCreditsHeight)).has_value();
    };
    HWND frame = nullptr;
    ASSERT_TRUE(mixer.WaitFor([&] { return (frame = MixerFrame()) != nullptr; })) << "the mixer's window never showed";
    EXPECT_FALSE(creditsShown());

    PostMessage(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(mixer.WaitFor(creditsShown)) << "no credits window on the display";
    // The session's record of the open dialog is written once the dialog stands.
    HWND credits = nullptr, owner = nullptr;
    EXPECT_TRUE(mixer.WaitFor([&] { return CreditsShared::FindOpenDialog(&credits, &owner); }));
    EXPECT_EQ(owner, frame);
    // Named: a title of its own and the program's class, as the mixer's window.
    const auto shownCredits = mixer.FindTopLevel(display_tests::SizeIs(kCreditsWidth, kCreditsHeight));
    const auto shownFrame = mixer.FindTopLevel(display_tests::TitleBegins("Zarn Mixer"));
    ASSERT_TRUE(shownCredits && shownFrame);
    EXPECT_EQ(shownCredits->name, "About Zarn");
    const std::pair<std::string, std::string> mixdesk{"mixdesk", "Mixdesk"};
    EXPECT_EQ(mixer.ClassOf(shownCredits->window), mixdesk);
    EXPECT_EQ(mixer.ClassOf(shownFrame->window), mixdesk);

    if (credits) {
        PostMessage(credits, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(mixer.WaitFor([&] { return !creditsShown(); })) << "the credits stayed on the display";
        EXPECT_TRUE(mixer.WaitFor([&] { return !CreditsShared::FindOpenDialog(&credits, &owner); }));
    }
    EXPECT_TRUE(IsWindow(frame)) << "the mixer runs on";
    EXPECT_EQ(mixer.End(), 0);
}

class CreditsOnXWith : public ::testing::TestWithParam<display_tests::ProgramOnX::Manager> {};

TEST_P(CreditsOnXWith, AFileDialogOpenedWhileTheCreditsShowStandsAboveThemWithTheKeyboard)
{
    // The engine server's splash would take the keys for a while.
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX mixer;
    const auto shown =
        display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, display_tests::TitleBegins("Zarn Mixer"), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ::Display* x = mixer.X();
    HWND frame = nullptr;
    ASSERT_TRUE(mixer.WaitFor([&] { return (frame = MixerFrame()) != nullptr; }));

    const auto hasKeyboard = [&](unsigned long window) {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus == window;
    };
    PostMessage(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    std::optional<display_tests::TopLevel> credits;
    EXPECT_TRUE(mixer.WaitFor([&] {
        credits = mixer.FindTopLevel(display_tests::SizeIs(kCreditsWidth, kCreditsHeight));
        return credits && hasKeyboard(credits->window);
    })) << "the credits did not take the keyboard";
    ASSERT_TRUE(credits);

    // File > Open while they show: the dialog above them, with the keyboard.
    PostMessage(frame, WM_COMMAND, ID_FILE_OPEN, 0);
    const auto fileDialog = [&] { return mixer.FindTopLevel(display_tests::TitleIs("Open")); };
    const auto above = [&](unsigned long upper, unsigned long lower) {
        const std::vector<display_tests::TopLevel> windows = mixer.TopLevels();
        int upperAt = -1, lowerAt = -1;
        for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
            if (windows[i].window == upper) upperAt = i;
            if (windows[i].window == lower) lowerAt = i;
        }
        return upperAt > lowerAt && lowerAt >= 0;
    };
    std::optional<display_tests::TopLevel> dialog;
    EXPECT_TRUE(mixer.WaitFor([&] {
        dialog = fileDialog();
        return dialog && hasKeyboard(dialog->window) && above(dialog->window, credits->window);
    })) << (dialog ? "the file dialog is not above the credits with the keyboard" : "no file dialog showed");
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(mixer.WriteScreenPng(
            std::string(folder) + "/credits_x11_file_dialog" +
            (GetParam() == display_tests::ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png"));
    }

    // Escape, typed on the X keyboard, reaches the dialog and closes it.
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), True, 0);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), False, 0);
    XSync(x, False);
    EXPECT_TRUE(mixer.WaitFor([&] { return !fileDialog(); })) << "Escape did not reach the file dialog";
    EXPECT_EQ(mixer.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CreditsOnXWith, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

// Whether this process has the card synthesizer's first port among its
// MIDI outputs.
bool SynthesizerIsAMidiOutput()
{
    for (UINT device = 0; device < midiOutGetNumDevs(); ++device) {
        MIDIOUTCAPS caps{};
        if (midiOutGetDevCaps(device, &caps, sizeof caps) == MMSYSERR_NOERROR &&
            std::strcmp(caps.szPname, kZarnDeviceNames[0]) == 0)
            return true;
    }
    return false;
}

class TheMixersAboutBox : public ::testing::TestWithParam<display_tests::ProgramOnX::Manager> {};

// The mixer's process loads no bank engine: its soundtrack reaches the one
// synthesizer through the card's MIDI driver, which the engine server's
// registration installed, and the box borrows the mixer for the credits
// mixer until its Close gives the user's back.
TEST_P(TheMixersAboutBox, PlaysOnTheCardsSynthesizerAndLendsTheMixerUntilItCloses)
{
    constexpr WORD kUsersLevel = 23333;
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_TRUE(server.Register(&why)) << why;
    // This process loads no bank engine either: the registration has made
    // the synthesizer a MIDI output of it, as of every program.
    ASSERT_TRUE(SynthesizerIsAMidiOutput()) << "the card's synthesizer is no MIDI output of a program";
    display_tests::ProgramOnX mixer;
    const auto shown =
        display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, display_tests::TitleBegins("Zarn Mixer"), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    HWND frame = nullptr;
    ASSERT_TRUE(mixer.WaitFor([&] { return (frame = MixerFrame()) != nullptr; }));
    mixcore_tests::VarimixClient client; // the engine server the mixer started
    IZarnVarimix* engine = client.Get();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->ZarnSetStripLevel(StripWave, 0, kUsersLevel), S_OK);
    SynthForgetMidi();

    PostMessage(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    HWND credits = nullptr, owner = nullptr;
    ASSERT_TRUE(mixer.WaitFor([&] { return CreditsShared::FindOpenDialog(&credits, &owner); }))
        << "the About box did not open";
    // The box starts the credits, and with them the loan, as it opens.
    ASSERT_TRUE(mixer.WaitFor([&] { return credits_tests::CreditsMixerPlays(engine); }, std::chrono::seconds(20)))
        << "the About box did not lend the mixer to the credits";
    EXPECT_TRUE(mixer.WaitFor([] { return !SynthReceivedMidi().empty(); }, std::chrono::seconds(20)))
        << "the soundtrack never reached the card's synthesizer";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/credits_x11_mixer_about" +
                                         (GetParam() == display_tests::ProgramOnX::Manager::Openbox ? "_openbox" : "") +
                                         ".png"));
    }

    PostMessage(credits, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(mixer.WaitFor([&] { return !CreditsShared::FindOpenDialog(&credits, &owner); }))
        << "the About box stayed open";
    EXPECT_TRUE(mixer.WaitFor([&] { return !credits_tests::CreditsMixerPlays(engine); })) << "the mixer was not given back";
    WORD level = 0;
    EXPECT_EQ(engine->ZarnGetStripLevel(StripWave, 0, &level), S_OK);
    EXPECT_EQ(level, kUsersLevel) << "the user's mixer did not come back";
    EXPECT_EQ(mixer.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TheMixersAboutBox, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

} // namespace
