#pragma once
// Writes the SoundFont 2 file that a conversion must give, from a description
// written by hand after the conversion rules: presets and instruments as the
// SoundFont 1 fixture describes them (terminal records added), sample headers
// as written, and the same sample data as the SoundFont 1 fixture.

#include "banks/bankconv/testing/sf1_fixture.h"

namespace sf2_fixture {

struct Sample {
    std::string name;
    std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
    std::uint16_t type = 1;
};

struct Bank {
    // The INFO of a converted fixture: ifil 2.00, the fixture's INAM, our ISFT.
    std::vector<std::pair<std::string, std::string>> info = {{"ifil", sf1_fixture::Version(2, 0)},
                                                             {"INAM", std::string("Fixture\0", 8)},
                                                             {"ISFT", std::string("Bankconv 1.13:\0\0", 16)}};
    std::vector<sf1_fixture::Preset> presets;
    std::vector<sf1_fixture::Instrument> instruments;
    std::vector<Sample> samples;
    std::uint32_t samplePoints = 0; // 0: the largest sample end + 46
};

std::string Build(const Bank& bank);

} // namespace sf2_fixture
