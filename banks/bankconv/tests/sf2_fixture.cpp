/*
 * Builds, byte by byte, the SoundFont 2 file that the tests expect a conversion to write. Build
 * writes INFO from the description, then a 16-bit sample pattern, then pdta. In pdta,
 * phdr/pbag/pgen and inst/ibag/igen come from Owners and each ends in a terminal record, followed
 * by shdr with an EOS record. The RIFF size is written last, over the finished body.
 */
#include "banks/bankconv/tests/sf2_fixture.h"
#include "platform/formats/testing/riff_build.h"

#include <algorithm>

namespace sf2_fixture {
namespace {

using riff_build::Chunk;
using riff_build::List;
using riff_build::Put16;
using riff_build::Put32;
using riff_build::PutName;

// Header records, bags and generators of one owner kind, with the terminal
// owner holding one zone with one zero generator.
template <class Owner>
void Owners(const std::vector<Owner>& owners, const char* terminal, std::string& headers, std::string& bags,
            std::string& gens, bool presets)
{
    // Running counts: each header takes the index of its owner's first bag, and each bag the index
    // of its first generator.
    std::uint32_t zone = 0, gen = 0;
    const auto header = [&](const std::string& name, std::uint16_t preset, std::uint16_t bank) {
        PutName(headers, name);
        if (presets) {
            Put16(headers, preset);
            Put16(headers, bank);
        }
        Put16(headers, zone);
        // Preset records carry the preset, the bank and 12 zero bytes, which instrument records
        // lack.
        if (presets) headers += std::string(12, '\0');
    };
    for (const Owner& owner : owners) {
        // Only preset descriptions have a preset member; instruments pass zeros, which the header
        // ignores.
        if constexpr (requires { owner.preset; })
            header(owner.name, owner.preset, owner.bank);
        else
            header(owner.name, 0, 0);
        for (const sf1_fixture::Zone& z : owner.zones) {
            Put16(bags, gen);
            Put16(bags, 0);
            for (const sf1_fixture::Gen& g : z.gens) {
                Put16(gens, g.oper);
                Put16(gens, g.amount);
                ++gen;
            }
            ++zone;
        }
    }
    // The terminal owner gets one bag at the total generator count and one all-zero generator.
    header(terminal, 0, 0);
    Put16(bags, gen);
    Put16(bags, 0);
    Put32(gens, 0);
}

} // namespace

std::string Build(const Bank& bank)
{
    std::string info;
    for (const auto& [id, data] : bank.info)
        info += Chunk(id, data);
    std::uint32_t points = bank.samplePoints;
    // With no count given, the largest sample end plus 46 is used: ends of 100 and 200 give 246
    // points.
    if (points == 0)
        for (const Sample& s : bank.samples)
            points = std::max(points, s.end + 46);
    std::string samples;
    for (std::uint32_t i = 0; i < points; ++i)
        Put16(samples, (i * 37) & 0xFFFF);

    std::string phdr, pbag, pgen, inst, ibag, igen, shdr;
    Owners(bank.presets, "EOP", phdr, pbag, pgen, true);
    Owners(bank.instruments, "EOI", inst, ibag, igen, false);
    for (const Sample& s : bank.samples) {
        PutName(shdr, s.name);
        Put32(shdr, s.start);
        Put32(shdr, s.end);
        Put32(shdr, s.loopStart);
        Put32(shdr, s.loopEnd);
        Put32(shdr, 44100);
        shdr += static_cast<char>(60);
        shdr += '\0';
        Put16(shdr, 0);
        Put16(shdr, s.type);
    }
    PutName(shdr, "EOS");
    shdr += std::string(26, '\0');
    const std::string mod(10, '\0');
    const std::string pdta = Chunk("phdr", phdr) + Chunk("pbag", pbag) + Chunk("pmod", mod) +
                             Chunk("pgen", pgen) + Chunk("inst", inst) + Chunk("ibag", ibag) +
                             Chunk("imod", mod) + Chunk("igen", igen) + Chunk("shdr", shdr);
    const std::string body =
        "sfbk" + List("INFO", info) + List("sdta", Chunk("smpl", samples)) + List("pdta", pdta);
    std::string out = "RIFF";
    // The RIFF size counts everything after itself, "sfbk" included.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

} // namespace sf2_fixture
