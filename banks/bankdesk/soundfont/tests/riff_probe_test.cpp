#include "banks/bankdesk/soundfont/riff_probe.h"

#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The bank manager's kinds over the file's RIFF form: 0 a WAVE sample, 1 a
// SoundFont bank, 2 anything else (platform/formats/tests/riff_form_test.cpp
// holds the forms themselves).
TEST(RiffProbe, GivesTheKindOfTheFileAtAPath)
{
    const auto dir = testing_support::CurrentPlaces().root();
    const struct {
        const char* name;
        std::string bytes;
        RiffFileKind kind;
    } cases[] = {
        {"a.wav", std::string("RIFF\x24\0\0\0WAVE", 12) + std::string(2000, 'x'), RiffWave},
        {"a.sf2", std::string("RIFF\x24\0\0\0sfbk", 12) + std::string(30, 'x'), RiffSoundFont},
        {"a.avi", std::string("RIFF\x24\0\0\0AVI ", 12), RiffOther},
        {"a.txt", "short", RiffOther},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(ProbeRiffFile((dir / c.name).string()), c.kind) << c.name;
    }
    EXPECT_EQ(ProbeRiffFile((dir / "missing.sf2").string()), RiffOther);
    EXPECT_EQ(ProbeRiffFile(dir.string()), RiffOther); // a folder
}

} // namespace
