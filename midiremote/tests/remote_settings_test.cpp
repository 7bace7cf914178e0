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

std::filesystem::path SettingsPath()
{
    return places::WindowsDir() / kRemoteSettingsFile;
}

TEST(RemoteSettings, AMissingFileOrKeyGivesTheDefault)
{
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(ReadSetting(kProgramOptionsSection, "ActivePage"), "");
    EXPECT_EQ(ReadIntSetting(kProgramOptionsSection, "ActivePage", 1), 1);
    EXPECT_EQ(ReadIntSetting(kMidiOptionsSection, "DefaultMidiIn", -1), -1);
}

TEST(RemoteSettings, TextsReadLikeAtoi)
{
    std::filesystem::create_directories(places::WindowsDir());
    testing_support::WriteFileText(SettingsPath().string(), "[Program Options]\n"
                                                            "ActivePage=abc\n"
                                                            "[cc mapping]\n"
                                                            "Aux1CC=7x\n"
                                                            "Aux2CC=\n"
                                                            "aux3cc=  -12\n"
                                                            "Aux4CC=99999999999\n"
                                                            "VolLCC=+5\n");
    const struct {
        const char* section;
        const char* key;
        int defaultValue, expected;
    } cases[] = {
        {kProgramOptionsSection, "ActivePage", 1, 0}, // no digits: 0, and no page is shown
        {kCcMappingSection, "Aux1CC", -1, 7},
        {kCcMappingSection, "Aux2CC", -1, -1}, // empty: the default
        {kCcMappingSection, "Aux3CC", -1, -12},
        {kCcMappingSection, "AUX4CC", -1, 2147483647},
        {kCcMappingSection, "VolLCC", -1, 5},
        {kCcMappingSection, "VolRCC", -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadIntSetting(c.section, c.key, c.defaultValue), c.expected) << c.key;
}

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
    EXPECT_EQ(ReadIntSetting(kCcMappingSection, "Aux2CC", -1), -2147483647 - 1);
}

} // namespace
