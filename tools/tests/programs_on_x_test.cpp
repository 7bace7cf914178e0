// The suite's small programs started one after another on one X display (a
// private Xvfb, without and with a window manager), as a user starts them
// from a desktop: each opens at a place of its own instead of on top of the
// one before, and one started again and again opens whole on the screen,
// the cascade starting again at its top left; the MIDI remote's box about
// the lost engine keeps its main window out of reach; Wavrate's summary box
// comes up active with the keyboard, and Wavrate opens where it was closed;
// the tray icons of two programs, without a system tray, stand apart.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"
#include "server/mixcore/tests/varimix_client.h"
#include "varimix/izarnvarimix.h"
#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/com/com.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/registry/registry.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/system_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using display_tests::ProgramOnX;
using mixcore_tests::VarimixClient;

class ProgramsOnX : public ::testing::TestWithParam<ProgramOnX::Manager> {};

TEST_P(ProgramsOnX, ProgramsStartedOneAfterAnotherOpenAtPlacesOfTheirOwn)
{
    // The MIDI remote reaches the engine; the codec panel the card.
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    struct Started {
        const char* program;
        const char* title;
    };
    const Started programs[] = {
        {"midiremote", "Midiremote"}, {"codecpanel", "Orvane mixer"}, {"wavrate", "Qor Systems Sample Rate Converter"}};

    ProgramOnX display(1024, 768); // room for each whole on the screen, apart
    const auto first = display_tests::StartAndWaitForWindow(display, programs[0].program, {},
                                                            display_tests::TitleBegins(programs[0].title), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(first);
    std::vector<std::unique_ptr<win_testing::PeerProcess>> others;
    for (const Started& next : {programs[1], programs[2]}) {
        others.push_back(display.StartAnother(next.program, {}));
        ASSERT_TRUE(others.back()) << next.program;
    }
    // Each window where it settles (a window manager places a window it
    // takes in a moment after it shows): no two at the same place.
    std::vector<std::optional<display_tests::TopLevel>> shown(std::size(programs));
    const auto apart = [&] {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!(shown[i] = display.FindTopLevel(display_tests::TitleBegins(programs[i].title)))) return false;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->x == shown[j]->x && shown[i]->y == shown[j]->y) return false;
        return true;
    };
    EXPECT_TRUE(display.WaitFor(apart)) << [&] {
        std::string where;
        for (std::size_t i = 0; i < shown.size(); ++i)
            where += std::string(" ") + programs[i].program + (shown[i] ? " at " + std::to_string(shown[i]->x) + ", " +
                                                                               std::to_string(shown[i]->y)
                                                                         : " not shown");
        return where;
    }();
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/programs_on_x" +
                                           (GetParam() == ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png"));
    }

    for (auto& other : others) {
        other->Signal(SIGTERM);
        other->Wait();
    }
    display.End();
}

TEST_P(ProgramsOnX, EachStartOpensTheFirstWindowFurtherDownTheScreenAndWholeOnIt)
{
    // The MIDI remote, which keeps no place of its own, started again and
    // again on one display: its window further down the screen's diagonal
    // each time (other programs' windows take places of it too), whole on
    // the screen, and at its top-left corner again where it would leave it.
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ProgramOnX display;
    const auto title = display_tests::TitleBegins("Midiremote");
    auto shown = display_tests::StartAndWaitForWindow(display, "midiremote", {}, title, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ::Display* x = display.X();
    const int screenWidth = DisplayWidth(x, DefaultScreen(x)),
              screenHeight = DisplayHeight(x, DefaultScreen(x));
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int fitting = std::min(screenWidth - static_cast<int>(shown->width),
                                 screenHeight - static_cast<int>(shown->height)) /
                            step +
                        1;
    ASSERT_GT(fitting, 1);
    EXPECT_EQ(display.End(), 0);
    std::vector<POINT> places;
    for (int start = 1; start <= fitting + 2 && !HasFailure(); ++start) {
        SCOPED_TRACE(start);
        const auto program = display.StartAnother("midiremote", {});
        ASSERT_TRUE(program);
        // Where it settles: a window manager places a window once it has taken it in.
        std::optional<display_tests::TopLevel> now;
        const auto settled = [&] {
            return (now = display.FindTopLevel(title)) &&
                   (GetParam() == ProgramOnX::Manager::Without ||
                    !display.AtomsOf(now->window, "_NET_WM_ALLOWED_ACTIONS").empty());
        };
        EXPECT_TRUE(display.WaitFor([&] { return settled() && now->x == now->y && now->x % step == 0; },
                                    std::chrono::seconds(10)))
            << (now ? "at " + std::to_string(now->x) + ", " + std::to_string(now->y) : "not shown");
        if (!now) break;
        EXPECT_TRUE(now->x + static_cast<int>(now->width) <= screenWidth &&
                    now->y + static_cast<int>(now->height) <= screenHeight)
            << "at " << now->x << ", " << now->y << " it leaves the screen";
        places.push_back(POINT{now->x, now->y});
        program->Signal(SIGTERM);
        EXPECT_EQ(program->Wait(), 0);
        ASSERT_TRUE(display.WaitFor([&] { return !display.FindTopLevel(title); }));
    }
    const auto again =
        std::adjacent_find(places.begin(), places.end(), [](const POINT& before, const POINT& next) {
            return before.x > 0 && next.x == 0;
        });
    EXPECT_NE(again, places.end()) << "the cascade did not start again at the top left";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramsOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

// Without a system tray on the display, the tray icons of two programs,
// the engine server's and the codec panel's (started in the tray), stand
// apart at the screen's bottom right, each whole where the screen shows it;
// a right click on the engine server's icon opens the engine server's menu.
TEST(TrayIconsOnX, TheIconsOfTwoProgramsStandApartAndEachTakesItsOwnClicks)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ASSERT_TRUE(server.TurnSplashOff());
    ProgramOnX display;
    const auto engineIcon = display_tests::StartAndWaitForWindow(display, "mixcore", {},
                                                                 display_tests::TitleIs(mixcore::kTrayTip));
    if (IsSkipped()) return;
    ASSERT_TRUE(engineIcon) << "the engine server's tray icon did not show";
    const auto panel = display.StartAnother("codecpanel", {"-m"});
    ASSERT_TRUE(panel);
    std::optional<display_tests::TopLevel> panelIcon;
    ASSERT_TRUE(display.WaitFor([&] {
        return (panelIcon = display.FindTopLevel(display_tests::TitleIs("Orvane Mixer"))).has_value();
    })) << "the codec panel's tray icon did not show";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/tray_icons_on_x.png"));
    }
    const auto apart = [](const display_tests::TopLevel& a, const display_tests::TopLevel& b) {
        return a.x + static_cast<int>(a.width) <= b.x || b.x + static_cast<int>(b.width) <= a.x ||
               a.y + static_cast<int>(a.height) <= b.y || b.y + static_cast<int>(b.height) <= a.y;
    };
    EXPECT_TRUE(apart(*engineIcon, *panelIcon))
        << "the engine server's icon at " << engineIcon->x << ", " << engineIcon->y
        << ", the codec panel's at " << panelIcon->x << ", " << panelIcon->y;
    for (const auto& icon : {*engineIcon, *panelIcon}) {
        const auto shown = display.TopLevelAt(icon.x + static_cast<int>(icon.width) / 2,
                                              icon.y + static_cast<int>(icon.height) / 2);
        EXPECT_TRUE(shown && shown->window == icon.window) << icon.name << " is hidden";
    }

    ::Display* x = display.X();
    XTestFakeMotionEvent(x, 0, engineIcon->x + 5, engineIcon->y + 5, 0);
    XTestFakeButtonEvent(x, 3, True, 0);
    XTestFakeButtonEvent(x, 3, False, 0);
    XSync(x, False);
    std::optional<display_tests::TopLevel> menu;
    EXPECT_TRUE(display.WaitFor([&] {
        return (menu = display.FindTopLevel([&](const display_tests::TopLevel& w) {
                   return display.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_POPUP_MENU";
               }))
            .has_value();
    })) << "no tray menu";
    if (menu) {
        EXPECT_EQ(display.ClassOf(menu->window).first, "mixcore") << "another program's menu opened";
    }
    panel->Signal(SIGTERM);
    EXPECT_EQ(panel->Wait(), 0);
    EXPECT_EQ(display.End(), 0);
}

class MidiremoteOnX : public ::testing::TestWithParam<ProgramOnX::Manager> {};

// The engine gone (the card disabled under the MIDI remote): its "Error!"
// box, met when a slider is moved, is modal to the main window. A click on
// the slider then beeps and leaves the box in front with the keyboard.
TEST_P(MidiremoteOnX, TheErrorBoxOfALostEngineKeepsTheMainWindowOutOfReach)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_TRUE(server.Register(&why)) << why;
    ProgramOnX display;
    const auto title = display_tests::TitleBegins("Midiremote");
    const auto shown = display_tests::StartAndWaitForWindow(display, "midiremote", {}, title, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    // The engine server the remote started, then its end with the card's.
    ASSERT_TRUE(display.WaitFor([] { return !mixcore_tests::ServerPids().empty(); })) << "no engine server";
    ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {"disable"}).exitCode, 0);
    ASSERT_TRUE(display.WaitFor([] { return mixcore_tests::ServerPids().empty(); })) << "the engine runs on";
    std::optional<display_tests::TopLevel> main;
    ASSERT_TRUE(display.WaitFor(
        [&] { return (main = display.FindTopLevel(title)) && display.HasTheKeyboard(main->window); }));

    // The master page's first slider: 12 x 99 dialog units at (24, 27) of
    // the page, which lies at (3, 3) of the dialog's 284 x 189; a click on
    // its track above the thumb.
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int clientWidth = static_cast<int>(main->width) - 2 * frameX,
              clientHeight = static_cast<int>(main->height) - 2 * frameY - GetSystemMetrics(SM_CYCAPTION);
    const int sliderX = main->x + frameX + (3 + 24 + 6) * clientWidth / 284,
              sliderY =
                  main->y + frameY + GetSystemMetrics(SM_CYCAPTION) + (3 + 27 + 10) * clientHeight / 189;
    display.Click(sliderX, sliderY);
    const auto errorBox = [&] { return display.FindTopLevel(display_tests::TitleIs("Error!")); };
    std::optional<display_tests::TopLevel> box;
    ASSERT_TRUE(display.WaitFor([&] { return (box = errorBox()) && display.HasTheKeyboard(box->window); }))
        << "no \"Error!\" box with the keyboard";

    // The slider again, while the box shows.
    const int bells = display.BellsRung();
    display.Click(sliderX, sliderY);
    EXPECT_TRUE(display.WaitFor([&] { return display.BellsRung() > bells; }, std::chrono::seconds(10)))
        << "the click on the slider did not beep";
    EXPECT_TRUE(display.WaitFor(
        [&] {
            const auto now = errorBox();
            return now && display.HasTheKeyboard(now->window) &&
                   display.StandsAbove(now->window, main->window);
        },
        std::chrono::seconds(10)))
        << "the main window came in front of the box or took the keys";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/midiremote_x11_error_box" +
                                           (GetParam() == ProgramOnX::Manager::Openbox ? "_openbox" : "") +
                                           ".png"));
    }
    EXPECT_EQ(display.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MidiremoteOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

class WavrateOnX : public ::testing::TestWithParam<ProgramOnX::Manager> {
  protected:
    std::string PngName(const std::string& stem) const
    {
        return stem + (GetParam() == ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png";
    }
};

// A batch of one file converted: the summary box comes up active, with the
// keyboard, and Return answers it.
TEST_P(WavrateOnX, TheSummaryBoxIsActiveAndTakesTheKeys)
{
    const std::filesystem::path song = testing_support::CurrentPlaces().root() / "song.wav";
    ASSERT_TRUE(job_test::WriteTone(song, job_test::Tone{}));
    ProgramOnX display;
    const auto frame = display_tests::StartAndWaitForWindow(
        display, "wavrate", {song.string()}, display_tests::TitleIs(kWavrateCaption), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(frame);
    const HWND main = FindWindow(nullptr, kWavrateCaption);
    ASSERT_NE(main, nullptr);
    PostMessage(main, WM_COMMAND, ID_CONVERT_START, 0);
    // The box, titled as the program, in front of its frame.
    const auto summary = [&] {
        return display.FindTopLevel([&](const display_tests::TopLevel& w) {
            return w.name == "Wavrate" && display.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_DIALOG";
        });
    };
    std::optional<display_tests::TopLevel> box;
    EXPECT_TRUE(display.WaitFor([&] {
        box = summary();
        return box && display.HasTheKeyboard(box->window) &&
               display.CaptionShowsActive(*box, display_tests::DialogCloseBox());
    })) << (box ? "the summary box is not active" : "no summary box");
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/" + PngName("wavrate_x11_summary")));
    }
    display.Type({}, XK_Return);
    EXPECT_TRUE(display.WaitFor([&] { return !summary(); })) << "Return did not reach the summary box";
    EXPECT_EQ(display.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WavrateOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

// The X server ending, as at the end of the user's session, while the engine
// server (started by hand on that display, its tray shown), the mixer and the
// bank manager run on it, a level set through the engine's interface just
// before: each program ends through its normal end with the status that says
// its display went away (no abort, no signal), and the engine's next start
// has the level.
TEST(ProgramsWhenTheDisplayGoes, TheEngineServerTheMixerAndTheBankManagerEndNormallyAndKeepTheLevel)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ASSERT_TRUE(server.TurnSplashOff());
    ProgramOnX display;
    const auto tray = display_tests::StartAndWaitForWindow(display, "mixcore", {},
                                                           display_tests::TitleIs(mixcore::kTrayTip));
    if (IsSkipped()) return;
    ASSERT_TRUE(tray) << "the engine server's tray icon did not show";
    const auto mixer = display.StartAnother("mixdesk", {});
    const auto bankManager = display.StartAnother("bankdesk", {});
    ASSERT_TRUE(mixer && bankManager);
    ASSERT_TRUE(display.WaitFor([&] {
        return display.FindTopLevel(display_tests::TitleBegins("Zarn Mixer")) &&
               display.FindTopLevel(display_tests::TitleBegins(kBankManagerTitle));
    })) << "the mixer's or the bank manager's window did not show";

    constexpr WORD kLevel = 12345;
    {
        VarimixClient client;
        ASSERT_NE(client.Get(), nullptr);
        ASSERT_EQ(client.Get()->ZarnSetStereoMixLevel(0, kLevel), S_OK);
    }
    display.EndXServer();

    const std::pair<const char*, win_testing::PeerProcess*> programs[] = {
        {"mixcore", &display.Program()}, {"mixdesk", mixer.get()}, {"bankdesk", bankManager.get()}};
    for (const auto& [name, program] : programs)
        EXPECT_EQ(program->Wait(), kToolDisplayLost) << name;

    VarimixClient next; // the engine server started again, headless
    ASSERT_NE(next.Get(), nullptr);
    WORD level = 0;
    EXPECT_EQ(next.Get()->ZarnGetStereoMixLevel(0, &level), S_OK);
    EXPECT_EQ(level, kLevel) << "the level set before the display went was lost";
}

// Every other program with windows ends the same way when its display goes:
// its normal end, and the status that says why.
TEST(ProgramsWhenTheDisplayGoes, EachSmallProgramEndsWithTheStatusThatSaysSo)
{
    mixcore_tests::RegisteredServer server; // the MIDI remote's engine, the codec panel's card
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-asiohost", {"install"}).exitCode, 0);
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* title; // of its window, as it begins
    };
    const Case cases[] = {
        {"midiremote", {}, "Midiremote"},
        {"codecpanel", {}, "Orvane"},
        {"wavrate", {}, "Qor Systems Sample Rate Converter"},
        {"zarn-asiohost", {"panel"}, "Qor Zarn ASIO Control Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramOnX display;
        const auto shown = display_tests::StartAndWaitForWindow(display, c.program, c.args,
                                                                display_tests::TitleBegins(c.title));
        if (IsSkipped()) return;
        ASSERT_TRUE(shown);
        display.EndXServer();
        EXPECT_EQ(display.Program().Wait(), kToolDisplayLost);
    }
}

// A quit signal ends a program through its normal end whatever message box
// it shows: the MIDI remote's box about the missing engine, shown as its
// main dialog starts, ends with the dialog, which stores its settings whole;
// the codec panel's about a codec that is not ready, shown before the panel
// starts, ends the program before it starts, its stored settings untouched.
// Each ends at once with status 0.
TEST(ProgramsUnderAMessageBox, SigtermEndsThemThroughTheirNormalEnd)
{
    mixcore_tests::SetCard(true, false); // a codec that never becomes ready; no engine registered
    const std::string remoteSettings = (places::Home() / "windows" / "Midiremote.INI").string();
    const char* const panelKey = "Software\\Orvane\\Codecpanel\\Default";
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, panelKey, "Level1", 10), ERROR_SUCCESS);
    struct Case {
        const char* program;
        const char* box; // the box's caption
        std::function<bool()> settingsStored;
    };
    const Case cases[] = {
        {"midiremote", "Error!",
         [&] {
             const std::string text = testing_support::ReadFileText(remoteSettings);
             for (const char* key :
                  {"DefaultMidiOut=", "DefaultMidiIn=", "ActivePage=", "DefaultMidiOutChannel="})
                 if (text.find(key) == std::string::npos) return false;
             return true;
         }},
        {"codecpanel", "AC97 VXD Handler",
         [&] {
             return RegGetDword(HKEY_CURRENT_USER, panelKey, "Level1") == std::optional<DWORD>(10) &&
                    !RegGetDword(HKEY_CURRENT_USER, panelKey, "MicBoost");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramOnX display;
        const auto box =
            display_tests::StartAndWaitForWindow(display, c.program, {}, display_tests::TitleIs(c.box));
        if (IsSkipped()) return;
        ASSERT_TRUE(box);
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/" + c.program + "_box_on_x.png"));
        }
        EXPECT_EQ(display.End(), 0);
        EXPECT_TRUE(c.settingsStored());
    }
}

// The ASIO host's control panel, a modal dialog of the driver: SIGINT or
// SIGTERM ends it as its Cancel does and the host through its normal end
// (status 0), not as the signal's default would (killed by it).
TEST(ProgramsUnderAModalDialog, TheAsioHostsPanelEndsOnAQuitSignalThroughItsNormalEnd)
{
    mixcore_tests::SetCard(true, true);
    ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-asiohost", {"install"}).exitCode, 0);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ProgramOnX display;
        const auto panel = display_tests::StartAndWaitForWindow(
            display, "zarn-asiohost", {"panel"}, display_tests::TitleBegins("Qor Zarn ASIO Control Panel"));
        if (IsSkipped()) return;
        ASSERT_TRUE(panel);
        display.Program().Signal(signal);
        EXPECT_EQ(display.Program().Wait(), 0);
    }
}

} // namespace
