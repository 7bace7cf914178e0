// The settings file: its place, the text form of its values and the order a
// fresh file receives its lines in.
#include "midiremote/remote_settings.h"

#include "platform/os/places.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every test reads or writes the file at this path under the folder places::WindowsDir reports.
std::filesystem::path SettingsPath()
{
    return places::WindowsDir() / kRemoteSettingsFile;
}

TEST(RemoteSettings, AMissingFileOrKeyGivesTheDefault)
{
    // With no file, ReadSetting gives an empty text and ReadIntSetting gives its default argument.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(ReadSetting(kProgramOptionsSection, "ActivePage"), "");
    // The arguments are section, key, default, lowest and highest, as the cases below also use
    // them.
    EXPECT_EQ(ReadIntSetting(kProgramOptionsSection, "ActivePage", 1, 1, 6), 1);
    EXPECT_EQ(ReadIntSetting(kMidiOptionsSection, "DefaultMidiIn", -1, -1, 100), -1);
}

TEST(RemoteSettings, TextsReadAsTheirLeadingNumberWithinTheKeysRange)
{
    std::filesystem::create_directories(places::WindowsDir());
    // The file's "[cc mapping]" and "aux3cc" are lower case, while the reads below use the section
    // constant, "Aux3CC" and "AUX4CC". So both section and key are expected to match ignoring
    // case.
    testing_support::WriteFileText(SettingsPath().string(), "[Program Options]\n"
                                                            "ActivePage=abc\n"
                                                            "[cc mapping]\n"
                                                            "Aux1CC=7x\n"
                                                            "Aux2CC=\n"
                                                            "aux3cc=  -12\n"
                                                            "Aux4CC=99999999999\n"
                                                            "VolLCC=+5\n"
                                                            "RecGainCC=-99999999999\n"
                                                            "A1VolCC=-2147483648\n");
    // Each case is read against its own range. For example, "  -12" gives -12 only once lowest
    // drops to -20. Both out-of-int texts fall back to the default even when the range is the
    // whole int.
    const struct {
        const char* section;
        const char* key;
        int defaultValue, lowest, highest, expected;
    } cases[] = {
        {kProgramOptionsSection, "ActivePage", 1, 1, 6, 1}, // no digits: the default
        {kCcMappingSection, "Aux1CC", -1, -1, 127, 7},      // text after the digits is ignored
        {kCcMappingSection, "Aux2CC", -1, -1, 127, -1},     // empty: the default
        {kCcMappingSection, "Aux3CC", -1, -1, 127, -1},     // below the range
        {kCcMappingSection, "Aux3CC", -1, -20, 127, -12},
        {kCcMappingSection, "AUX4CC", -1, -1, 127, -1}, // beyond any int
        {kCcMappingSection, "AUX4CC", 3, 0, 2147483647, 3},
        {kCcMappingSection, "VolLCC", -1, -1, 127, 5},
        {kCcMappingSection, "VolRCC", -1, -1, 127, -1}, // missing
        {kCcMappingSection, "RecGainCC", -1, -2147483647 - 1, 2147483647, -1},
        {kCcMappingSection, "A1VolCC", -1, -2147483647 - 1, 0, -2147483647 - 1},
    };
    // The key is streamed into each failure message, so a failing case names its row.
    for (const auto& c : cases)
        EXPECT_EQ(ReadIntSetting(c.section, c.key, c.defaultValue, c.lowest, c.highest), c.expected) << c.key;
}

// Sections appear in the order they are first written, with a blank line between them.
// DefaultMidiOutChannel joins [Midi Options] even though it is written after [Program Options]
// exists. The second DefaultMidiIn replaces its line where it stands. The section constant is
// written out as "[CC Mapping]".
TEST(RemoteSettings, AFreshFileKeepsTheWriteOrder)
{
    EXPECT_TRUE(WriteIntSetting(kMidiOptionsSection, "DefaultMidiOut", -1));
    EXPECT_TRUE(WriteIntSetting(kMidiOptionsSection, "DefaultMidiIn", 2));
    EXPECT_TRUE(WriteIntSetting(kProgramOptionsSection, "ActivePage", 6));
    EXPECT_TRUE(WriteIntSetting(kMidiOptionsSection, "DefaultMidiOutChannel", 16));
    EXPECT_TRUE(WriteIntSetting(kCcMappingSection, "Aux1CC", 2147483647));
    EXPECT_TRUE(WriteIntSetting(kCcMappingSection, "Aux2CC", -2147483647 - 1));
    EXPECT_TRUE(WriteIntSetting(kMidiOptionsSection, "DefaultMidiIn", 3)); // rewritten in place
    EXPECT_EQ(testing_support::ReadFileText(SettingsPath().string()), "[Midi Options]\n"
                                                                      "DefaultMidiOut=-1\n"
                                                                      "DefaultMidiIn=3\n"
                                                                      "DefaultMidiOutChannel=16\n"
                                                                      "\n"
                                                                      "[Program Options]\n"
                                                                      "ActivePage=6\n"
                                                                      "\n"
                                                                      "[CC Mapping]\n"
                                                                      "Aux1CC=2147483647\n"
                                                                      "Aux2CC=-2147483648\n");
    // The lowest int survives the trip through text, here with a range whose highest is -1.
    EXPECT_EQ(ReadIntSetting(kCcMappingSection, "Aux2CC", -1, -2147483647 - 1, -1), -2147483647 - 1);
}

} // namespace
