#pragma once
// Builds SoundFont 1 bank files from a description, for the converter's tests
// and its benchmark: presets with zones and generators, instruments, samples
// with names and sample data, INFO sub-chunks. Terminal records are added as
// the format wants them; tests corrupt the bytes afterwards where they need to.

#include "platform/formats/testing/soundfont_shape.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sf1_fixture {

// Generators, zones, presets and instruments as both formats shape them.
using soundfont_shape::Gen;
using soundfont_shape::Instrument;
using soundfont_shape::Preset;
using soundfont_shape::Range;
using soundfont_shape::Zone;

struct Sample {
    std::string name;
    std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
};

struct Bank {
    // INFO sub-chunks in order (identifier, data); the ifil of version 1.00 by default.
    std::vector<std::pair<std::string, std::string>> info = {{"ifil", std::string("\1\0\0\0", 4)},
                                                             {"INAM", std::string("Fixture\0", 8)}};
    std::vector<Preset> presets;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
    std::uint32_t pmodCount = 0, imodCount = 0;
    // Sample points of the sample data (16-bit); 0 takes the largest sample end + 46.
    std::uint32_t samplePoints = 0;
};

// The whole bank file.
std::string Build(const Bank& bank);

// The ifil data of a version.
std::string Version(int major, int minor);

// Offset of the first chunk or list header whose identifier (or list type) is
// id; npos when there is none. For a list type the offset of its "LIST" is given.
std::size_t FindChunk(const std::string& bytes, const char* id);

// The bank with its lists rebuilt in the given order, each named by its type
// and taken from bytes ("" stands for an empty INFO list); the form's size follows.
std::string WithLists(const std::string& bytes, const std::vector<std::string>& order);

// The bank with its pdta sub-chunks rebuilt in the given order (those not
// named are left out), the list's and the form's sizes following.
std::string WithPresetData(const std::string& bytes, const std::vector<std::string>& order);

std::uint32_t ReadU32(const std::string& bytes, std::size_t offset);
void WriteU32(std::string& bytes, std::size_t offset, std::uint32_t value);
void WriteU16(std::string& bytes, std::size_t offset, std::uint16_t value);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// A small working bank: two presets over two instruments and two samples.
Bank SmallBank();

// A bank whose instruments layer each other in a chain: each of `links`
// instruments has a global zone of `globalGenerators` generators and `fanout`
// zones naming the next one; the last instrument plays a sample. Expanded, the
// first instrument holds fanout^links zones carrying every global zone above
// them: a few kilobytes of file that a converter must refuse without building it.
Bank LayerChainBank(int links, int fanout, int globalGenerators);

} // namespace sf1_fixture
