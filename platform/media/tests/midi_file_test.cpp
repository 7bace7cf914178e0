/*
 * Tests ReadMidiFile on bytes made by the builder: events from every track merged into one list
 * ordered by time in microseconds, times following the tempo map or an SMPTE division, chunks and
 * system exclusive events skipped, and malformed files refused with an error text and no events.
 */
#include "platform/media/midi_file.h"
#include "platform/media/tests/midi_file_builder.h"

#include <gtest/gtest.h>

using namespace media_tests;

// Lets googletest print events in hex with their time when a comparison fails.
void PrintTo(const MidiFileEvent& e, std::ostream* os)
{
    *os << std::hex << "0x" << e.message << std::dec << " at " << e.timeUs << " us";
}

namespace {

MidiSong Read(const Bytes& bytes)
{
    MidiSong song;
    std::string error;
    // A failure is reported with the reader's error text and the test goes on with whatever the
    // song holds.
    EXPECT_TRUE(ReadMidiFile(bytes, song, error)) << error;
    return song;
}

TEST(MidiFile, FollowsTheTempoMapAcrossMergedTracks)
{
    // 96 ticks a quarter: 500 ms at the default tempo, then 250 ms after the change.
    TrackBuilder tempo;
    // The tempo change comes at tick 192, that is at 1000000 us, so later ticks last half as long.
    tempo.Tempo(192, 250000).End();
    TrackBuilder notes;
    notes.Event(0, {0x90, 60, 100})
        .Event(96, {60, 0}) // running status
        .Event(96, {0xC1, 5})
        .Event(96, {0x80, 60, 0})
        .End(96);
    TrackBuilder second;
    second.Event(192, {0xB2, 7, 90}).End();
    // Notes fall at 0, 96, 192 and 288 ticks: 0, 500000, 1000000 and 1000000 + 250000 us. At
    // 1000000 the notes track's event comes before the third track's; the end at tick 384 gives a
    // length of 1500000.
    MidiSong song = Read(MidiFile(1, 96, {tempo, notes, second}));
    EXPECT_EQ(
        song.events,
        (std::vector<MidiFileEvent>{
            {0, 0x643C90}, {500000, 0x003C90}, {1000000, 0x05C1}, {1000000, 0x5A07B2}, {1250000, 0x003C80}}));
    EXPECT_EQ(song.lengthUs, 1500000u);
}

TEST(MidiFile, TimesSmpteDivisionsWithoutTempo)
{
    // 25 frames of 40 ticks: 1000 ticks a second, whatever the tempo says.
    TrackBuilder t;
    t.Tempo(0, 250000).Event(500, {0x90, 64, 1}).End(250);
    // The high byte holds -25 as a signed byte and the low byte 40 ticks a frame; 500 ticks then
    // come to 500000 us and the end at 750 ticks to 750000.
    MidiSong song = Read(MidiFile(0, static_cast<std::uint16_t>((256 - 25) << 8 | 40), {t}));
    EXPECT_EQ(song.events, (std::vector<MidiFileEvent>{{500000, 0x014090}}));
    EXPECT_EQ(song.lengthUs, 750000u);
}

TEST(MidiFile, ReadsPastSystemExclusiveAndUnknownChunks)
{
    TrackBuilder t;
    t.Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}).Event(10, {0x90, 1, 2}).End();
    // Byte 11 is the low byte of the header's track count; the header is built with none and set
    // to one by hand.
    Bytes file = MidiFile(0, 10, {});
    file[11] = 1; // one track, after a foreign chunk
    Bytes foreign{'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 9, 9};
    file.insert(file.end(), foreign.begin(), foreign.end());
    Bytes chunk = t.Chunk();
    file.insert(file.end(), chunk.begin(), chunk.end());
    // With 10 ticks a quarter at the default tempo, the note 10 ticks after the system exclusive
    // event comes at 500000 us.
    EXPECT_EQ(Read(file).events, (std::vector<MidiFileEvent>{{500000, 0x020190}}));
}

TEST(MidiFile, RefusesMalformedFiles)
{
    TrackBuilder good;
    good.Event(0, {0x90, 60, 100}).End();
    Bytes valid = MidiFile(0, 96, {good});
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = valid;
        b[at] = value;
        return b;
    };
    TrackBuilder noStatus, longVlq, bigData, sysInTrack;
    noStatus.Event(0, {60, 100}).End();
    // Four bytes with the continuation bit make the following 0x01 a fifth delta byte.
    longVlq.Raw({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1});
    bigData.Event(0, {0x90, 200, 1}).End();
    sysInTrack.Event(0, {0xF2, 1, 1}).End();
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a header", with(0, 'X')},
        {"header cut short", Bytes(valid.begin(), valid.begin() + 10)},
        {"format 2", with(9, 2)},
        {"no tracks", with(11, 0)},
        {"track count beyond the chunks", with(11, 2)},
        {"zero division", MidiFile(0, 0, {good})},
        {"track longer than the file", with(21, 0x40)},
        {"event cut short", Bytes(valid.begin(), valid.end() - 5)},
        {"data byte without status", MidiFile(0, 96, {noStatus})},
        {"five-byte delta", MidiFile(0, 96, {longVlq})},
        {"data byte above 127", MidiFile(0, 96, {bigData})},
        {"system common in a track", MidiFile(0, 96, {sysInTrack})},
    };
    for (const Case& c : cases) {
        MidiSong song;
        std::string error;
        // Each is refused with a non-empty error and leaves the song without events.
        EXPECT_FALSE(ReadMidiFile(c.bytes, song, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(song.events.empty()) << c.what;
    }
}

} // namespace
