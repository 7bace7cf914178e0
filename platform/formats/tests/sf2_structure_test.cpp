/*
 * Checks the SoundFont 2 structure reader against banks that sf2_builder assembles in memory. The
 * good bank must yield each preset with the sample bytes it plays, while copies with one edited
 * field, or bytes patched after building, must be refused with the matching result code. The
 * reader is reached both from a byte span and from a file path.
 */
#include "platform/formats/soundfont/sf2_structure.h"

#include "platform/formats/testing/sf2_builder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace sf2_builder;

// Two samples of 100 and 300 points; "Piano" plays the first, "Pad" both,
// the kit the second.
Bank TwoInstrumentBank()
{
    // Generator amounts index the lower lists: kGenSampleId picks a sample and kGenInstrument an
    // instrument, so "Pad" reaches both samples through "Both" and "Short" again through "One".
    Bank bank;
    bank.info = StandardInfo("Structure");
    bank.samples = {{"Short", std::vector<std::int16_t>(100, 1)}, {"Long", std::vector<std::int16_t>(300, 2)}};
    bank.instruments = {{"One", {{{{kGenSampleId, 0}}}}}, {"Both", {{{{kGenSampleId, 0}}}, {{{kGenSampleId, 1}}}}}};
    bank.presets = {{"Piano", 0, 0, {{{{kGenInstrument, 0}}}}},
                    {"Pad", 89, 0, {{{{kGenInstrument, 1}}}, {{{kGenInstrument, 0}}}}},
                    {"Kit", 0, 128, {{{{kGenKeyRange, Range(35, 81)}, {kGenInstrument, 1}}}}}};
    return bank;
}

Sf2ReadResult ReadStructure(const std::string& bytes, Sf2BankStructure& out)
{
    return ReadSf2StructureFromBytes({reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()}, out);
}

// Bytes with the 32-bit field at the offset of `id` + delta replaced.
std::string Patched(std::string bytes, const std::string& id, std::size_t delta, std::uint32_t value)
{
    // The value goes in low byte first at the first occurrence of id plus delta; a delta of 8
    // skips the id and its 32-bit size to reach the chunk's content.
    const std::size_t at = bytes.find(id) + delta;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

TEST(Sf2Structure, GivesEveryPresetWithTheSampleBytesItPlays)
{
    Sf2BankStructure bank;
    ASSERT_EQ(ReadStructure(Build(TwoInstrumentBank()), bank), Sf2ReadResult::Ok);
    ASSERT_EQ(bank.presets.size(), 3u);
    EXPECT_EQ(bank.presets[0].name, "Piano");
    // Sample bytes are points times two: Piano plays 100 points, 200 bytes; Pad and Kit reach 100
    // + 300 points, 800 bytes, with Pad's second path to "Short" not counted again.
    EXPECT_EQ(bank.presets[0].sampleBytes, 200u);
    EXPECT_EQ(bank.presets[1].preset, 89);
    EXPECT_EQ(bank.presets[1].sampleBytes, 800u); // each sample once
    EXPECT_EQ(bank.presets[2].bank, 128);
    EXPECT_EQ(bank.presets[2].sampleBytes, 800u);
    // The whole sample data holds 46 more points after each sample: 2 * (100 + 46 + 300 + 46) =
    // 984 bytes.
    EXPECT_EQ(bank.sampleDataBytes, 2u * (100 + 46 + 300 + 46));
}

TEST(Sf2Structure, RefusesWhatNoSynthesizerCouldTakeIn)
{
    Bank rom = TwoInstrumentBank();
    rom.samples[1].type = 0x8001;
    Bank sf1 = TwoInstrumentBank();
    sf1.info[0].second = VersionData(1, 0);
    Bank badInstrument = TwoInstrumentBank();
    badInstrument.presets[0].zones[0].gens[0].amount = 2; // only instruments 0 and 1 exist
    Bank badSample = TwoInstrumentBank();
    badSample.instruments[0].zones[0].gens[0].amount = 7;
    const std::string good = Build(TwoInstrumentBank());
    const std::size_t shdrData = good.find("shdr") + 8;
    // Sample headers are 46-byte records after the chunk's 8-byte header, so this writes the field
    // 24 bytes into the second record, the one the comment names as Long's end; 100000 points lies
    // far past the 984 bytes of data.
    const std::string sampleBeyondData = Patched(good, "shdr", 8 + 46 + 24, 100000); // end of "Long"
    // Preset records are 38 bytes, so the second is Pad's, and the low 16 bits of the write land
    // on its bag index.
    const std::string bagBackwards = Patched(good, "phdr", 8 + 38 + 24, 0x00050005);  // Pad's bag index 5
    // Cutting at the id "shdr" ends the bytes just before the sample headers.
    std::string noShdr = good.substr(0, shdrData - 8);
    // The delta (size_t)-4 wraps the sum to 4 bytes before "pdta", the size field of the LIST
    // chunk holding it.
    const struct {
        const char* what;
        std::string bytes;
        Sf2ReadResult result;
    } cases[] = {
        {"ROM sample", Build(rom), Sf2ReadResult::RomSamples},
        {"SoundFont 1", Build(sf1), Sf2ReadResult::NotSf2},
        {"a WAVE file", std::string("RIFF\4\0\0\0WAVE", 12), Sf2ReadResult::NotSf2},
        {"text", "not a bank at all", Sf2ReadResult::NotSf2},
        {"instrument out of range", Build(badInstrument), Sf2ReadResult::Malformed},
        {"sample out of range", Build(badSample), Sf2ReadResult::Malformed},
        {"sample beyond the sample data", sampleBeyondData, Sf2ReadResult::Malformed},
        {"bag index beyond pbag", bagBackwards, Sf2ReadResult::Malformed},
        {"truncated before shdr", noShdr, Sf2ReadResult::Malformed},
        {"pdta size claims too much", Patched(good, "pdta", static_cast<std::size_t>(-4), 0xFFFFFFF0),
         Sf2ReadResult::Malformed},
    };
    // Each case reads into a fresh structure so no earlier result carries over.
    for (const auto& c : cases) {
        Sf2BankStructure bank;
        EXPECT_EQ(ReadStructure(c.bytes, bank), c.result) << c.what;
    }
}

TEST(Sf2Structure, ReadsAFileAtItsPath)
{
    const auto dir = testing_support::CurrentPlaces().root();
    std::ofstream(dir / "bank.sf2", std::ios::binary) << Build(TwoInstrumentBank());
    Sf2BankStructure bank;
    EXPECT_EQ(ReadSf2Structure(dir / "bank.sf2", bank), Sf2ReadResult::Ok);
    EXPECT_EQ(bank.presets.size(), 3u);
    // A missing file and a directory both give CannotOpen.
    EXPECT_EQ(ReadSf2Structure(dir / "missing.sf2", bank), Sf2ReadResult::CannotOpen);
    EXPECT_EQ(ReadSf2Structure(dir, bank), Sf2ReadResult::CannotOpen);
}

} // namespace
