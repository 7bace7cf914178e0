#pragma once
// Builds standard MIDI files for tests, byte by byte as the format lays them out.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace media_tests {

using Bytes = std::vector<std::uint8_t>;

// One track chunk: events with their delta times.
class TrackBuilder {
  public:
    // An event: delta ticks, then its bytes as written (status optional for running status).
    TrackBuilder& Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
    // Bytes written as they are.
    TrackBuilder& Raw(std::initializer_list<std::uint8_t> bytes);
    TrackBuilder& Tempo(std::uint32_t delta, std::uint32_t usPerQuarter);
    TrackBuilder& End(std::uint32_t delta = 0);
    Bytes Chunk() const;

  private:
    Bytes body_;
};

// The header chunk followed by the tracks.
Bytes MidiFile(std::uint16_t format, std::uint16_t division, const std::vector<TrackBuilder>& tracks);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

} // namespace media_tests
