/*
 * Checks a SoundFont 2 byte string from the outside in and returns the first structural fault as
 * text, or "" together with the parsed content. Check tests the RIFF header, splits the form into
 * exactly three lists with Walk, checks INFO and sdta, then checks the nine pdta sub-chunks by
 * identifier, order and record size. ReadZones turns each owner kind's bag and generator records
 * into zones. CheckZone then enforces generator order and references in each zone, and the sample
 * headers are bounds-checked last.
 */
#include "banks/bankconv/testing/sf2_checker.h"

#include "banks/bankconv/sf2_generators.h"

#include <cstring>

namespace sf2_check {
namespace {

// Little-endian, built from the highest byte down: the bytes 10 27 00 00 give 0x2710 = 10000.
std::uint32_t U32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t U16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// A 20-byte name field cut at its first NUL; a field without a NUL keeps all 20 characters.
std::string Name(const std::string& b, std::size_t at)
{
    const std::string field = b.substr(at, 20);
    return field.substr(0, field.find('\0'));
}

struct Span {
    // pos is just past the chunk's 8-byte header; size is the size that header declares.
    std::size_t pos = 0, size = 0; // data position and size
};

// Sub-chunks filling [begin, end) exactly; false when they do not.
bool Walk(const std::string& b, std::size_t begin, std::size_t end,
          std::vector<std::pair<std::string, Span>>& out)
{
    // Each step needs a full 8-byte header and a declared size that fits what remains. With 20
    // bytes left, size 12 puts the next header exactly at end, while size 13 fails; testing for 8
    // bytes first keeps end - pos - 8 from wrapping.
    for (std::size_t pos = begin; pos < end;) {
        if (end - pos < 8) return false;
        const std::uint32_t size = U32(b, pos + 4);
        if (size > end - pos - 8) return false;
        out.push_back({b.substr(pos, 4), Span{pos + 8, size}});
        // No pad byte is skipped after an odd size, so odd sizes would shift every later header;
        // Check rejects odd INFO sub-chunks separately.
        pos += 8 + size;
    }
    return true;
}

// Bags and generators of one owner kind: bag indices of the owners from
// `bagIndex`, terminal included. Checks monotonicity and the terminal records.
std::string ReadZones(const std::string& b, const std::vector<std::uint16_t>& bagIndex, Span bag, Span mod,
                      Span gen, std::vector<std::vector<Zone>>& zones)
{
    const std::size_t bags = bag.size / 4, gens = gen.size / 4;
    // The modulator list must be exactly one all-zero 10-byte record, the terminal one.
    if (mod.size != 10 || b.compare(mod.pos, 10, std::string(10, '\0')) != 0)
        return "mod is not one terminal record";
    // bagIndex includes the terminal owner, whose index must name the terminal bag: owners
    // starting at 0, 2 and 3 with terminal 3 need exactly four bag records.
    if (bagIndex.front() != 0 || bagIndex.back() + 1u != bags) return "bag indices do not cover the bags";
    // The last generator's operator and amount, read together as one 32-bit value, must both be
    // zero.
    if (gens == 0 || U32(b, gen.pos + 4 * (gens - 1)) != 0) return "no terminal generator";
    std::vector<std::uint16_t> genIndex;
    for (std::size_t i = 0; i < bags; ++i) {
        genIndex.push_back(U16(b, bag.pos + 4 * i));
        // A modulator index other than 0 would point past the single terminal modulator.
        if (U16(b, bag.pos + 4 * i + 2) != 0) return "modulator index not 0";
        if (i > 0 && genIndex[i] < genIndex[i - 1]) return "generator indices decrease";
    }
    // The same rule as for bags: the terminal bag's generator index names the terminal generator.
    if (genIndex.front() != 0 || genIndex.back() + 1u != gens)
        return "generator indices do not cover the generators";
    // Owners exclude the terminal header. Zone z spans generators genIndex[z] up to genIndex[z +
    // 1], which exists because z stays below the terminal bag.
    for (std::size_t o = 0; o + 1 < bagIndex.size(); ++o) {
        // Tested before the zones are read, so a decreasing pair never forms an inverted range.
        if (bagIndex[o + 1] < bagIndex[o]) return "bag indices decrease";
        std::vector<Zone> owned;
        for (std::size_t z = bagIndex[o]; z < bagIndex[o + 1]; ++z) {
            Zone zone;
            for (std::size_t g = genIndex[z]; g < genIndex[z + 1]; ++g)
                zone.gens.push_back({U16(b, gen.pos + 4 * g), U16(b, gen.pos + 4 * g + 2)});
            owned.push_back(zone);
        }
        zones.push_back(owned);
    }
    return "";
}

// Generator order and references within one zone.
std::string CheckZone(const Zone& zone, bool preset, std::size_t targets)
{
    // In SoundFont 2, instrument (41) ends a preset zone and sampleID (53) ends an instrument
    // zone; the other kind's terminator may not appear at all.
    const std::uint16_t last = preset ? 41 : 53, other = preset ? 53 : 41;
    for (std::size_t i = 0; i < zone.gens.size(); ++i) {
        const auto [oper, amount] = zone.gens[i];
        if (!IsSoundFont2Generator(oper))
            return "generator " + std::to_string(oper) + " is not a SoundFont 2 generator";
        if (oper == other) return "generator " + std::to_string(oper) + " out of place";
        // keyRange must come first, and both its low byte (lowest key) and high byte (highest key)
        // must be at most 127.
        if (oper == 43 && (i != 0 || (amount & 0xFF) > 127 || (amount >> 8) > 127))
            return "keyRange out of place";
        if (oper == 44 && !(i == 0 || (i == 1 && zone.gens[0].first == 43))) return "velRange out of place";
        // The terminator must be the zone's last generator and index a real target, below the
        // count without the terminal record. A zone without one, a global zone, passes.
        if (oper == last && (i + 1 != zone.gens.size() || amount >= targets)) return "bad last generator";
    }
    return "";
}

} // namespace

// Parsing fills a local File, so *file is written only when every check has passed; file may be
// null.
std::string Check(const std::string& b, File* file)
{
    File f;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "sfbk") != 0)
        return "not an sfbk form";
    // The RIFF size counts everything after the form's own 8-byte header.
    if (U32(b, 4) != b.size() - 8) return "RIFF size is not the file length - 8";
    std::vector<std::pair<std::string, Span>> lists;
    if (!Walk(b, 12, b.size(), lists) || lists.size() != 3) return "lists do not fill the form";
    const char* types[] = {"INFO", "sdta", "pdta"};
    for (int i = 0; i < 3; ++i)
        if (lists[i].first != "LIST" || lists[i].second.size < 4 ||
            b.compare(lists[i].second.pos, 4, types[i]) != 0)
            return std::string("expected list ") + types[i];
    std::vector<std::pair<std::string, Span>> info, sdta, pdta;
    // A list's data starts with its 4-byte type; its sub-chunks run from there to the list's end.
    const auto body = [](Span s) { return std::pair{s.pos + 4, s.pos + s.size}; };
    if (!Walk(b, body(lists[0].second).first, body(lists[0].second).second, info))
        return "INFO does not add up";
    if (!Walk(b, body(lists[1].second).first, body(lists[1].second).second, sdta))
        return "sdta does not add up";
    if (!Walk(b, body(lists[2].second).first, body(lists[2].second).second, pdta))
        return "pdta does not add up";
    int isft = 0;
    for (const auto& [id, span] : info) {
        f.infoIds.push_back(id);
        isft += id == "ISFT";
        if (span.size % 2 != 0) return "odd INFO sub-chunk " + id;
    }
    // ifil must come first, be 4 bytes long and have major version 2; the minor version is not
    // checked.
    if (info.empty() || info[0].first != "ifil" || info[0].second.size != 4 ||
        U16(b, info[0].second.pos) != 2)
        return "ifil 2.x is not first";
    if (isft != 1) return "not exactly one ISFT";
    if (sdta.size() != 1 || sdta[0].first != "smpl") return "sdta holds more than smpl";
    // smpl holds 16-bit points, so the point count is half the byte size.
    f.samplePoints = static_cast<std::uint32_t>(sdta[0].second.size / 2);

    const char* ids[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
    // The record sizes in SoundFont 2 order. Each size must be a non-zero multiple, so at least
    // the terminal record is present.
    const std::size_t records[] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
    if (pdta.size() != 9) return "pdta does not hold nine sub-chunks";
    for (int i = 0; i < 9; ++i)
        if (pdta[i].first != ids[i] || pdta[i].second.size % records[i] != 0 || pdta[i].second.size == 0)
            return std::string("bad sub-chunk ") + ids[i];
    const Span phdr = pdta[0].second, inst = pdta[4].second, shdr = pdta[8].second;
    std::vector<std::uint16_t> presetBags, instBags;
    // The bag index sits at byte 24 of each 38-byte phdr record, behind the 20-byte name, preset
    // and bank. The terminal record is included.
    for (std::size_t i = 0; i < phdr.size / 38; ++i)
        presetBags.push_back(U16(b, phdr.pos + 38 * i + 24));
    for (std::size_t i = 0; i < inst.size / 22; ++i)
        instBags.push_back(U16(b, inst.pos + 22 * i + 20));
    std::vector<std::vector<Zone>> presetZones, instZones;
    std::string fault = ReadZones(b, presetBags, pdta[1].second, pdta[2].second, pdta[3].second, presetZones);
    if (fault.empty())
        fault = ReadZones(b, instBags, pdta[5].second, pdta[6].second, pdta[7].second, instZones);
    if (!fault.empty()) return fault;
    // Counts without the terminal records; they bound the amounts CheckZone accepts for instrument
    // and sampleID.
    const std::size_t instruments = instBags.size() - 1, samples = shdr.size / 46 - 1;
    for (std::size_t i = 0; i < presetZones.size(); ++i) {
        Preset p{Name(b, phdr.pos + 38 * i), U16(b, phdr.pos + 38 * i + 20), U16(b, phdr.pos + 38 * i + 22),
                 presetZones[i]};
        for (const Zone& z : p.zones)
            if (std::string e = CheckZone(z, true, instruments); !e.empty()) return p.name + ": " + e;
        f.presets.push_back(p);
    }
    for (std::size_t i = 0; i < instZones.size(); ++i) {
        Instrument in{Name(b, inst.pos + 22 * i), instZones[i]};
        for (const Zone& z : in.zones)
            if (std::string e = CheckZone(z, false, samples); !e.empty()) return in.name + ": " + e;
        f.instruments.push_back(in);
    }
    // The terminal header follows the real ones: it is named "EOS" and its other 26 bytes are
    // zero.
    const std::size_t eos = shdr.pos + 46 * samples;
    if (Name(b, eos) != "EOS" || b.compare(eos + 20, 26, std::string(26, '\0')) != 0) return "no EOS record";
    for (std::size_t i = 0; i < samples; ++i) {
        const std::size_t at = shdr.pos + 46 * i;
        Sample s{Name(b, at),     U32(b, at + 20), U32(b, at + 24), U32(b, at + 28),
                 U32(b, at + 32), U32(b, at + 36), U16(b, at + 44)};
        // Only type 1 samples are checked against smpl. The loop end may reach 16 points past the
        // end: for end 1000, a loop end of 1016 passes and 1017 fails.
        if (s.type == 1 && (s.start > s.end || s.end > f.samplePoints || s.loopStart < s.start ||
                            s.loopEnd > s.end + 16 || s.loopStart > s.loopEnd))
            return "sample " + s.name + " out of bounds";
        if (s.type != 1 && s.type != 0x8001) return "bad sample type";
        f.samples.push_back(s);
    }
    if (file) *file = f;
    return "";
}

} // namespace sf2_check
