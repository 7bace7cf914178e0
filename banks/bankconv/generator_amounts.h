#pragma once
// SoundFont 1 generator amounts in SoundFont 2 units: the pitch record, the
// per-generator amount conversion, sample modes and the SoundFont 2 defaults.
// Generators go by their SoundFont 2 numbers; 55 is SoundFont 1's sample
// pitch in cents (6000 = key 60), which never reaches the output.

#include "banks/bankconv/sf1_bank_model.h"

#include <cstdint>

enum GeneratorOperator : std::uint16_t {
    GEN_END_ADDRS_OFFSET = 1,
    GEN_ENDLOOP_ADDRS_OFFSET = 3,
    GEN_INSTRUMENT = 41,
    GEN_KEY_RANGE = 43,
    GEN_VEL_RANGE = 44,
    GEN_KEYNUM = 46,
    GEN_COARSE_TUNE = 51,
    GEN_FINE_TUNE = 52,
    GEN_SAMPLE_ID = 53,
    GEN_SAMPLE_MODES = 54,
    GEN_SF1_PITCH = 55,
    GEN_SCALE_TUNING = 56,
    GEN_OVERRIDING_ROOT_KEY = 58,
    GEN_LAST_KNOWN = 58,
};

// One zone's tuning while it is converted.
struct PitchRecord {
    std::int16_t coarse = 0, fine = 0, scale = 0, pitch = 0, root = 60;
};

// The raw hold and decay amounts of an instrument's global zone, by which the
// keynum-to-hold and keynum-to-decay amounts are divided.
struct KeynumDivisors {
    std::uint16_t modHold = 250, modDecay = 4000, volHold = 250, volDecay = 4000;
};

// Turns the record's SoundFont 1 tuning into SoundFont 2 coarse, fine, scale
// and root key; root ends within 0..127, what lies beyond goes to coarse.
void ConvertPitch(PitchRecord& pitch);

// The SoundFont 2 amount of a SoundFont 1 generator (low 16 bits).
std::uint16_t ConvertGeneratorAmount(std::uint16_t oper, std::uint16_t amount,
                                     const KeynumDivisors& divisors);

// True when the operator has a SoundFont 2 default that the amount equals.
bool IsDefaultAmount(std::uint16_t oper, std::uint16_t amount);

// The sample mode of a looping zone: 3 (loop, then play the tail) when the
// sample named behind generator `from` has 20 or more points between its loop
// end and its end (with the zone's end offsets), else 1; 1 without a sample.
std::uint16_t ConvertSampleModes(const ZoneNode& zone, std::size_t from, std::int16_t endloopOffset,
                                 std::int16_t endOffset, const std::vector<Sf1SampleHeader>& samples);
