#pragma once
// Little-endian fields, 20-byte names, chunks and LIST forms: what the test
// fixtures use to write SoundFont banks byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace riff_build {

inline void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A name field: cut to 20 bytes, padded with zeros.
inline void PutName(std::string& out, const std::string& name)
{
    std::string field = name.substr(0, 20);
    field.resize(20, '\0');
    out += field;
}

inline std::string Chunk(const std::string& id, const std::string& data)
{
    std::string out = id;
    Put32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

inline std::string List(const std::string& type, const std::string& body)
{
    std::string out = "LIST";
    Put32(out, static_cast<std::uint32_t>(body.size() + 4));
    return out + type + body;
}

// The bag and generator chunks' data of one owner kind (presets or
// instruments: each has `zones`, each zone `gens` of oper and amount), the
// terminal bag and generator included, and each owner's first bag index
// followed by the terminal owner's.
template <class Owner>
void PutZones(const std::vector<Owner>& owners, std::string& bags, std::string& gens,
              std::vector<std::uint16_t>& bagIndex)
{
    std::uint32_t zone = 0, gen = 0;
    for (const Owner& owner : owners) {
        bagIndex.push_back(static_cast<std::uint16_t>(zone));
        for (const auto& z : owner.zones) {
            Put16(bags, gen);
            Put16(bags, 0);
            for (const auto& g : z.gens) {
                Put16(gens, g.oper);
                Put16(gens, g.amount);
                ++gen;
            }
            ++zone;
        }
    }
    bagIndex.push_back(static_cast<std::uint16_t>(zone));
    Put16(bags, gen);
    Put16(bags, 0);
    Put32(gens, 0);
}

// The preset and instrument records of both formats (headers, bags and
// generators; the terminal "EOP" and "EOI" records included): presets with
// `name`, `preset`, `bank` and `zones`, instruments with `name` and `zones`.
struct OwnerChunks {
    std::string phdr, pbag, pgen, inst, ibag, igen;
};

template <class Preset, class Instrument>
OwnerChunks PutOwners(const std::vector<Preset>& presets, const std::vector<Instrument>& instruments)
{
    OwnerChunks out;
    std::vector<std::uint16_t> presetBags, instrumentBags;
    PutZones(presets, out.pbag, out.pgen, presetBags);
    PutZones(instruments, out.ibag, out.igen, instrumentBags);
    for (std::size_t i = 0; i <= presets.size(); ++i) {
        const bool terminal = i == presets.size();
        PutName(out.phdr, terminal ? "EOP" : presets[i].name);
        Put16(out.phdr, terminal ? 0 : presets[i].preset);
        Put16(out.phdr, terminal ? 0 : presets[i].bank);
        Put16(out.phdr, presetBags[i]);
        out.phdr += std::string(12, '\0'); // library, genre, morphology
    }
    for (std::size_t i = 0; i <= instruments.size(); ++i) {
        PutName(out.inst, i == instruments.size() ? "EOI" : instruments[i].name);
        Put16(out.inst, instrumentBags[i]);
    }
    return out;
}

} // namespace riff_build
