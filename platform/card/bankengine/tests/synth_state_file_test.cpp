/*
 * Exercises the synthesizer's state file as ReadSynthStateFile and WriteSynthStateFile keep it.
 * The file has a 64-byte header whose 8-byte little-endian words, after the magic, say which of
 * two regions holds the text in use and where each region lies, and each write goes to the region
 * not in use. The tests write texts of changing sizes and stop writers before the header and
 * before the text (through an injected write error and through a child killed inside its write).
 * They also offer foreign and damaged files, which must be reported and left as they are, and let
 * the synthesizer rebuild files that were removed.
 */
#include "platform/card/bankengine/synth_state_file.h"

#include "platform/card/bankengine/tests/synth_fixture.h"
#include "platform/card/card_store.h"
#include "platform/os/places.h"
#include "platform/testing/file_faults.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

// A read limit of 1 MiB; every text written here is smaller than that.
constexpr std::size_t kMax = 1u << 20;

fs::path StatePath()
{
    // In the test's temporary root; the first test expects no file there yet.
    return testing_support::CurrentPlaces().root() / "synth";
}

// A text of about `bytes` bytes, different for each `seed`.
std::string Text(std::size_t bytes, char seed)
{
    std::string text;
    // Repeats a 28-byte line until the text reaches the size asked for, so 10 gives 28 bytes and 0
    // gives an empty text.
    while (text.size() < bytes)
        text += std::string("preset 0 ") + seed + " 1200 Grand Piano\n";
    return text;
}

std::string Read(SynthFileRead expected = SynthFileRead::Ok)
{
    std::string text, error;
    // Checks the outcome against expected, printing the error, and returns whatever text was read.
    EXPECT_EQ(ReadSynthStateFile(StatePath(), kMax, &text, &error), expected) << error;
    return text;
}

std::uint64_t HeaderWord(const std::string& file, std::size_t index)
{
    std::uint64_t value = 0;
    // Reads the 8 bytes at 8 * index, least significant first; word 1 is the region in use, words
    // 2 and 3 are region 0's offset and capacity, and words 4 and 5 are region 1's.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(file[8 * index + static_cast<std::size_t>(i)]);
    return value;
}

TEST(SynthStateFile, EveryWriteReadsBackWhateverTheSizesBefore)
{
    Read(SynthFileRead::Missing);
    // Small and large in turn: each text moves to the region not in use,
    // which grows (before or after the one in use) when it is too small.
    for (const auto& [bytes, seed] : std::vector<std::pair<std::size_t, char>>{
             {10, 'a'}, {40000, 'b'}, {20, 'c'}, {150000, 'd'}, {0, 'e'}, {90000, 'f'}, {150000, 'g'}, {5, 'h'}}) {
        const std::string text = Text(bytes, seed);
        std::string error;
        ASSERT_TRUE(WriteSynthStateFile(StatePath(), text, &error)) << error;
        EXPECT_EQ(Read(), text) << bytes;
    }
    // Regions grow only as needed: after texts of up to 150000 bytes the file stays under four
    // times that size plus 64 KiB.
    EXPECT_LT(fs::file_size(StatePath()), 4u * 150000 + 64 * 1024);
}

TEST(SynthStateFile, AWriterStoppedBeforeItsHeaderLeavesTheEarlierText)
{
    std::string error;
    ASSERT_TRUE(WriteSynthStateFile(StatePath(), Text(100, 'a'), &error)) << error;
    ASSERT_TRUE(WriteSynthStateFile(StatePath(), Text(3000, 'b'), &error)) << error;
    // What a writer killed between its text and its header leaves: the
    // region not in use overwritten, the header unchanged.
    std::string file = ReadFileText(StatePath());
    const std::uint64_t inactive = 1 - HeaderWord(file, 1);
    // The other region's offset and capacity are words 2 + 2 * inactive and 3 + 2 * inactive; with
    // region 1 in use, that gives words 2 and 3.
    const std::uint64_t offset = HeaderWord(file, 2 + 2 * inactive), capacity = HeaderWord(file, 3 + 2 * inactive);
    ASSERT_GT(capacity, 0u);
    file.replace(offset, capacity, std::string(capacity, 'x'));
    WriteFileText(StatePath(), file);
    // Filling only the inactive region must not change what is read.
    EXPECT_EQ(Read(), Text(3000, 'b'));
}

TEST(SynthStateFile, AWriterKilledOrRefusedBeforeItsTextLeavesTheEarlierText)
{
    std::string error;
    ASSERT_TRUE(WriteSynthStateFile(StatePath(), Text(500, 'a'), &error)) << error;
    {
        testing_support::FileFaults faults;
        // Inside this scope, each write to the state file fails with ENOSPC, and the error text
        // must carry the system's message.
        faults.Fail(testing_support::FileCall::Write, StatePath(), ENOSPC);
        EXPECT_FALSE(WriteSynthStateFile(StatePath(), Text(500, 'b'), &error));
        EXPECT_NE(error.find("No space"), std::string::npos) << error;
    }
    EXPECT_EQ(Read(), Text(500, 'a'));

    // The child sends one byte through the pipe from inside the hook before its write and then
    // waits forever, so the parent kills it in the middle of the write; if the child exits without
    // reaching the hook, the read sees end of file instead.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        testing_support::FileFaults faults;
        faults.Before(testing_support::FileCall::Write, StatePath(), [&] {
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            for (;;)
                ::pause();
        });
        // Returns only if the hook never ran; the child then exits with 2, and stopped stays
        // false.
        WriteSynthStateFile(StatePath(), Text(500, 'c'), nullptr);
        ::_exit(2);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool stopped = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the child is reaped, so a failed assertion does not leave it running.
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Read(), Text(500, 'a'));
}

// A file whose header names two regions that share bytes, the text in use
// in the first.
std::string OverlappingRegions()
{
    // 64 header bytes followed by 200 spaces.
    std::string file(64 + 200, ' ');
    auto put = [&](std::size_t word, std::uint64_t value) {
        for (std::size_t i = 0; i < 8; ++i)
            file[8 * word + i] = static_cast<char>(value >> (8 * i));
    };
    file.replace(0, 8, "ZSYNTH01");
    // Words 1 to 7: region 0 is in use, region 0 sits at 64 with capacity 100 and region 1 at 100
    // with capacity 100, so bytes 100 to 163 belong to both; the last two words are zero.
    const std::uint64_t words[] = {0, 64, 100, 100, 100, 0, 0};
    for (std::size_t i = 0; i < std::size(words); ++i)
        put(i + 1, words[i]);
    return file;
}

TEST(SynthStateFile, ForeignAndDamagedFilesAreReportedAndNeverOverwritten)
{
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"a text of an earlier form", "# The simulated card's synthesizer\nformat 1\n"},
        {"a cut header", "ZSYNTH01\x01"},
        {"a header naming regions outside the file", std::string("ZSYNTH01") + std::string(56, '\x7f')},
        {"a header naming overlapping regions", OverlappingRegions()},
    };
    for (const auto& c : cases) {
        // Each case is written raw, must read as Damaged with the file's path in the error, must
        // refuse a write, and must still hold its bytes afterwards.
        WriteFileText(StatePath(), c.content);
        std::string text, error;
        EXPECT_EQ(ReadSynthStateFile(StatePath(), kMax, &text, &error), SynthFileRead::Damaged) << c.name;
        EXPECT_NE(error.find(StatePath().string()), std::string::npos) << error;
        EXPECT_FALSE(WriteSynthStateFile(StatePath(), "format 2\n", &error)) << c.name;
        EXPECT_EQ(ReadFileText(StatePath()), c.content) << c.name;
    }

    std::string error;
    fs::remove(StatePath());
    ASSERT_TRUE(WriteSynthStateFile(StatePath(), Text(200, 'a'), &error)) << error;
    // A file the code itself wrote, with one byte of it flipped below.
    std::string file = ReadFileText(StatePath());
    file[64 + 100] ^= 1; // a changed byte of the text in use (it starts after the header)
    WriteFileText(StatePath(), file);
    std::string text;
    EXPECT_EQ(ReadSynthStateFile(StatePath(), kMax, &text, &error), SynthFileRead::Damaged);
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    // The same file, against a 10-byte limit, is reported as too large.
    EXPECT_EQ(ReadSynthStateFile(StatePath(), 10, &text, &error), SynthFileRead::Damaged);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(SynthStateFile, TheSynthesizerMakesItsFilesAgainWhenTheyWereRemoved)
{
    using namespace synth_fixture;
    // A user bank goes into bank 12, then the state file and its lock are removed while the handle
    // h stays open.
    WriteFactoryBank("VIRUREV.SF2", BankBytes({{"Piano A", 0, 0}}));
    const std::string strings = WriteTestFile("strings.sf2", BankBytes({{"Strings", 0, 48}}));
    const std::string pads = WriteTestFile("pads.sf2", BankBytes({{"Pads", 0, 90}}));
    const DWORD h = OpenEngine();
    PathBuffer first(strings), second(pads);
    ASSERT_EQ(Call(h, ZMM_LOAD_USER_BANK, 12, &first.record), ZMR_OK);
    // Removed as the damaged-file message advises, the lock file with it:
    // the next change writes the whole state into new files.
    const fs::path dir = *CardStateDir(nullptr);
    ASSERT_TRUE(fs::remove(dir / "synth"));
    ASSERT_TRUE(fs::remove(dir / "synth.lock"));
    // The next change recreates the lock file and writes bank 12 again along with bank 13, as the
    // zarn-card listing below shows.
    ASSERT_EQ(Call(h, ZMM_LOAD_USER_BANK, 13, &second.record), ZMR_OK);
    EXPECT_TRUE(fs::exists(dir / "synth.lock"));

    const testing_support::ProgramRun synth = testing_support::RunProgram(places::InstallDir() / "zarn-card", {"synth"});
    EXPECT_EQ(synth.exitCode, 0) << synth.err;
    for (const std::string& line : {"012  " + strings, "013  " + pads, std::string("engine handles:  1 open")})
        EXPECT_NE(synth.out.find(line), std::string::npos) << line << "\n" << synth.out;
}

} // namespace
