/*
 * Builds a small SoundFont bank with two presets, writes it under the test's temporary root, and
 * checks that CSoundFontFile keeps its path and reads both preset headers in file order.
 */
#include "banks/bankdesk/soundfont/preset_headers.h"

#include "platform/formats/testing/sf2_builder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The bank manager's SoundFont file reads the presets of the bank at its
// path (platform/formats/tests/preset_header_chunk_test.cpp holds the
// chunk's cases).
TEST(PresetHeaders, ReadTheBankAtTheFilesPath)
{
    sf2_builder::Bank bank;
    bank.info = sf2_builder::StandardInfo("Choirs");
    bank.samples = {{"Aah", std::vector<std::int16_t>(64, 1)}};
    bank.instruments = {{"Aah", {{{{sf2_builder::kGenSampleId, 0}}}}}};
    bank.presets = {{"Choir Aahs", 52, 0, {{{{sf2_builder::kGenInstrument, 0}}}}},
                    {"Voice Oohs", 53, 8, {{{{sf2_builder::kGenInstrument, 0}}}}}};
    const auto path = testing_support::CurrentPlaces().root() / "choirs.sf2";
    std::ofstream(path, std::ios::binary) << sf2_builder::Build(bank);

    CSoundFontFile file;
    file.SetPath(path.string());
    EXPECT_EQ(file.Path(), path.string());
    CPresetHeaderArray list;
    file.ReadPresetHeaders(list);
    // Two presets were built and two headers come back, so the terminal record is not in the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name(), "Choir Aahs");
    EXPECT_EQ(list[0].preset, 52);
    EXPECT_EQ(list[1].Name(), "Voice Oohs");
    // The second preset was built with bank 8, which shows that the bank field is read per record.
    EXPECT_EQ(list[1].bank, 8);
}

} // namespace
