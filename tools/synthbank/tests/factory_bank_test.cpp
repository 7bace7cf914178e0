// The card's factory banks as the build makes them: well-formed SoundFont 2
// banks in the General MIDI layout that players load.

#include "banks/bankconv/testing/fluid_load.h"
#include "banks/bankconv/testing/sf2_checker.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the two factory banks the build leaves in ZARN_BIN_DIR. Each must pass sf2_check::Check,
// report the expected preset count both to the checker and to FluidPresetCount, carry all 128
// programs in bank 0 and its named kits in bank 128, and keep one sample rate with every loop
// ending inside its sample. Expected holds one bank's file, preset count, kits and rate.
struct Expected {
    const char* file;
    int presets;
    std::vector<std::pair<int, std::string>> kits; // program, name
    std::uint32_t rate;
};

TEST(FactoryBanks, AreGeneralMidiBanksThatPlayersLoad)
{
    const Expected banks[] = {
        {"VIRUREV.SF2", 128 + 4 + 1, {{0, "Standard Kit"}}, 22050},
        {"VIRUREV8.SF2", 128 + 4 + 4, {{0, "Standard Kit"}, {8, "Room Kit"}, {16, "Power Kit"}, {24, "Electronic Kit"}}, 44100},
    };
    for (const Expected& e : banks) {
        SCOPED_TRACE(e.file);
        const std::string path = std::string(ZARN_BIN_DIR) + "/" + e.file;
        sf2_check::File bank;
        // An empty complaint from Check means the bytes parse as a SoundFont 2 bank; the presets
        // and samples read below come from `bank`.
        ASSERT_EQ(sf2_check::Check(testing_support::ReadFileText(path), &bank), "");
        ASSERT_EQ(static_cast<int>(bank.presets.size()), e.presets);
        EXPECT_EQ(FluidPresetCount(path), e.presets);
        std::map<std::pair<int, int>, std::string> names;
        for (const sf2_check::Preset& p : bank.presets)
            names[{p.bank, p.preset}] = p.name;
        EXPECT_EQ(names[std::make_pair(0, 0)], "Acoustic Grand Piano");
        EXPECT_EQ(names[std::make_pair(0, 40)], "Violin");
        EXPECT_EQ(names[std::make_pair(0, 127)], "Gunshot");
        for (int program = 0; program < 128; ++program)
            EXPECT_EQ(names.count({0, program}), 1u) << program;
        for (const auto& [program, name] : e.kits)
            EXPECT_EQ(names[std::make_pair(128, program)], name);
        // Both sets carry this variation preset in bank 8, beside the 128 programs of bank 0.
        EXPECT_EQ(names[std::make_pair(8, 48)], "Slow Strings");
        for (const sf2_check::Sample& s : bank.samples) {
            EXPECT_EQ(s.rate, e.rate) << s.name;
            EXPECT_LE(s.loopEnd, s.end) << s.name;
        }
    }
}

} // namespace
