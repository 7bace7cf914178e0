#include "platform/card/bankengine/synth_state.h"

#include <gtest/gtest.h>

namespace {

SynthState FullState()
{
    SynthState s;
    s.poweredOn = true;
    s.memoryBytes = 1u << 20;
    s.synthBankInUse = 3;
    SynthFile bank{"/banks/Two Words.sf2", false, 5000, {}};
    bank.presets = {{0, 0, 1200, "Grand Piano"}, {128, 0, 800, "Kit "}, {8, 4, 0, ""}};
    const int b = s.AddFile(bank);
    const int w = s.AddFile({"/samples/ping.wav", true, 300, {}});
    s.synthBanks[3] = b;
    s.variationBanks[127] = b;
    s.userSlots[0] = {b, 128, 0};
    s.userSlots[127] = {w, 0, 0};
    s.nextHandle = 9;
    s.handles = {{4, 1, 4242}, {8, 0, 77}};
    s.lockedBy = 8;
    return s;
}

TEST(SynthState, TextFormRoundTripsEveryField)
{
    const SynthState state = FullState();
    std::string error;
    const auto parsed = ParseSynthState(FormatSynthState(state), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, state);
    EXPECT_EQ(parsed->files[0].presets[1].name, "Kit "); // a trailing blank is kept
    EXPECT_TRUE(ParseSynthState(FormatSynthState(SynthState{}), &error)) << error;
}

TEST(SynthState, DamagedTextsAreRefusedWhole)
{
    const std::string good = FormatSynthState(FullState());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {replaced("format 2\n", ""), "entry \"format\" is missing"},
        {replaced("format 2\n", "format 1\n"), "bad format line"},
        {good + "memory 5\n", "memory given twice"},
        {good + "tempo 120\n", "unknown entry \"tempo\""},
        {replaced("synth-bank 3 0", "synth-bank 3 7"), "bad synth-bank line"},
        {replaced("synth-bank 3 0", "synth-bank 5 0"), "bad synth-bank line"},
        {replaced("synth-bank 3 0", "synth-bank 3 1"), "synth-bank of a WAVE file"},
        {replaced("variation 127 0", "variation 128 0"), "bad variation line"},
        {replaced("user 0 0 128 0", "user 0 0 128 1"), "user preset not in its file"},
        {replaced("lock 8", "lock 5"), "the lock is held by no open handle"},
        {replaced("next-handle 9", "next-handle 8"), "handle 8 is not below next-handle"},
        {replaced("/banks/Two Words.sf2", "banks/relative.sf2"), "bad file path"},
        {replaced("Grand Piano", "A name of more than twenty"), "bad preset name"},
        {replaced("file 1 wave", "file 1 midi"), "unknown file kind"},
        {good.substr(0, good.size() - 1), "the text ends inside a line"},
        {good + "preset 0 0 5 Ping\n", "a preset of a WAVE file"},
        {replaced("file 0", "preset 0 0 5 Ping\nfile 0"), "a preset before any file"},
        {replaced("preset 0 0 1200", "preset 0 0 x"), "bad preset line"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSynthState(c.text, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SynthState, UnusedFilesGoAndMemoryCountsEachBankOnce)
{
    SynthState s = FullState();
    s.AddFile({"/banks/forgotten.sf2", false, 99999, {}});
    // The bank serves synth bank 3 and variation bank 127 and counts once;
    // the user instruments count the preset's samples and the sample's.
    EXPECT_EQ(s.SampleBytesInUse(), 5000u + 800 + 300);
    s.DropUnusedFiles();
    EXPECT_EQ(s.files.size(), 2u);
    s.synthBanks[3] = kSynthNoFile;
    s.variationBanks[127] = kSynthNoFile;
    s.userSlots[0] = SynthUserSlot{};
    s.DropUnusedFiles();
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].path, "/samples/ping.wav");
    EXPECT_EQ(s.userSlots[127].file, 0);
    EXPECT_EQ(s.SampleBytesInUse(), 300u);
}

} // namespace
