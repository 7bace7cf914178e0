// Reading standard MIDI files: chunks, tracks of delta-timed events with
// running status, the tempo map, and the merge of all tracks.

#include "platform/media/midi_file.h"

#include <algorithm>

namespace {

// The tempo used until the first tempo meta event, and for the whole song when it has none.
constexpr std::uint32_t kDefaultTempoUsPerQuarter = 500000; // 120 beats per minute

// One event before its time in microseconds is known. A message of 0 marks a tempo change. A
// played message never packs to 0, because its status is at least 0x80.
struct TickEvent {
    std::uint64_t tick;
    std::size_t track;
    std::size_t order;
    DWORD message;       // 0 for a tempo change
    std::uint32_t tempo; // microseconds per quarter note, for a tempo change
};

// A cursor over a byte span. Only Need and Vlq check bounds; Byte, Peek, Big and Skip rely on the
// caller having checked Need first.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Need(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    std::size_t Pos() const { return pos_; }
    void Skip(std::size_t n) { pos_ += n; }
    std::uint8_t Byte() { return bytes_[pos_++]; }
    std::uint8_t Peek() const { return bytes_[pos_]; }
    // Big-endian read of n bytes: 07 A1 20 with n = 3 gives 0x07A120 = 500000.
    std::uint32_t Big(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | bytes_[pos_++];
        return v;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool Vlq(std::uint32_t& value)
    {
        // Seven bits come from each byte, and a set top bit means another byte follows. 0x81 0x00
        // gives 128. A fourth byte with its top bit set fails, as does a byte missing at the end.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Need(1)) return false;
            std::uint8_t b = Byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Program change (0xC_) and channel pressure (0xD_) take one data byte; every other channel kind
// takes two. It is called only with channel statuses.
int DataBytes(std::uint8_t status)
{
    std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends one track's events with absolute ticks. endTick is shared by all tracks and takes the
// largest tick of any event, meta and system exclusive included.
bool ReadTrack(std::span<const std::uint8_t> data, std::size_t track, std::vector<TickEvent>& out,
               std::uint64_t& endTick, std::string& error)
{
    Reader r(data);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (r.Need(1)) {
        std::uint32_t delta;
        // The comma expression stores the reason and then returns false.
        if (!r.Vlq(delta) || !r.Need(1)) return error = "truncated event time", false;
        tick += delta;
        // Capping ticks at 32 bits keeps the products in ReadMidiFile within 64 bits: ticks times
        // a three-byte tempo is below 2^56, and ticks times 1000000 is below 2^52.
        if (tick > 0xFFFFFFFFu) return error = "song too long", false;
        endTick = std::max(endTick, tick);
        std::uint8_t status = r.Peek();
        if (status == 0xFF) { // meta event
            r.Skip(1);
            if (!r.Need(1)) return error = "truncated meta event", false;
            std::uint8_t type = r.Byte();
            std::uint32_t length;
            if (!r.Vlq(length) || !r.Need(length)) return error = "truncated meta event", false;
            // Only a three-byte tempo (type 0x51) is kept; other meta events are skipped. An
            // end-of-track event (0x2F) ends the track, and any bytes after it in the chunk are
            // ignored.
            if (type == 0x51 && length == 3)
                out.push_back({tick, track, out.size(), 0, r.Big(3)});
            else
                r.Skip(length);
            if (type == 0x2F) return true; // end of track
            continue;
        }
        if (status == 0xF0 || status == 0xF7) { // system exclusive: not played
            r.Skip(1);
            std::uint32_t length;
            if (!r.Vlq(length) || !r.Need(length)) return error = "truncated system exclusive event", false;
            r.Skip(length);
            // Running status is cleared, so a data byte right after a system exclusive event is an
            // error.
            running = 0;
            continue;
        }
        // A status byte becomes the running status. A data byte in its place reuses the last
        // status: 90 3C 40 then 3C 00 packs as 0x403C90, then 0x3C90.
        if (status & 0x80) {
            if (status >= 0xF0) return error = "system message inside a track", false;
            running = status;
            r.Skip(1);
        } else if (!running) {
            return error = "data byte without a status", false;
        }
        int n = DataBytes(running);
        if (!r.Need(n)) return error = "truncated channel message", false;
        DWORD message = running;
        for (int i = 0; i < n; ++i) {
            std::uint8_t d = r.Byte();
            if (d & 0x80) return error = "data byte above 127", false;
            message |= static_cast<DWORD>(d) << (8 * (i + 1));
        }
        // The cap counts the events of all tracks together, tempo changes included, because out is
        // shared.
        if (out.size() >= kMidiFileMaxEvents) return error = "too many events", false;
        out.push_back({tick, track, out.size(), message, 0});
    }
    return true; // a track without its end marker ends with its chunk
}

} // namespace

bool ReadMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song, std::string& error)
{
    // The song is reset first, and events are copied in only after every check has passed, so a
    // failure leaves the song empty.
    song = {};
    if (bytes.size() > kMidiFileMaxBytes) return error = "file too large", false;
    Reader r(bytes);
    // Fourteen bytes is the chunk header of 8 bytes plus the 6 header fields.
    if (!r.Need(14) || r.Big(4) != 0x4D546864 /* MThd */) return error = "not a standard MIDI file", false;
    std::uint32_t headerLength = r.Big(4);
    if (headerLength < 6 || !r.Need(headerLength)) return error = "bad header", false;
    std::uint32_t format = r.Big(2);
    std::uint32_t tracks = r.Big(2);
    std::uint32_t division = r.Big(2);
    r.Skip(headerLength - 6);
    if (format > 1) return error = "only formats 0 and 1 are played", false;
    if (tracks == 0 || tracks > kMidiFileMaxTracks) return error = "bad track count", false;
    if (division == 0) return error = "bad time division", false;

    std::vector<TickEvent> events;
    std::uint64_t endTick = 0;
    // t counts MTrk chunks only; unknown chunks are skipped without counting. Bytes after the last
    // counted track are never read.
    for (std::size_t t = 0; t < tracks;) {
        if (!r.Need(8)) return error = "missing track", false;
        std::uint32_t id = r.Big(4);
        std::uint32_t length = r.Big(4);
        if (!r.Need(length)) return error = "truncated chunk", false;
        std::size_t start = r.Pos();
        r.Skip(length);
        if (id != 0x4D54726B /* MTrk */) continue; // unknown chunks are read past
        if (!ReadTrack(bytes.subspan(start, length), t, events, endTick, error)) return false;
        ++t;
    }
    // The sort is stable on tick, then track, so events of one track at equal ticks keep their
    // file order.
    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });

    // Ticks to microseconds: metrical time follows the tempo, SMPTE time does not.
    bool smpte = division & 0x8000;
    std::uint64_t smpteTicksPerSecond = 0;
    if (smpte) {
        // The high byte holds the negative frame rate: 0xE7 gives 25 fps. With 40 ticks per frame,
        // that makes 1000 ticks per second. A rate of 29 is counted as 30.
        int fps = 256 - static_cast<int>((division >> 8) & 0xFF); // a negative byte
        smpteTicksPerSecond = static_cast<std::uint64_t>(fps == 29 ? 30 : fps) * (division & 0xFF);
        if (smpteTicksPerSecond == 0) return error = "bad time division", false;
    }
    std::uint64_t tempo = kDefaultTempoUsPerQuarter;
    std::uint64_t lastTick = 0;
    // Whole microseconds kept apart from the remainder, so long songs do not drift.
    std::uint64_t timeUs = 0, remainder = 0;
    // Metrical example with division 96 and tempo 500000: one tick gives 5208 µs with remainder
    // 32. After three ticks, the remainders reach 96 and add 1 µs, for 15625 µs, exactly 3 ×
    // 500000 / 96.
    auto advanceTo = [&](std::uint64_t tick) {
        std::uint64_t ticks = tick - lastTick;
        lastTick = tick;
        std::uint64_t num = smpte ? ticks * 1000000u : ticks * tempo;
        std::uint64_t den = smpte ? smpteTicksPerSecond : division;
        remainder += num % den;
        timeUs += num / den + remainder / den;
        remainder %= den;
    };
    song.events.reserve(events.size());
    for (const TickEvent& e : events) {
        advanceTo(e.tick);
        // A tempo change applies only to the ticks after its own. A tempo of 0 is ignored.
        if (e.message)
            song.events.push_back({timeUs, e.message});
        else if (e.tempo)
            tempo = e.tempo;
    }
    // The length reaches the latest tick of any event, which can be past the last played message.
    advanceTo(std::max(endTick, lastTick));
    song.lengthUs = timeUs;
    return true;
}
