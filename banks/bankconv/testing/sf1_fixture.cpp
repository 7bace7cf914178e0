/*
 * Builds SoundFont 1 bank bytes from a Bank description for tests: INFO from the given chunks, an
 * sdta of "snam" names and a generated "smpl", and a pdta of nine sub-chunks. FindChunk and
 * WholeChunk locate chunks in built bytes, so WithLists and WithPresetData can rebuild the form
 * with its lists or preset-data sub-chunks reordered, dropped or repeated. The Read and Write
 * helpers patch fields in place, and the two factory banks give ready-made inputs.
 */
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/formats/testing/riff_build.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sf1_fixture {
namespace {

using riff_build::Chunk;
using riff_build::List;
using riff_build::Put16;
using riff_build::Put32;
using riff_build::PutName;

} // namespace

// Four bytes, major then minor, each 16-bit little-endian: Version(1, 0) gives 01 00 00 00.
std::string Version(int major, int minor)
{
    std::string out;
    Put16(out, major);
    Put16(out, minor);
    return out;
}

std::string Build(const Bank& bank)
{
    std::string info;
    for (const auto& [id, data] : bank.info)
        info += Chunk(id, data);

    // With no point count given, the data ends 46 points past the last sample end: SmallBank's
    // ends 1000 and 2046 give 2092 points, 4184 bytes of "smpl". No samples and no count give
    // empty data.
    std::uint32_t points = bank.samplePoints;
    if (points == 0)
        for (const Sample& s : bank.samples)
            points = std::max(points, s.end + 46);
    std::string names, samples;
    for (const Sample& s : bank.samples)
        PutName(names, s.name);
    // Point i holds i * 37 cut to 16 bits, so point 2 is 74: a fixed, non-constant pattern whose
    // copy can be compared byte for byte.
    for (std::uint32_t i = 0; i < points; ++i)
        Put16(samples, (i * 37) & 0xFFFF);
    const std::string sdta = Chunk("snam", names) + Chunk("smpl", samples);

    const riff_build::OwnerChunks owners = riff_build::PutOwners(bank.presets, bank.instruments);
    std::string shdr;
    // Each sample header here is four 32-bit fields, 16 bytes: start, end, loop start, loop end.
    for (const Sample& s : bank.samples) {
        Put32(shdr, s.start);
        Put32(shdr, s.end);
        Put32(shdr, s.loopStart);
        Put32(shdr, s.loopEnd);
    }
    const std::string pdta =
        Chunk("phdr", owners.phdr) + Chunk("pbag", owners.pbag) + Chunk("pmod", std::string(6 * bank.pmodCount, '\0')) +
        Chunk("pgen", owners.pgen) + Chunk("inst", owners.inst) + Chunk("ibag", owners.ibag) +
        Chunk("imod", std::string(6 * bank.imodCount, '\0')) + Chunk("igen", owners.igen) + Chunk("shdr", shdr);
    // The RIFF size counts the "sfbk" form type as well as the three lists.
    const std::string body = "sfbk" + List("INFO", info) + List("sdta", sdta) + List("pdta", pdta);
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::size_t FindChunk(const std::string& bytes, const char* id)
{
    // Scanning starts at 12, past the RIFF header and form type. A LIST matches on its list type
    // and is stepped into by its 12-byte header rather than skipped, so sub-chunks inside lists
    // are found too; any other chunk is skipped whole. The result is the offset of the chunk's
    // header, or npos.
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        if (bytes.compare(pos, 4, "LIST") == 0) {
            if (bytes.compare(pos + 8, 4, id) == 0) return pos;
            pos += 12;
            continue;
        }
        if (bytes.compare(pos, 4, id) == 0) return pos;
        pos += 8 + ReadU32(bytes, pos + 4);
    }
    return std::string::npos;
}

namespace {

// The whole chunk or list whose identifier or list type is id.
std::string WholeChunk(const std::string& bytes, const char* id)
{
    const std::size_t at = FindChunk(bytes, id);
    return bytes.substr(at, 8 + ReadU32(bytes, at + 4));
}

std::string Form(const std::string& lists)
{
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(lists.size() + 4));
    return out + "sfbk" + lists;
}

} // namespace

// An empty entry puts an empty INFO list in its place; any other entry copies that whole list from
// bytes, so {"pdta", "sdta", ""} reverses the usual order.
std::string WithLists(const std::string& bytes, const std::vector<std::string>& order)
{
    std::string lists;
    for (const std::string& type : order)
        lists += type.empty() ? List("INFO", "") : WholeChunk(bytes, type.c_str());
    return Form(lists);
}

std::string WithPresetData(const std::string& bytes, const std::vector<std::string>& order)
{
    std::string body;
    for (const std::string& id : order)
        body += WholeChunk(bytes, id.c_str());
    // Everything from the form type's end up to the pdta list is kept as it is, the pdta list is
    // rebuilt from the named sub-chunks in the given order, and anything after the old pdta list
    // is dropped.
    return Form(bytes.substr(12, FindChunk(bytes, "pdta") - 12) + List("pdta", body));
}

std::uint32_t ReadU32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    // Bytes are combined from offset + 3 down to offset, reading little-endian; at() throws when
    // the field runs past the end.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
    return v;
}

void WriteU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    // Overwrites four existing bytes, low byte first, without growing the string.
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
}

void WriteU16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<char>(value);
    bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, replacing any
    // earlier file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bank SmallBank()
{
    Bank bank;
    // Saw starts 46 points after Sine's end, the same gap Build leaves after the last sample.
    bank.samples = {{"Sine", 0, 1000, 100, 980}, {"Saw", 1046, 2046, 1100, 2040}};
    bank.instruments = {
        {"Sine Inst", {{{{43, Range(0, 63)}, {17, 40}, {53, 0}}}, {{{43, Range(64, 127)}, {53, 1}}}}},
        {"Saw Inst", {{{{48, 100}, {53, 1}}}}}};
    bank.presets = {{"Piano", 0, 0, {{{{41, 0}}}}}, {"Lead", 1, 0, {{{{43, Range(0, 127)}, {41, 1}}}}}};
    return bank;
}

Bank LayerChainBank(int links, int fanout, int globalGenerators)
{
    Bank bank;
    bank.samples = {{"Wave", 0, 1000, 100, 980}};
    // Link i's global zone alternates operators 48 and 17 (g = 0 gives 48, g = 1 gives 17), and
    // each of its fanout zones holds operator 41 with amount i + 1, the next instrument's index,
    // so the last link names Sound, added after the loop at index links.
    for (int i = 0; i < links; ++i) {
        Instrument instrument{"Link " + std::to_string(i), {}};
        Zone global;
        for (int g = 0; g < globalGenerators; ++g)
            global.gens.push_back(
                {static_cast<std::uint16_t>(g % 2 ? 17 : 48), static_cast<std::uint16_t>(g)});
        instrument.zones.push_back(global);
        for (int f = 0; f < fanout; ++f)
            instrument.zones.push_back({{{41, static_cast<std::uint16_t>(i + 1)}}});
        bank.instruments.push_back(instrument);
    }
    bank.instruments.push_back({"Sound", {{{{53, 0}}}}});
    bank.presets = {{"Chain", 0, 0, {{{{41, 0}}}}}};
    return bank;
}

} // namespace sf1_fixture
