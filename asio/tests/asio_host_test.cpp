// zarn-asiohost against the installed driver on the simulated card, as a
// separate process: the whole sequence a host runs, the card's clock moved by
// hand so that every line is known, a card that goes away during the run,
// and the host's refusals.

#include "platform/card/tests/card_test_tool.h"
#include "platform/win/testing/peer_process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the installed zarn-asiohost tool as a separate process and checks its exit code, standard
// output and standard error. The first test checks the refusal before install, then a full run on
// a clock advanced by hand, so every line of output is fixed. The second test takes the card away
// and gives it back while the host runs on the real clock. The third checks that usage errors exit
// with 2 and driver failures exit with 1. Each test installs the driver first; the last test ends
// by uninstalling it.
ToolRun Host(const std::vector<std::string>& args)
{
    return RunInstalledTool("zarn-asiohost", args);
}

TEST(AsioHost, RunsTheWholeSequenceOnTheCardsClock)
{
    // Before any install, run must fail with exit code 1 and name the missing registration.
    ToolRun missing = Host({"run"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no ASIO driver is registered"), std::string::npos) << missing.err;

    ToolRun installed = Host({"install"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    // With --manual-clock, switch n lands at n × 10.884 ms, cut to whole milliseconds: 10.884
    // gives 10, 21.769 gives 21 and 65.306 gives 65. Positions are n × 480 samples, and the half
    // alternates 0, 1.
    ToolRun run = Host({"run", "--manual-clock", "--switches", "6", "--buffer", "480", "--rate", "44100"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 480 samples at 44100 Hz: a switch every 10.884 ms; the card's time
    // stamps count whole milliseconds.
    EXPECT_EQ(run.out, "created: Qor Zarn ASIO {60F059C5-384C-11D2-BAB3-0060977603FA}\n"
                       "init: ok\n"
                       "driver: Qor Zarn ASIO, version 1\n"
                       "channels: 8 in, 8 out\n"
                       "buffer sizes: min 64, max 8192, preferred 1920, granularity 16 samples\n"
                       "canSampleRate 44100: ok\n"
                       "canSampleRate 48000: ok\n"
                       "canSampleRate 96000: no clock\n"
                       "sample rate: 44100 Hz\n"
                       "clock source 0: Internal (current)\n"
                       "clock source 1: S/PDIF In\n"
                       "channel in 0: Zarn In 1, sample type 18\n"
                       "channel in 1: Zarn In 2, sample type 18\n"
                       "channel out 0: Zarn Out 1, sample type 18\n"
                       "channel out 1: Zarn Out 2, sample type 18\n"
                       "createBuffers: 2 in and 2 out of 480 samples\n"
                       "createBuffers: ok\n"
                       "latencies: 512 in, 544 out samples\n"
                       "start: ok\n"
                       "switch 1: half 0, direct 1, position 480 samples, time 10.000 ms\n"
                       "switch 2: half 1, direct 1, position 960 samples, time 21.000 ms\n"
                       "switch 3: half 0, direct 1, position 1440 samples, time 32.000 ms\n"
                       "switch 4: half 1, direct 1, position 1920 samples, time 43.000 ms\n"
                       "switch 5: half 0, direct 1, position 2400 samples, time 54.000 ms\n"
                       "switch 6: half 1, direct 1, position 2880 samples, time 65.000 ms\n"
                       "stop: ok\n"
                       "disposeBuffers: ok\n"
                       "released\n");

    // After a run, list still shows the one registered driver with its name in quotes.
    ToolRun list = Host({"list"});
    EXPECT_EQ(list.out, "Qor Zarn ASIO {60F059C5-384C-11D2-BAB3-0060977603FA} \"Qor Zarn ASIO\"\n");
}

// The card disabled or unplugged and given back while the host runs on the
// card's real clock: the driver tells the host that buffers were lost, and
// the host says so and fails instead of counting on past the gap.
TEST(AsioHost, ACardTakenAwayDuringTheRunIsToldAsLostBuffersAndFailsTheRun)
{
    ASSERT_EQ(Host({"install"}).exitCode, 0);
    const std::pair<const char*, const char*> cases[] = {{"disable", "enable"}, {"unplug", "plug"}};
    // Disable/enable and unplug/plug are two ways of taking the card away; each gets a fresh host
    // process.
    for (const auto& [away, back] : cases) {
        // 100 switches of 8192 samples on the real clock keeps the host running long enough for
        // the card to be taken away mid-run.
        win_testing::PeerProcess host("zarn-asiohost", {"run", "--switches", "100", "--buffer", "8192"});
        ASSERT_TRUE(host.started());
        std::string line;
        // ReadLine returns an empty string once output ends, so an empty line here means the host
        // quit before its third switch and the card was never taken away while it was streaming.
        while ((line = host.ReadLine()).rfind("switch 3:", 0) != 0)
            ASSERT_FALSE(line.empty()) << "the run ended before its third switch";
        ASSERT_EQ(RunCardTool({away}).exitCode, 0) << away;
        ASSERT_EQ(RunCardTool({back}).exitCode, 0) << back;
        std::vector<std::string> rest;
        // Collects everything after the gap until the host's output ends.
        while (!(line = host.ReadLine()).empty())
            rest.push_back(line);
        // Exit code 1 means the host treated the lost buffers as a failure rather than counting on
        // past the gap.
        EXPECT_EQ(host.Wait(), 1) << away;
        EXPECT_NE(std::find(rest.begin(), rest.end(), "asioMessage: resync request"), rest.end()) << away;
        ASSERT_GE(rest.size(), 3u) << away;
        // Even a failed run must end with stop, disposeBuffers and release, as the last three
        // lines, in that order.
        EXPECT_EQ(std::vector<std::string>(rest.end() - 3, rest.end()),
                  (std::vector<std::string>{"stop: ok", "disposeBuffers: ok", "released"}))
            << away;
    }
}

TEST(AsioHost, SaysWhatFailsAndWhy)
{
    ASSERT_EQ(Host({"install"}).exitCode, 0);
    // Each case pairs arguments with an exit code: 2 for a malformed command line, 1 for a failure
    // reported by the driver or the registry.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says; // on standard error
    } cases[] = {
        {{}, 2, "no command given"},
        {{"play"}, 2, "unknown command: play"},
        {{"run", "--switches", "0"}, 2, "value out of range: --switches 0"},
        {{"run", "--buffer"}, 2, "missing value: --buffer"},
        {{"panel", "--switches", "3"}, 2, "unknown option for panel: --switches"},
        {{"list", "x"}, 2, "list takes no options"},
        {{"run", "--driver", "Other"}, 1, "no ASIO driver \"Other\" is registered"},
        {{"run", "--buffer", "50"}, 1, "createBuffers failed: invalid mode (-997)"},
        {{"run", "--rate", "22050"}, 1, "setSampleRate failed: no clock (-995)"},
    };
    // Only a substring of standard error is checked, so any extra wording around the message is
    // allowed.
    for (const Case& c : cases) {
        ToolRun run = Host(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    ToolRun help = Host({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: zarn-asiohost COMMAND", 0), 0u);

    // With the card disabled, the driver stays registered, but init fails and run exits with 1.
    ASSERT_EQ(RunCardTool({"disable"}).exitCode, 0);
    ToolRun disabled = Host({"run"});
    EXPECT_EQ(disabled.exitCode, 1);
    EXPECT_NE(disabled.err.find("init failed"), std::string::npos) << disabled.err;
    // After uninstall, list prints the "none registered" line on standard output instead of an
    // entry.
    ASSERT_EQ(Host({"uninstall"}).exitCode, 0);
    EXPECT_EQ(Host({"list"}).out, "no ASIO driver is registered\n");
}

} // namespace
