#pragma once
// The General MIDI layout of the card's factory banks: the 128 program names
// (the standard's, shortened where they pass the 20 characters of a preset
// name), the 16 instrument families the programs fall into, and the drum
// keys of a kit.

#include <array>
#include <cstdint>

namespace synthbank {

inline constexpr int kPrograms = 128;
inline constexpr int kFamilies = 16;

// Program p's name.
extern const std::array<const char*, kPrograms> kProgramNames;

// The family names, one per 8 programs (program p belongs to family p / 8).
extern const std::array<const char*, kFamilies> kFamilyNames;

// The drum sounds a kit is made of.
enum class Drum { Kick, Snare, Rim, Clap, ClosedHat, OpenHat, Tom, Crash, Ride, Shaker };

// One key of the General MIDI percussion map: the key, its sound, and the
// key the sound's sample plays at its own pitch there (toms are tuned by it).
struct DrumKey {
    std::uint8_t key;
    Drum drum;
    std::uint8_t rootKey;
};

// Keys 35-81.
extern const std::array<DrumKey, 47> kDrumKeys;

} // namespace synthbank
