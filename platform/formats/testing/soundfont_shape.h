#pragma once
// The shape SoundFont 1 and SoundFont 2 banks share, as the test fixtures
// describe a bank: presets and instruments with zones of generators.

#include <cstdint>
#include <string>
#include <vector>

namespace soundfont_shape {

struct Gen {
    std::uint16_t oper;
    std::uint16_t amount;
};

inline std::uint16_t Range(int lo, int hi)
{
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

struct Zone {
    std::vector<Gen> gens;
};

struct Preset {
    std::string name;
    std::uint16_t preset = 0;
    std::uint16_t bank = 0;
    std::vector<Zone> zones;
};

struct Instrument {
    std::string name;
    std::vector<Zone> zones;
};

} // namespace soundfont_shape
