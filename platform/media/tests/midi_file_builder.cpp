/*
 * Builds standard MIDI file bytes for tests. TrackBuilder appends events to one track body, each
 * prefixed by its delta time as a variable-length quantity, and Chunk wraps that body in an MTrk
 * chunk with its length. MidiFile writes the MThd header with format, track count and division,
 * then appends each track's chunk in order; WriteFile stores the bytes in a file.
 */
#include "platform/media/tests/midi_file_builder.h"

#include <fstream>

namespace media_tests {
namespace {

// Writes v in 7-bit groups, most significant first, with the high bit set on every byte but the
// last; e.g. 192 is 0x01 and 0x40, written as 0x81 0x40. Five groups cover all 32 bits, and 0 is
// written as one 0x00.
void Vlq(Bytes& out, std::uint32_t v)
{
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

// Writes the low bytes of v, most significant first; e.g. 250000 in 3 bytes is 0x03 0xD0 0x90.
void Big(Bytes& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

TrackBuilder& TrackBuilder::Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes)
{
    Vlq(body_, delta);
    body_.insert(body_.end(), bytes);
    return *this;
}

TrackBuilder& TrackBuilder::Raw(std::initializer_list<std::uint8_t> bytes)
{
    body_.insert(body_.end(), bytes);
    return *this;
}

// A set-tempo meta event: 0xFF 0x51, length 3, then the microseconds per quarter note in 3 bytes.
TrackBuilder& TrackBuilder::Tempo(std::uint32_t delta, std::uint32_t usPerQuarter)
{
    Vlq(body_, delta);
    body_.insert(body_.end(), {0xFF, 0x51, 0x03});
    Big(body_, usPerQuarter, 3);
    return *this;
}

TrackBuilder& TrackBuilder::End(std::uint32_t delta)
{
    // The end-of-track meta event, 0xFF 0x2F with length 0.
    return Event(delta, {0xFF, 0x2F, 0x00});
}

Bytes TrackBuilder::Chunk() const
{
    Bytes out{'M', 'T', 'r', 'k'};
    // The length counts only the body, not the 8 bytes of tag and length.
    Big(out, static_cast<std::uint32_t>(body_.size()), 4);
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

Bytes MidiFile(std::uint16_t format, std::uint16_t division, const std::vector<TrackBuilder>& tracks)
{
    // The header tag and its fixed length of 6.
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Big(out, format, 2);
    Big(out, static_cast<std::uint32_t>(tracks.size()), 2);
    Big(out, division, 2);
    for (const auto& t : tracks) {
        Bytes chunk = t.Chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace media_tests
