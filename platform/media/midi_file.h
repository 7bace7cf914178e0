#pragma once
// Standard MIDI files (formats 0 and 1) read into one time-ordered list of
// short messages with their times in microseconds, tempo changes applied.
// Tracks are merged; at equal times the earlier track goes first. System
// exclusive and meta events other than tempo are read past. Outside input:
// every length is checked against what is there and against caps.

#include "platform/base/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct MidiFileEvent {
    std::uint64_t timeUs;
    DWORD message; // packed short message (midi.h)
    bool operator==(const MidiFileEvent&) const = default;
};

struct MidiSong {
    std::vector<MidiFileEvent> events;
    std::uint64_t lengthUs = 0; // time of the last event of any kind, end of track included
};

// Largest file, tracks and events accepted.
constexpr std::size_t kMidiFileMaxBytes = 16u << 20;
constexpr std::size_t kMidiFileMaxTracks = 256;
constexpr std::size_t kMidiFileMaxEvents = 1u << 20;

// Fills song and answers true, or answers false with a reason in error.
bool ReadMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song, std::string& error);
