/*
 * Composes an eight-bar looping piece and returns it as the bytes of a standard MIDI file. Each
 * part (pad, bass, melody, hi-hat) is built as a list of Note values in ticks and handed to its
 * own TrackWriter. The TrackWriter stores raw event bytes with absolute ticks until Chunk sorts
 * them, turns the ticks into variable-length deltas and closes the track at the loop point.
 * ComposeCreditsSoundtrack writes the header and appends the five chunks, tempo track first.
 */
#include "tools/creditsart/credits_midi.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kTicksPerQuarter = 480;
// One 4/4 bar is 1920 ticks, so the eight bars end at tick 15360, where every track stops.
constexpr int kBar = 4 * kTicksPerQuarter;
constexpr int kBars = 8;
constexpr std::uint32_t kMicrosecondsPerQuarter = 625000; // 96 beats a minute

struct Note {
    int start, length; // ticks
    int key, velocity;
};

// One track's events, sorted and written with delta times.
class TrackWriter {
  public:
    void Program(int channel, int program) { Add(0, {0xC0 | channel, program}); }
    void Notes(int channel, const std::vector<Note>& notes)
    {
        for (const Note& n : notes) {
            // Each note becomes a note-on at its start and a note-off with velocity 0 at start
            // plus length; both stay unsorted until Chunk.
            Add(n.start, {0x90 | channel, n.key, n.velocity});
            Add(n.start + n.length, {0x80 | channel, n.key, 0});
        }
    }
    void Meta(int tick, int type, std::vector<int> data)
    {
        // The length goes out as one raw byte, so it reads as a valid quantity only for data under
        // 128 bytes.
        std::vector<int> bytes{0xFF, type, static_cast<int>(data.size())};
        bytes.insert(bytes.end(), data.begin(), data.end());
        Add(tick, bytes);
    }

    std::vector<std::uint8_t> Chunk()
    {
        // Note-offs before note-ons at the same tick, so repeated keys retrigger.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            // Within one tick a note-off goes ahead of any other event; the stable sort keeps
            // everything else in the order it was added.
            return (a.bytes[0] & 0xF0) == 0x80 && (b.bytes[0] & 0xF0) != 0x80;
        });
        std::vector<std::uint8_t> body;
        int now = 0;
        for (const Event& e : events_) {
            Quantity(body, static_cast<std::uint32_t>(e.tick - now));
            now = e.tick;
            for (int b : e.bytes)
                body.push_back(static_cast<std::uint8_t>(b));
        }
        // The end-of-track event sits at tick 15360 whatever the last note, so all tracks are the
        // same length and the loop stays in step; every event must be at or before that tick.
        Quantity(body, static_cast<std::uint32_t>(kBars * kBar - now));
        for (int b : {0xFF, 0x2F, 0x00}) // end of track, at the loop point
            body.push_back(static_cast<std::uint8_t>(b));
        std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
        BigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

    // Writes the low `bytes` bytes of value, most significant first, as the header and chunk
    // lengths need.
    static void BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

  private:
    struct Event {
        int tick;
        std::vector<int> bytes;
    };
    void Add(int tick, std::vector<int> bytes) { events_.push_back({tick, std::move(bytes)}); }

    // A variable-length quantity: seven bits a byte, high bit on all but the last.
    static void Quantity(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        std::uint8_t groups[5];
        int n = 0;
        do {
            // Example: 480 splits into the groups 0x60 then 0x03, which go out reversed as 0x83
            // 0x60; five groups hold any 32-bit value.
            groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value);
        while (n-- > 0)
            out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
    }

    std::vector<Event> events_;
};

// The chords, one a bar: Am F C G Am F Dm E (root keys in the bass's octave).
struct Chord {
    int root;
    std::array<int, 3> tones; // keys of the pad's voicing
};
constexpr std::array<Chord, kBars> kChords = {{
    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
}};

std::vector<Note> Pad()
{
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar)
        for (int key : kChords[bar].tones)
            notes.push_back({bar * kBar, kBar - 20, key, 62});
    return notes;
}

std::vector<Note> Bass()
{
    std::vector<Note> notes;
    const int q = kTicksPerQuarter;
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = kChords[bar].root, at = bar * kBar;
        // Per bar: the root for a dotted quarter less 30 (690 ticks), its octave on the and of
        // two, the fifth on beat three, and the octave again on beat four.
        notes.push_back({at, q + q / 2 - 30, root, 96});
        notes.push_back({at + q + q / 2, q / 2 - 20, root + 12, 80});
        notes.push_back({at + 2 * q, q - 30, root + 7, 88});
        notes.push_back({at + 3 * q, q - 30, root + 12, 84});
    }
    return notes;
}

// The melody, in eighths: a key per eighth, 0 holds the note before, -1 rests.
std::vector<Note> Melody()
{
    static const int line[kBars][8] = {
        {76, 0, 72, 74, 76, 0, 79, 0},  {77, 0, 0, 76, 72, 0, -1, -1}, {79, 0, 76, 0, 72, 74, 76, 0},
        {74, 0, 0, 0, 71, 0, 74, 0},    {76, 0, 72, 74, 76, 0, 81, 0}, {79, 0, 77, 0, 76, 0, 72, 0},
        {74, 0, 77, 0, 81, 0, 79, 77},  {76, 0, 0, 0, 71, 0, -1, -1},
    };
    std::vector<Note> notes;
    const int eighth = kTicksPerQuarter / 2;
    for (int bar = 0; bar < kBars; ++bar)
        for (int step = 0; step < 8; ++step) {
            const int key = line[bar][step];
            if (key > 0) {
                int length = eighth;
                // A hold extends only within the bar: bar 0's 76 followed by one 0 lasts two
                // eighths, 480 ticks, sounding for 456 after the 24-tick gap.
                for (int next = step + 1; next < 8 && line[bar][next] == 0; ++next)
                    length += eighth;
                const int accent = step % 2 == 0 ? 90 : 74;
                notes.push_back({bar * kBar + step * eighth, length - 24, key, accent});
            }
        }
    return notes;
}

std::vector<Note> HiHat()
{
    std::vector<Note> notes;
    const int eighth = kTicksPerQuarter / 2;
    for (int i = 0; i < kBars * 8; ++i)
        notes.push_back({i * eighth, eighth / 2, i % 2 ? 42 : 44, i % 4 == 0 ? 64 : 44});
    return notes;
}

} // namespace

std::vector<std::uint8_t> ComposeCreditsSoundtrack()
{
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
    TrackWriter::BigEndian(file, 6, 4);
    TrackWriter::BigEndian(file, 1, 2); // several tracks, played together
    // Five tracks, one per chunk appended below.
    TrackWriter::BigEndian(file, 5, 2);
    TrackWriter::BigEndian(file, kTicksPerQuarter, 2);

    TrackWriter tempo;
    // The tempo as three big-endian bytes: 625000 is 0x098968, giving 09 89 68.
    tempo.Meta(0, 0x51, {int(kMicrosecondsPerQuarter >> 16) & 0xFF, int(kMicrosecondsPerQuarter >> 8) & 0xFF,
                         int(kMicrosecondsPerQuarter) & 0xFF});
    tempo.Meta(0, 0x58, {4, 2, 24, 8}); // 4/4
    TrackWriter pad, bass, melody, drums;
    pad.Program(0, 89); // warm pad
    pad.Notes(0, Pad());
    bass.Program(1, 38); // synth bass
    bass.Notes(1, Bass());
    melody.Program(2, 11); // vibraphone
    melody.Notes(2, Melody());
    drums.Notes(9, HiHat());
    // The tempo track goes first, because a format 1 file keeps its tempo map in the first track.
    for (TrackWriter* track : {&tempo, &pad, &bass, &melody, &drums}) {
        const std::vector<std::uint8_t> chunk = track->Chunk();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}
