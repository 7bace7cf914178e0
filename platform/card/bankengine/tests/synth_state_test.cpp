/*
 * Checks the synth state's text form and its bookkeeping. FormatSynthState followed by
 * ParseSynthState must give back an equal state for a full state, an empty state and names made of
 * any bytes. An older format-2 text must still parse, with its names taken literally. Any damaged
 * text must be refused as a whole, with an error that names the cause. The last test checks that
 * SampleBytesInUse counts each referenced bank once, and that DropUnusedFiles removes files
 * nothing refers to and renumbers the references that are left.
 */
#include "platform/card/bankengine/synth_state.h"

#include <gtest/gtest.h>

namespace {

// Builds a state that sets every field. The bank gets file index 0 and the WAVE file index 1, and
// the damaged-text cases below search the formatted text for these indexes. Slots 0 and 127 and
// handles 4 and 8 sit at edges or hold values that the parser must check.
SynthState FullState()
{
    SynthState s;
    s.poweredOn = true;
    s.memoryBytes = 1u << 20;
    s.synthBankInUse = 3;
    SynthFile bank{"/banks/Two Words.sf2", false, 5000, {}};
    // The third value is the preset's sample bytes; the second preset's 800 is what
    // SampleBytesInUse adds for user slot 0. The empty name and the trailing blank in "Kit " test
    // names at their extremes.
    bank.presets = {{0, 0, 1200, "Grand Piano"}, {128, 0, 800, "Kit "}, {8, 4, 0, ""}};
    const int b = s.AddFile(bank);
    const int w = s.AddFile({"/samples/ping.wav", true, 300, {}});
    s.synthBanks[3] = b;
    // The same bank is referenced twice, so the memory test can show it is counted only once.
    s.variationBanks[127] = b;
    s.userSlots[0] = {b, 128, 0};
    s.userSlots[127] = {w, 0, 0};
    s.nextHandle = 9;
    // Both handles are below nextHandle 9, and the lock names the open handle 8, so the state is
    // valid.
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
    // A default state, with no files and no references, must also survive the round trip.
    EXPECT_TRUE(ParseSynthState(FormatSynthState(SynthState{}), &error)) << error;
}

// "/" and every byte from 1 to 255: what a file name may hold.
std::string EveryByteButZero()
{
    // Gives a 256-byte path: the slash plus bytes 1 to 255 in order.
    std::string path = "/";
    for (int byte = 1; byte < 256; ++byte)
        path += static_cast<char>(byte);
    return path;
}

// File names and preset names hold whatever bytes their file system or
// bank holds: letters of other languages in UTF-8 or Latin-1, and even
// blanks, tabs, line breaks and backslashes, which the text form escapes.
TEST(SynthState, NamesAndPathsOfAnyBytesRoundTrip)
{
    // Each case puts one bank in variation bank 1 and user slot 3. Without those references the
    // file would be unreferenced, and the preset would have no slot to check against.
    const struct {
        std::string path, name;
    } cases[] = {
        {"/home/user/M\xc3\xbasica/b\xc3\xa1nk.sf2", "Piano \xc3\xa9t\xc3\xa9"}, // UTF-8
        {"/home/user/M\xfasica/b\xe1nk.sf2", "Piano \xe9t\xe9"},                 // Latin-1
        {"/banks/a\nline\tbreak\\and\x7f \\x41\r.sf2", "Tab\there\\x0a\x01\xff"},
        {EveryByteButZero(), std::string(20, '\n')},
    };
    for (const auto& c : cases) {
        SynthState state;
        SynthFile bank{c.path, false, 100, {}};
        bank.presets = {{0, 0, 10, c.name}};
        state.variationBanks[1] = state.AddFile(bank);
        state.userSlots[3] = {state.variationBanks[1], 0, 0};
        const std::string text = FormatSynthState(state);
        std::string error;
        const auto parsed = ParseSynthState(text, &error);
        // On failure the formatted text is printed as well, to show how the escaping came out.
        ASSERT_TRUE(parsed) << error << "\n" << text;
        EXPECT_EQ(*parsed, state);
        EXPECT_EQ(parsed->files[0].path, c.path);
        EXPECT_EQ(parsed->files[0].presets[0].name, c.name);
    }
}

// A state written before names were escaped reads as it always did, its
// names taken as they stand (backslashes too).
TEST(SynthState, AnEarlierTextFormStillReads)
{
    // A format-2 text. Its backslash sequences must stay exactly as written, not be unescaped as
    // in format 3.
    const std::string text =
        "format 2\npowered-on 1\nmemory 1000\nsynth-bank-in-use 0\nnext-handle 1\nlock 0\n"
        "file 0 sf2 50 /old\\banks/b\xe1nk \\x41.sf2\npreset 0 0 5 Piano \xe9t\xe9 \\x41\n"
        "variation 2 0\n";
    std::string error;
    const auto parsed = ParseSynthState(text, &error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->files.size(), 1u);
    EXPECT_EQ(parsed->files[0].path, "/old\\banks/b\xe1nk \\x41.sf2");
    EXPECT_EQ(parsed->files[0].presets[0].name, "Piano \xe9t\xe9 \\x41");
}

TEST(SynthState, DamagedTextsAreRefusedWhole)
{
    const std::string good = FormatSynthState(FullState());
    // Replaces the first match in the good text. The EXPECT_NE flags a case whose anchor text is
    // no longer in the output.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case must be refused, and its error must contain the reason. Names are limited to 20
    // bytes after unescaping: "Grand" plus 16 escaped tabs is 21. "synth-bank 3 1" fails because
    // file 1 is the WAVE file.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {[] {
             std::string empty = FormatSynthState(SynthState{});
             // 9 is the length of "format 3\n"; an empty state with that line removed has no
             // format entry at all.
             return empty.replace(empty.find("format 3\n"), 9, "");
         }(),
         "entry \"format\" is missing"},
        {replaced("format 3\n", ""), "a file before the format line"},
        {replaced("format 3\n", "format 1\n"), "bad format line"},
        {replaced("format 3\n", "") + "format 3\n", "a file before the format line"},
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
        {replaced("Grand Piano",
                  "Grand\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09\\x09"),
         "bad preset name"},                                             // 21 bytes once unescaped
        {replaced("Grand Piano", "Grand\tPiano"), "bad preset name"},    // a raw control byte
        {replaced("Grand Piano", "Grand\\x41Piano"), "bad preset name"}, // an escape of a plain letter
        {replaced("Grand Piano", "Grand\\Piano"), "bad preset name"},
        {replaced("Grand Piano", "Grand\\x0gPiano"), "bad preset name"},
        {replaced("Grand Piano", "Grand\\x0A Piano"), "bad preset name"}, // capital hex digits are not ours
        {replaced("Words.sf2", "Words.sf2\\x0"), "bad file path"},
        {replaced("file 1 wave", "file 1 midi"), "unknown file kind"},
        {good.substr(0, good.size() - 1), "the text ends inside a line"},
        {good + "preset 0 0 5 Ping\n", "a preset of a WAVE file"},
        {replaced("file 0", "preset 0 0 5 Ping\nfile 0"), "a preset before any file"},
        {replaced("preset 0 0 1200", "preset 0 0 x"), "bad preset line"},
    };
    // A single wrong-reason error fails the test, so every case has to be refused for its own
    // stated cause.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSynthState(c.text, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SynthState, UnusedFilesGoAndMemoryCountsEachBankOnce)
{
    SynthState s = FullState();
    // A 99999-byte file that nothing references must not count in SampleBytesInUse.
    s.AddFile({"/banks/forgotten.sf2", false, 99999, {}});
    // The bank serves synth bank 3 and variation bank 127 and counts once;
    // the user instruments count the preset's samples and the sample's.
    EXPECT_EQ(s.SampleBytesInUse(), 5000u + 800 + 300);
    // Only the unreferenced file goes; the bank and the WAVE file are still referenced.
    s.DropUnusedFiles();
    EXPECT_EQ(s.files.size(), 2u);
    // Once the last three references to the bank are cleared, it becomes unused too.
    s.synthBanks[3] = kSynthNoFile;
    s.variationBanks[127] = kSynthNoFile;
    s.userSlots[0] = SynthUserSlot{};
    s.DropUnusedFiles();
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].path, "/samples/ping.wav");
    // With the bank gone, the WAVE file moves from index 1 to index 0, and slot 127 follows it.
    EXPECT_EQ(s.userSlots[127].file, 0);
    EXPECT_EQ(s.SampleBytesInUse(), 300u);
}

} // namespace
