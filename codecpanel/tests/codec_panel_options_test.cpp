// The command line: -m, -t, everything else the walk skips, and the
// options of other letters, which the program refuses.
#include "codecpanel/codec_panel_options.h"

#include <gtest/gtest.h>

#include <climits>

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
        {"/t 2x5", 0, 25},
        {"-t", 0, 1},
        {"-m -t", 1, 1},
        {"-t -m", 0, 0},         // the -m is read as part of the number
        {"-M -T 5", 0, 0, "-M"}, // options are lower-case letters
        {"/m", 1, 0},
        {"-t 1 -t 2", 0, 12}, // a second -t continues the number
        {"-t   7", 0, 7},
        {"x-m", 1, 0}, // text outside options is skipped
        {"-", 0, 0},
        {"-q -m", 1, 0, "-q"},
        {"-m --help", 1, 0, "--help"},
        {"-t 5 /x", 0, 5, "/x"},
        {"-t 99999999999999999999", 0, INT_MAX}, // held at the largest int
        {"-t 2147483647", 0, INT_MAX},
        {"-t 2147483648", 0, INT_MAX},
    };
    for (const Case& c : cases) {
        CodecPanelOptions options = ParseCodecPanelOptions(c.line);
        EXPECT_EQ(options.trayStart, c.trayStart) << c.line;
        EXPECT_EQ(options.autoExitSeconds, c.seconds) << c.line;
        EXPECT_EQ(options.unknownSwitch, c.unknown) << c.line;
    }
}

TEST(CodecPanelOptions, ArgumentsJoinIntoOneLine)
{
    std::vector<std::string> arguments = {"-t", "10", "-m"};
    EXPECT_EQ(JoinCommandLine(arguments), "-t 10 -m");
    EXPECT_EQ(ParseCodecPanelOptions(JoinCommandLine(arguments)).autoExitSeconds, 10);
}

} // namespace
