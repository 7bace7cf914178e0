#pragma once
// The converter's in-memory bank: what the SoundFont 1 reader builds, the
// conversion passes reshape in place and the SoundFont 2 writer writes out.
// Lists keep file order; the last preset and the last instrument are the
// terminal records of their sub-chunks. Instruments are referenced by their
// 0-based position in the instrument list, samples by their position in the
// sample header table.

#include <array>
#include <cstdint>
#include <vector>

// A 20-byte name field: the record's text up to its first zero byte,
// zero-filled; all 20 bytes are text when the record holds no zero.
using BankName = std::array<char, 20>;

struct GeneratorNode {
    std::uint16_t oper = 0;   // the generator number
    std::uint16_t amount = 0; // read as signed, unsigned or two range bytes as the generator needs
};

struct ZoneNode {
    std::uint16_t generatorIndex = 0; // as read from the bag record
    std::vector<GeneratorNode> generators;
};

struct PresetNode {
    BankName name{};
    std::uint16_t preset = 0;
    std::uint16_t bank = 0; // 128 is the percussion bank
    std::uint16_t bagIndex = 0;
    std::uint32_t library = 0, genre = 0, morphology = 0;
    std::vector<ZoneNode> zones;
};

struct InstrumentNode {
    BankName name{};
    std::uint16_t bagIndex = 0;
    std::vector<ZoneNode> zones;
};

// 16 bytes in the file, in sample points from the start of the sample data.
struct Sf1SampleHeader {
    std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
};

struct Sf1BankModel {
    std::vector<PresetNode> presets;
    std::vector<InstrumentNode> instruments;
    std::vector<Sf1SampleHeader> samples;
    // Record counts of the sub-chunks, as read.
    std::uint32_t pbagCount = 0, pgenCount = 0, ibagCount = 0, igenCount = 0;
    std::uint32_t pmodCount = 0, imodCount = 0;
};

// The instrument at position index, or null past the end.
const InstrumentNode* InstrumentAt(std::uint32_t index, const std::vector<InstrumentNode>& instruments);
InstrumentNode* InstrumentAt(std::uint32_t index, std::vector<InstrumentNode>& instruments);

// True for a preset of the percussion bank (128).
bool IsDrumPreset(const PresetNode& preset);

// Releases every preset, instrument, zone, generator and sample header.
void FreeBankModel(Sf1BankModel& bank);
