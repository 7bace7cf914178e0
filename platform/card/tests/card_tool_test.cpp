/*
 * Runs the installed card tool as a child process and checks its exit code, its output and the
 * card state it leaves, read back through the store. Usage errors exit 2 and write nothing;
 * commands exit 0 and change the shared card; a missing card, a damaged file or a lock held past
 * the wait exit 1 with an error naming the cause. Table cases run in order on the same runtime
 * folder, so later expectations such as statusChanges counts build on earlier ones.
 */
#include "platform/card/tests/card_test_setup.h"
#include "platform/card/tests/card_test_tool.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Every usage error must print its complaint and the usage line on stderr, print nothing on
// stdout, and leave the card at its defaults.
TEST(CardTool, UsageErrorsExitWithTwoAndExplain)
{
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    } cases[] = {
        {{}, "no command given"},
        {{"explode"}, "unknown command \"explode\""},
        {{"explode", "now"}, "unknown command \"explode\""},
        {{"status", "extra"}, "status takes no arguments"},
        {{"disable", "now"}, "disable takes no arguments"},
        {{"front-unit"}, "front-unit takes one argument, on or off"},
        {{"front-unit", "maybe"}, "front-unit takes one argument, on or off"},
        {{"multi-out", "on", "off"}, "multi-out takes one argument, on or off"},
        {{"serial"}, "serial takes one argument"},
        {{"serial", ""}, "1-63 printable"},
        {{"serial", std::string(64, 'x')}, "1-63 printable"},
        {{"serial", "tab\there"}, "1-63 printable"},
    };
    // An unknown command is echoed capped at 80 bytes with its control bytes escaped.
    const std::string hostile = std::string("\x1b]0;pwn\x07") + std::string(300, 'x');
    // The eight leading bytes plus 72 x's make the 80-byte cap, with "..." after the closing
    // quote; the check for 73 x's confirms the cut.
    const std::string echoed = "unknown command \"\\x1B]0;pwn\\x07" + std::string(72, 'x') + "\"...";
    CardToolRun hostileRun = RunCardTool({hostile});
    EXPECT_EQ(hostileRun.exitCode, 2);
    EXPECT_TRUE(Has(hostileRun.err, echoed)) << hostileRun.err;
    EXPECT_EQ(hostileRun.err.find('\x1b'), std::string::npos);
    EXPECT_FALSE(Has(hostileRun.err, std::string(73, 'x')));
    for (const Case& c : cases) {
        CardToolRun run = RunCardTool(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.complaint;
        EXPECT_TRUE(Has(run.err, c.complaint)) << run.err;
        EXPECT_TRUE(Has(run.err, "usage: zarn-card")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadCard(), CardState{});
}

// Help goes to stdout with exit 0 and must name all ten commands.
TEST(CardTool, HelpListsEveryCommand)
{
    CardToolRun run = RunCardTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char* command :
         {"status", "plug", "unplug", "enable", "disable", "front-unit", "multi-out", "serial", "synth", "synth-midi"})
        EXPECT_TRUE(Has(run.out, command)) << command;
}

// Starting from the default plugged-in, enabled card, the count goes disable 1, enable 2, unplug
// 3, plug 4. Repeating a command reports "already" and changes nothing, and front-unit, multi-out
// and serial leave the count alone.
TEST(CardTool, CommandsChangeTheSharedCard)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
        bool (*check)(const CardState&);
    } cases[] = {
        {{"disable"}, "card disabled", [](const CardState& s) { return !s.enabled && s.statusChanges == 1; }},
        {{"disable"}, "card already disabled", [](const CardState& s) { return !s.enabled; }},
        {{"enable"}, "card enabled", [](const CardState& s) { return s.enabled && s.statusChanges == 2; }},
        {{"front-unit", "off"}, "front unit disconnected", [](const CardState& s) { return !s.frontUnit; }},
        {{"multi-out", "on"}, "multi-out card connected", [](const CardState& s) { return s.multiOut; }},
        {{"serial", "AB 12-34"},
         "serial number set to AB 12-34",
         [](const CardState& s) { return s.serial == "AB 12-34"; }},
        {{"unplug"}, "card unplugged", [](const CardState& s) { return !s.present && s.statusChanges == 3; }},
        {{"unplug"}, "card already unplugged", [](const CardState& s) { return !s.present; }},
        {{"plug"}, "card plugged in", [](const CardState& s) { return s.present && s.statusChanges == 4; }},
        {{"plug"},
         "card already plugged in",
         [](const CardState& s) { return s.present && s.statusChanges == 4; }},
    };
    for (const Case& c : cases) {
        CardToolRun run = RunCardTool(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.says << ": " << run.err;
        // Plugging in also sets the synthesizer's factory banks up (below).
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), std::string(c.says) + "\n");
        EXPECT_TRUE(c.check(ReadCard())) << c.says;
    }
}

// A new runtime folder starts with the card plugged in, and plugging it in
// there says so.
constexpr const char* kPluggedInFresh =
    "card plugged in: a new runtime folder starts with the card plugged in\n";

// A fresh folder already has the card plugged in, so plug says so and then copies each missing
// bank from the install folder. A second run leaves an existing bank untouched and prints only the
// plug line.
TEST(CardTool, PlugPutsTheSynthesizersFactoryBanksIntoTheSystemFolder)
{
    const std::filesystem::path system = places::SystemDir();
    CardToolRun run = RunCardTool({"plug"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kPluggedInFresh + ("factory bank VIRUREV.SF2 put into " + system.string() +
                                          "\nfactory bank VIRUREV8.SF2 put into " + system.string() + "\n"));
    for (const char* name : {"VIRUREV.SF2", "VIRUREV8.SF2"})
        EXPECT_EQ(testing_support::ReadFileText(system / name),
                  testing_support::ReadFileText(places::InstallDir() / name))
            << name;
    // A bank that is there already stays as it is.
    testing_support::WriteFileText(system / "VIRUREV.SF2", "the user's own");
    run = RunCardTool({"plug"});
    EXPECT_EQ(run.out, kPluggedInFresh);
    EXPECT_EQ(testing_support::ReadFileText(system / "VIRUREV.SF2"), "the user's own");
}

// A plugged-in but disabled card shows status word 0. Gains 0xAB12 are split into the low byte for
// input 0 and the high byte for input 1. Pair 0 keeps its default source 0, and pair 1 shows the
// internal header as 4.
TEST(CardTool, StatusShowsTheCard)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.enabled = false;
                      s.multiOut = true;
                      s.serial = "SN-77";
                      s.analogGains = 0xAB12;
                      s.digitalSource[1] = CARD_DIGITAL_SOURCE_INTERNAL;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK);
    CardToolRun run = RunCardTool({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {"card:           plugged in", "driver:         disabled (status word 0)",
                             "front unit:     connected", "multi-out card: connected",
                             "serial number:  SN-77", "analog gains:   0xAB12 (input 0 0x12, input 1 0xAB)",
                             "digital pair 0: coaxial input (0)", "digital pair 1: internal header (4)"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
}

// The card's lock held past the wait (here by this test; by a writer that
// was stopped or killed mid-change, say): status fails, naming the lock and
// its holder, and still says whether the engine server runs, which the
// run's script asks it.
TEST(CardTool, StatusWithTheCardsLockHeldNamesItsHolderAndStillTellsTheEngineServer)
{
    std::string error;
    const std::optional<CardStateLock> held = CardStateLock::Take(CardStateLock::Mode::Exclusive, &error);
    ASSERT_TRUE(held) << error;
    testing_support::ProgramOptions options;
    // Shortens the tool's wait for the lock to 50 ms, which the error then quotes.
    options.env["ZARN_LOCK_WAIT_MS"] = "50";
    const CardToolRun run =
        testing_support::RunProgram(places::InstallDir() / "zarn-card", {"status"}, options);
    EXPECT_EQ(run.exitCode, 1);
    // The holder is named by this test program's file name and pid, since this process holds the
    // lock.
    const std::string holder =
        places::ProgramFile().filename().string() + " (pid " + std::to_string(::getpid()) + ", running)";
    EXPECT_TRUE(Has(run.err, "zarn-card: cannot lock " + (held->Dir() / "state.lock").string() +
                                 ": still held after 50 ms by " + holder))
        << run.err;
    EXPECT_EQ(run.out, "engine server:  not running\n");
}

TEST(CardTool, EnableWithoutACardFails)
{
    // Unplugged, disabled and with the front unit connected; both enable and disable must fail
    // with exit 1 and leave enabled false.
    SetCardShape({false, false, true, false});
    for (const char* command : {"enable", "disable"}) {
        CardToolRun run = RunCardTool({command});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(Has(run.err, "no card is plugged in")) << run.err;
    }
    EXPECT_FALSE(ReadCard().enabled);
    // The optional hardware can be set up while the card is out.
    EXPECT_EQ(RunCardTool({"multi-out", "on"}).exitCode, 0);
}

TEST(CardTool, DamagedStateFailsWithItsPathAndIsKept)
{
    std::filesystem::path file = testing_support::CurrentPlaces().runtime() / "card" / "state";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "format 1\nenabled yes\n";
    for (const char* command : {"status", "disable"}) {
        CardToolRun run = RunCardTool({command});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(Has(run.err, file.string())) << run.err;
        EXPECT_TRUE(Has(run.err, "damaged (line 2")) << run.err;
    }
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The damaged line is still there, so neither command replaced the file.
    EXPECT_EQ(second, "enabled yes");
}

} // namespace
