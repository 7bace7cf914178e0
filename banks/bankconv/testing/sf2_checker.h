#pragma once
// A strict reader of SoundFont 2 files for the converter's tests: walks every
// chunk and checks sizes, the order of the lists and sub-chunks, terminal
// records, the monotonicity of bag and generator indices, the order of
// generators within zones, references and sample bounds.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sf2_check {

struct Zone {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> gens; // operator, amount
};

struct Preset {
    std::string name;
    std::uint16_t preset = 0, bank = 0;
    std::vector<Zone> zones;
};

struct Instrument {
    std::string name;
    std::vector<Zone> zones;
};

struct Sample {
    std::string name;
    std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, rate = 0;
    std::uint16_t type = 0;
};

struct File {
    std::vector<std::string> infoIds;
    std::vector<Preset> presets;         // without the terminal record
    std::vector<Instrument> instruments; // without the terminal record
    std::vector<Sample> samples;         // without the terminal record
    std::uint32_t samplePoints = 0;
};

// "" when bytes are a well-formed SoundFont 2 file (then *file holds it), else
// a description of the first fault.
std::string Check(const std::string& bytes, File* file);

} // namespace sf2_check
