// The program itself, started from the install folder: a second start while
// a panel runs and two starts at once, the settings across two runs, -m and
// -t, the warning of a start without the card driver device shown and
// answered on a real display, a start without the card that reaches it once it is plugged in,
// and the unattended restore on a card it cannot reach.
#include "codecpanel/codec_access.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/card/card_store.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/process_state.h"
#include "platform/registry/registry.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/windows/window_geometry.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <signal.h>

#include <X11/keysym.h>

namespace codecpanel_tests {
namespace {

std::string Program()
{
    return (places::InstallDir() / "codecpanel").string();
}

bool WaitFor(const std::function<bool()>& done)
{
    return testing_support::Eventually(done);
}

CardCodecRegisters Codec()
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state ? state->codec : CardCodecRegisters{};
}

DWORD Stored(const char* name)
{
    std::map<std::string, DWORD> values = StoredValues();
    auto found = values.find(name);
    return found == values.end() ? 0xFFFFFFFF : found->second;
}

CardState Card()
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state.value_or(CardState{});
}

// A panel process; one that has not ended when the test is done is killed.
struct Started {
    int pid = 0;
    bool ended = false;
    Started(int startedPid) : pid(startedPid) {}
    Started(Started&& other) noexcept : pid(std::exchange(other.pid, 0)), ended(other.ended) {}
    Started(const Started&) = delete;
    ~Started()
    {
        if (pid <= 0 || ended) return;
        ::kill(pid, SIGKILL);
        WaitProcess(pid, static_cast<DWORD>(testing_support::kPatience.count()), nullptr);
    }
    int Wait()
    {
        int code = -1;
        ended = WaitProcess(pid, static_cast<DWORD>(testing_support::kPatience.count()), &code);
        EXPECT_TRUE(ended) << "the panel did not end";
        return code;
    }
    // Whether it has ended, without waiting; *code receives its status.
    bool Ended(int* code)
    {
        if (!ended) ended = WaitProcess(pid, 0, code);
        return ended;
    }
};

Started Start(std::vector<std::string> arguments, const ProcessOptions& options = {})
{
    arguments.insert(arguments.begin(), Program());
    ProcessResult result = StartProcess(arguments, options);
    EXPECT_TRUE(result.started) << result.error;
    return Started(result.pid);
}

// Starts the program on the private X server's display.
Started StartOnDisplay(const display_tests::PrivateXServer& x, std::vector<std::string> arguments,
                       const ProcessOptions& options = {})
{
    const char* ownDisplay = std::getenv("DISPLAY");
    const std::optional<std::string> saved =
        ownDisplay ? std::optional<std::string>(ownDisplay) : std::nullopt;
    setenv("DISPLAY", x.Name().c_str(), 1);
    Started run = Start(std::move(arguments), options);
    if (saved)
        setenv("DISPLAY", saved->c_str(), 1);
    else
        unsetenv("DISPLAY");
    return run;
}

// The top-level panel windows of the user.
int PanelWindows()
{
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counter) {
            char title[64] = {};
            GetWindowText(window, title, sizeof title);
            if (std::string(title) == "Orvane mixer") ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

std::string FileText(const std::filesystem::path& path)
{
    return std::filesystem::exists(path) ? testing_support::ReadFileText(path) : std::string();
}

TEST_F(CodecPanelTest, ASecondStartBringsTheFirstPanelBackAndLeavesEveryRegister)
{
    Started first = Start({"-m"});
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "Orvane Mixer") != nullptr; }));
    HWND panel = FindWindow(nullptr, "Orvane Mixer");
    // The panel has written its settings once the Mic register, the last of them, holds its default.
    ASSERT_TRUE(WaitFor([] { return Codec()[AC97_MIC_VOLUME / 2] == 0x800F; }));
    // The user's levels, as the first panel wrote them.
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 0));
    ASSERT_TRUE(SetRecordSelect(1, 2));
    const CardCodecRegisters before = Codec();
    Started second = Start({});
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(Codec(), before);
    EXPECT_EQ(Stored("Level0"), 0xFFFFFFFFu); // nothing stored by either yet
    // The first panel ends as on Exit; its settings are stored then.
    PostMessage(panel, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(Stored("Level0"), 15u);
}

TEST_F(CodecPanelTest, TheAutoExitStoresTheSettingsWhichTheNextStartAppliesAfterItsReset)
{
    // A run of one second from the tray writes the defaults back.
    Started run = Start({"-m", "-t", "1"});
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(Stored("Mute0"), 1u);
    EXPECT_EQ(Stored("RecordSourceL"), 6u);
    // Changed settings are read at the next start and written to the codec.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kPanelSettingsKey, 0, nullptr, 0,
                             KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD zero = 0, ten = 10, four = 4;
    RegSetValueEx(key, "Mute0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    RegSetValueEx(key, "Level1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ten), sizeof ten);
    RegSetValueEx(key, "RecordSourceR", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&four), sizeof four);
    RegCloseKey(key);
    Started again = Start({"/m", "/t1"});
    EXPECT_EQ(again.Wait(), 0);
    CardCodecRegisters codec = Codec();
    EXPECT_EQ(codec[0x02 / 2], 0x0F0A);
    EXPECT_EQ(codec[0x1A / 2], 0x0500);
    EXPECT_EQ(Stored("Level1"), 10u);
    EXPECT_EQ(Stored("Mute0"), 0u);
}

// Started without the card driver's device on a display, the panel shows
// its warning first and waits for the answer. Each step waits for what the
// display shows: the box mapped and holding the keys is in its modal loop
// (in the user's window table it is from the moment it is made, before it
// waits for anything); the panel's window shown, or the program's end,
// follows the box's OK.
TEST_F(CodecPanelTest, WithoutTheDeviceTheWarningIsShownOnTheDisplayBeforeThePanel)
{
    RunCardCommand("unplug");
    display_tests::ProgramOnX display;
    // The first of the two to show is the warning; the panel waits for its answer.
    const auto box =
        display_tests::StartAndWaitForWindow(display, "codecpanel", {}, [](const display_tests::TopLevel& w) {
            return w.name == "AC97 VXD Handler" || w.name == "Orvane mixer";
        });
    if (IsSkipped()) return;
    ASSERT_TRUE(box);
    ASSERT_EQ(box->name, "AC97 VXD Handler") << "the panel showed before the warning";
    EXPECT_EQ(FindWindow(nullptr, "Orvane Mixer"), nullptr);
    ASSERT_TRUE(display.WaitFor([&] { return display.HasTheKeyboard(box->window); }))
        << "the warning box never had the keys";
    // A person's Return on the display's keyboard answers it.
    display.Type({}, XK_Return);
    const auto ended = [&] {
        const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(display.Program().pid()));
        return !stat || stat->state == 'Z';
    };
    bool panelShown = false;
    ASSERT_TRUE(display.WaitFor([&] {
        panelShown = display.FindTopLevel(display_tests::TitleIs("Orvane mixer")).has_value();
        return panelShown || ended();
    })) << "neither the panel showed nor did the program end after the warning's OK";
    ASSERT_TRUE(panelShown) << "the program ended with " << display.Program().Wait()
                            << " after the warning's OK instead of showing the panel";
    EXPECT_FALSE(display.FindTopLevel(display_tests::TitleIs("AC97 VXD Handler"))) << "the warning stays";
    // Ended as on Exit.
    PostMessage(FindWindow(nullptr, "Orvane Mixer"), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(display.Program().Wait(), 0);
    EXPECT_EQ(Stored("Mute0"), 1u); // the panel ran as usual and stored its settings
}

// Two starts at the same moment: one panel runs, the other finds it and ends.
TEST_F(CodecPanelTest, OfTwoPanelsStartedAtOnceOnlyOneRuns)
{
    Started first = Start({"-m"});
    Started second = Start({"-m"});
    int code = -1;
    ASSERT_TRUE(WaitFor([&] { return first.Ended(&code) || second.Ended(&code); })) << "both panels run";
    EXPECT_EQ(code, 0);
    Started& running = first.ended ? second : first;
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "Orvane Mixer") != nullptr; }));
    EXPECT_FALSE(running.Ended(&code));
    EXPECT_EQ(PanelWindows(), 1);
    PostMessage(FindWindow(nullptr, "Orvane Mixer"), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(running.Wait(), 0);
}

// A panel started without the card waits for it: plugged in, the codec is
// reset and gets the panel's settings.
TEST_F(CodecPanelTest, StartedWithoutTheCardThePanelReachesItOncePluggedIn)
{
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 0)); // what an earlier run left
    RunCardCommand("unplug");
    Started run = Start({"-m"});
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "Orvane Mixer") != nullptr; }));
    EXPECT_EQ(Codec()[AC97_MASTER_VOLUME / 2], 0x0307);
    RunCardCommand("plug");
    EXPECT_TRUE(WaitFor([] {
        const CardState card = Card();
        return card.codec[AC97_MASTER_VOLUME / 2] == 0x8F0F && card.codec[AC97_MIC_VOLUME / 2] == 0x800F;
    })) << "the panel never reached the card";
    EXPECT_EQ(Card().cardConfig, 0x4013u); // the reset's last step
    PostMessage(FindWindow(nullptr, "Orvane Mixer"), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(run.Wait(), 0);
}

// "-m -t N" on a card it cannot reach: the warning goes to standard error and
// the run ends with status 1, its settings still stored; a box on a display
// closes itself when the N seconds are over.
TEST_F(CodecPanelTest, AnUnattendedRestoreOnACardItCannotReachSaysSoAndFails)
{
    display_tests::PrivateXServer x;
    std::string why;
    const bool display = x.Start(&why);
    struct Case {
        const char* away;
        const char* message;
        bool onDisplay;
    } cases[] = {
        {"disable", "codecpanel: FATAL: AC97 Codec not ready?\n", false},
        {"unplug", "codecpanel: Could not open VIRUREV.VXD?\n", false},
        {"disable", "codecpanel: FATAL: AC97 Codec not ready?\n", true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.away) + (c.onDisplay ? " on a display" : " headless"));
        if (c.onDisplay && !display) {
            std::printf("skipped the case on a display: %s\n", why.c_str());
            continue;
        }
        RunCardCommand("plug");
        RunCardCommand("enable");
        RunCardCommand(c.away);
        ProcessOptions options;
        options.errorLog = *places::Runtime() / ("panel-errors-" + std::to_string(++run));
        Started panel =
            c.onDisplay ? StartOnDisplay(x, {"-m", "-t", "1"}, options) : Start({"-m", "-t", "1"}, options);
        EXPECT_EQ(panel.Wait(), 1);
        const std::string errors = FileText(options.errorLog);
        EXPECT_EQ(errors.rfind(c.message, 0), 0u) << errors;
        EXPECT_EQ(Stored("Mute0"), 1u); // stored all the same
    }
}

} // namespace
} // namespace codecpanel_tests
