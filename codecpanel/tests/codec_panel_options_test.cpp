// The command line: -m, -t, everything else the walk skips, and the
// options of other letters, which the program refuses.
#include "codecpanel/codec_panel_options.h"

#include <gtest/gtest.h>

namespace {

TEST(CodecPanelOptions, TheWalkReadsTrayStartAndSeconds)
{
    struct Case {
        const char* line;
        int trayStart;
        int seconds;
        const char* unknown = "";
    } cases[] = {
        {"", 0, 0},
        {"-t 10 -m", 1, 10},
        {"-t10", 0, 10},
        {"-t", 0, 1},
        {"-m -t", 1, 1},
        {"-M -T 5", 0, 0, "-M"}, // options are lower-case letters
        {"/m", 1, 0},
        {"-t 1 -t 2", 0, 12}, // a second -t continues the number
        {"-t   7", 0, 7},
        {"x-m", 1, 0}, // text outside options is skipped
        {"-", 0, 0},
        {"-q -m", 1, 0, "-q"},
        {"-m --help", 1, 0, "--help"},
        {"-t 5 /x", 0, 5, "/x"},
        {"-t 2147483", 0, 2147483}, // the longest timer
    };
    for (const Case& c : cases) {
        CodecPanelOptions options = ParseCodecPanelOptions(c.line);
        EXPECT_EQ(options.trayStart, c.trayStart) << c.line;
        EXPECT_EQ(options.autoExitSeconds, c.seconds) << c.line;
        EXPECT_EQ(options.unknownSwitch, c.unknown) << c.line;
    }
}

// -t takes a whole number of seconds the panel can wait; anything else
// given as that number is a wrong command line, which the program refuses.
TEST(CodecPanelOptions, SecondsThatAreNoNumberOrOutOfRangeAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* complaint; // "": taken
    } cases[] = {
        {{"-t", "abc"}, "-t takes a number of seconds from 1 to 2147483, not \"abc\""},
        {{"-t", "0"}, "-t takes a number of seconds from 1 to 2147483, not \"0\""},
        {{"-t", "99999999999"}, "-t takes a number of seconds from 1 to 2147483, not \"99999999999\""},
        {{"-t", "2147484"}, "-t takes a number of seconds from 1 to 2147483, not \"2147484\""},
        {{"/t", "2x5"}, "-t takes a number of seconds from 1 to 2147483, not \"2x5\""},
        {{"-t", "-m"}, "-t takes a number of seconds from 1 to 2147483, not \"-m\""},
        {{"-t", "-5"}, "-t takes a number of seconds from 1 to 2147483, not \"-5\""},
        {{"-t0"}, "-t takes a number of seconds from 1 to 2147483, not \"0\""},
        {{"-m", "-t", "1", "-t", "0"}, ""}, // a second -t continues the number: 10
        {{"-m", "-t", "1"}, ""},
        {{"-t"}, ""},
        {{"-q", "-t", "abc"}, "unknown switch \"-q\""}, // the first fault is told
    };
    for (const Case& c : cases) {
        const std::string line = JoinCommandLine(c.arguments);
        EXPECT_EQ(CodecPanelCommandLineComplaint(c.arguments), c.complaint) << line;
        if (*c.complaint == '\0') {
            EXPECT_GT(ParseCodecPanelOptions(line).autoExitSeconds, 0) << line;
        }
    }
}

TEST(CodecPanelOptions, ArgumentsJoinIntoOneLine)
{
    std::vector<std::string> arguments = {"-t", "10", "-m"};
    EXPECT_EQ(JoinCommandLine(arguments), "-t 10 -m");
    EXPECT_EQ(ParseCodecPanelOptions(JoinCommandLine(arguments)).autoExitSeconds, 10);
}

} // namespace
