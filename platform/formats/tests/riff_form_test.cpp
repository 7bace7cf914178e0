/*
 * Tests RiffFormOf, which names the form of a RIFF byte span, and ReadRiffForm, which does the
 * same for a file path. It also tests that the three readers of user-named files refuse a FIFO.
 * FormBytes views a std::string as the BYTE span these functions take. The cases show the answer
 * rests on the first 12 bytes alone: the "RIFF" id and the form type. A size field that claims
 * more than is there does not change the answer.
 */
#include "platform/formats/riff_form.h"
#include "platform/formats/soundfont/preset_header_chunk.h"
#include "platform/formats/soundfont/sf2_structure.h"

#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace {

std::span<const BYTE> FormBytes(const std::string& s)
{
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

// The form type is matched by exact bytes, except that "sfbk" and "SFBK" both count as SoundFont.
// "Sfbk" and "wave" give Other, and so does "RIFX" with a valid type.
TEST(RiffForm, IsToldByTheFormTypeAlone)
{
    const struct {
        std::string bytes;
        RiffForm form;
    } cases[] = {
        {std::string("RIFF\x10\0\0\0sfbk", 12), RiffForm::SoundFont},
        {std::string("RIFF\x10\0\0\0SFBK", 12), RiffForm::SoundFont},
        {std::string("RIFF\x10\0\0\0Sfbk", 12), RiffForm::Other},
        {std::string("RIFF\x10\0\0\0WAVE", 12) + "fmt ", RiffForm::Wave},
        {std::string("RIFF\x10\0\0\0wave", 12), RiffForm::Other},
        {std::string("RIFF\x10\0\0\0AVI ", 12), RiffForm::Other},
        {std::string("RIFX\x10\0\0\0sfbk", 12), RiffForm::Other},
        {std::string("RIFF\x10\0\0\0sfb", 11), RiffForm::Other}, // one byte short
        {"plain text", RiffForm::Other},
        {"", RiffForm::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RiffFormOf(FormBytes(c.bytes)), c.form) << c.bytes;
}

TEST(RiffForm, ReadsOnlyTheStartOfAFile)
{
    const auto dir = testing_support::CurrentPlaces().root();
    const std::string wave = (dir / "a.wav").string(), text = (dir / "a.txt").string();
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before ReadRiffForm opens them.
    std::ofstream(wave, std::ios::binary) << std::string("RIFF\x24\0\0\0WAVE", 12) << std::string(2000, 'x');
    std::ofstream(text, std::ios::binary) << "short";
    EXPECT_EQ(ReadRiffForm(wave), RiffForm::Wave);
    EXPECT_EQ(ReadRiffForm(text), RiffForm::Other);
    EXPECT_EQ(ReadRiffForm((dir / "missing.sf2").string()), RiffForm::Other);
    // A folder gives Other, the same as a missing or too-short file.
    EXPECT_EQ(ReadRiffForm(dir.string()), RiffForm::Other); // a folder
}

TEST(RiffForm, EveryReaderOfAUserNamedFileRefusesAFifoWithoutWaitingForAWriter)
{
    // A bank named in a snapshot may be anything: a FIFO without a writer
    // would hold the reader (and the bank manager) for good.
    const auto fifo = testing_support::CurrentPlaces().root() / "bank.sf2";
    // No writer is ever opened, so a blocking open for reading would wait. The test finishes only
    // if each reader refuses the FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadRiffForm(fifo.string()), RiffForm::Other);
    std::vector<PresetHeaderEntry> presets;
    ReadPresetHeaderChunk(fifo.string(), presets);
    EXPECT_TRUE(presets.empty());
    Sf2BankStructure structure;
    // The structure reader reports CannotOpen rather than a format result.
    EXPECT_EQ(ReadSf2Structure(fifo, structure), Sf2ReadResult::CannotOpen);
}

} // namespace
