/*
 * Builds a whole bank in memory: INFO sub-chunks as given, one smpl chunk holding every sample's
 * points each followed by guard zeros, and a pdta list made from the preset, instrument and sample
 * descriptions. Chunks get no pad byte, so even sizes are left to the data, as InfoText provides.
 */
#include "platform/formats/testing/sf2_builder.h"

#include "platform/formats/testing/riff_build.h"

namespace sf2_builder {
namespace {

using riff_build::Chunk;
using riff_build::List;
using riff_build::Put16;
using riff_build::Put32;
using riff_build::PutName;

// A sample of 100 points takes 146 points of the smpl chunk.
constexpr std::uint32_t kGuardPoints = 46;

// Each sample header is 46 bytes: the name; start, end and loop points as absolute point indices;
// rate, pitch and correction; a zero link; and the type. The terminal EOS record is a name plus 26
// zero bytes.
std::string PresetData(const Bank& bank, const std::vector<std::uint32_t>& sampleStarts)
{
    const riff_build::OwnerChunks owners = riff_build::PutOwners(bank.presets, bank.instruments);
    std::string shdr;
    for (std::size_t i = 0; i < bank.samples.size(); ++i) {
        const Sample& s = bank.samples[i];
        const std::uint32_t start = sampleStarts[i];
        PutName(shdr, s.name);
        Put32(shdr, start);
        Put32(shdr, start + static_cast<std::uint32_t>(s.points.size()));
        Put32(shdr, start + s.loopStart);
        Put32(shdr, start + s.loopEnd);
        Put32(shdr, s.rate);
        shdr += static_cast<char>(s.originalPitch);
        shdr += static_cast<char>(s.pitchCorrection);
        Put16(shdr, 0);
        Put16(shdr, s.type);
    }
    PutName(shdr, "EOS");
    shdr += std::string(26, '\0');

    // pmod and imod hold only their terminal record, which the zero modulator index of every bag
    // names.
    const std::string mod(10, '\0'); // the terminal modulator of each kind
    return Chunk("phdr", owners.phdr) + Chunk("pbag", owners.pbag) + Chunk("pmod", mod) + Chunk("pgen", owners.pgen) +
           Chunk("inst", owners.inst) + Chunk("ibag", owners.ibag) + Chunk("imod", mod) + Chunk("igen", owners.igen) +
           Chunk("shdr", shdr);
}

} // namespace

// "ab" becomes "ab" plus a zero and a pad byte, 4 bytes; "abc" becomes 4 bytes with no pad.
std::string InfoText(const std::string& text)
{
    std::string data = text;
    data += '\0';
    if (data.size() % 2 != 0) data += '\0';
    return data;
}

// Two little-endian words, 4 bytes in all, which is the size the structure reader requires of
// ifil.
std::string VersionData(int major, int minor)
{
    std::string data;
    Put16(data, static_cast<std::uint32_t>(major));
    Put16(data, static_cast<std::uint32_t>(minor));
    return data;
}

// ifil comes first, as Bank requires.
std::vector<std::pair<std::string, std::string>> StandardInfo(const std::string& name)
{
    return {{"ifil", VersionData(2, 1)}, {"isng", InfoText("EMU8000")}, {"INAM", InfoText(name)}};
}

std::string Build(const Bank& bank)
{
    std::string info;
    for (const auto& [id, data] : bank.info)
        info += Chunk(id, data);

    std::size_t points = 0;
    for (const Sample& s : bank.samples)
        points += s.points.size() + kGuardPoints;
    std::string smpl;
    smpl.reserve(points * 2);
    std::vector<std::uint32_t> starts;
    for (const Sample& s : bank.samples) {
        // Starts count points, not bytes: a first sample of 100 points puts the next one at 146.
        starts.push_back(static_cast<std::uint32_t>(smpl.size() / 2));
        for (std::int16_t point : s.points)
            Put16(smpl, static_cast<std::uint16_t>(point));
        smpl.append(2 * kGuardPoints, '\0');
    }

    std::string body = "sfbk";
    body += List("INFO", info);
    body += List("sdta", Chunk("smpl", smpl));
    // Frees the sample bytes before the preset data is built, so only body holds them.
    smpl = std::string(); // the sample data can be large: one copy at a time
    body += List("pdta", PresetData(bank, starts));
    std::string out = "RIFF";
    // The RIFF size counts "sfbk" and every list.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

} // namespace sf2_builder
