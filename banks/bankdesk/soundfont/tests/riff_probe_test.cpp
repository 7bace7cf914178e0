#include "banks/bankdesk/soundfont/riff_probe.h"

#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::span<const BYTE> Bytes(const std::string& s)
{
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

TEST(RiffProbe, TellsTheKindByTheFormTypeAlone)
{
    const struct {
        std::string bytes;
        RiffFileKind kind;
    } cases[] = {
        {std::string("RIFF\x10\0\0\0sfbk", 12), RiffSoundFont},
        {std::string("RIFF\x10\0\0\0SFBK", 12), RiffSoundFont},
        {std::string("RIFF\x10\0\0\0Sfbk", 12), RiffOther},
        {std::string("RIFF\x10\0\0\0WAVE", 12) + "fmt ", RiffWave},
        {std::string("RIFF\x10\0\0\0wave", 12), RiffOther},
        {std::string("RIFF\x10\0\0\0AVI ", 12), RiffOther},
        {std::string("RIFX\x10\0\0\0sfbk", 12), RiffOther},
        {std::string("RIFF\x10\0\0\0sfb", 11), RiffOther}, // one byte short
        {"plain text", RiffOther},
        {"", RiffOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeRiffBytes(Bytes(c.bytes)), c.kind) << c.bytes;
}

TEST(RiffProbe, ReadsOnlyTheStartOfAFile)
{
    const auto dir = testing_support::CurrentPlaces().root();
    const std::string wave = (dir / "a.wav").string(), text = (dir / "a.txt").string();
    std::ofstream(wave, std::ios::binary) << std::string("RIFF\x24\0\0\0WAVE", 12) << std::string(2000, 'x');
    std::ofstream(text, std::ios::binary) << "short";
    EXPECT_EQ(ProbeRiffFile(wave), RiffWave);
    EXPECT_EQ(ProbeRiffFile(text), RiffOther);
    EXPECT_EQ(ProbeRiffFile((dir / "missing.sf2").string()), RiffOther);
    EXPECT_EQ(ProbeRiffFile(dir.string()), RiffOther); // a folder
}

} // namespace
