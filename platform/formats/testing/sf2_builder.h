#pragma once
// Builds whole SoundFont 2 bank files from a description: presets and
// instruments with their zones and generators, samples with their points,
// INFO sub-chunks. The terminal preset, instrument and sample records and the
// 46 zero points after each sample are added as the format wants them.
// Used by the factory bank generator, by the tests of the bank manager and
// of the card's synthesizer, and by their benchmark.

#include "platform/formats/testing/soundfont_shape.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sf2_builder {

// Generator operators the banks here use (SoundFont 2.01, section 8.1.2).
enum GenOper : std::uint16_t {
    kGenPan = 17,
    kGenAttackVolEnv = 34,
    kGenHoldVolEnv = 35,
    kGenDecayVolEnv = 36,
    kGenSustainVolEnv = 37,
    kGenReleaseVolEnv = 38,
    kGenInstrument = 41,
    kGenKeyRange = 43,
    kGenVelRange = 44,
    kGenInitialAttenuation = 48,
    kGenCoarseTune = 51,
    kGenFineTune = 52,
    kGenSampleId = 53,
    kGenSampleModes = 54,
    kGenScaleTuning = 56,
    kGenExclusiveClass = 57,
    kGenOverridingRootKey = 58,
};

// Generators, zones, presets and instruments as both formats shape them.
using soundfont_shape::Gen;
using soundfont_shape::Instrument;
using soundfont_shape::Preset;
using soundfont_shape::Range;
using soundfont_shape::Zone;

// A signed amount (timecents, cents, tenths of a percent).
inline std::uint16_t Signed(int value)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

struct Sample {
    std::string name;
    std::vector<std::int16_t> points;
    // Loop start and end, counted from the sample's first point.
    std::uint32_t loopStart = 0, loopEnd = 0;
    std::uint32_t rate = 44100;
    std::uint8_t originalPitch = 60;
    std::int8_t pitchCorrection = 0;
    std::uint16_t type = 1; // mono; 0x8000 marks a ROM sample
};

struct Bank {
    // INFO sub-chunks in order (identifier, data); ifil must come first.
    std::vector<std::pair<std::string, std::string>> info;
    std::vector<Preset> presets;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
};

// The INFO sub-chunks a bank needs: version 2.01, the sound engine, its name.
std::vector<std::pair<std::string, std::string>> StandardInfo(const std::string& name);

// A text of an INFO sub-chunk: zero-terminated, padded to an even length.
std::string InfoText(const std::string& text);

// The data of a version sub-chunk (ifil, iver).
std::string VersionData(int major, int minor);

// The whole bank file. The sample data holds every sample's points followed
// by 46 zero points; the sample headers point into it.
std::string Build(const Bank& bank);

} // namespace sf2_builder
