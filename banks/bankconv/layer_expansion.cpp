// Pass 4: SoundFont 1 layering, where an instrument zone names another
// instrument, flattened into copies of the named instrument's zones.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/zone_edit.h"

#include <limits>

namespace {

// The walk's memory of the last keynum and keyRange met, across zones and
// instruments; before any, the SoundFont 2 defaults.
struct LayerCarry {
    std::uint16_t keynum = 60;
    std::uint16_t keyRange = 0x7F00;
};

bool KeyOutside(const ZoneNode& zone, std::uint16_t keynum)
{
    if (!FirstIs(zone, GEN_KEY_RANGE)) return false;
    const unsigned lo = zone.generators[0].amount & 0xFF, hi = zone.generators[0].amount >> 8;
    return keynum < lo || keynum > hi;
}

// The zones that replace zone z, which names instrument `named`, in the order
// they will stand behind z.
ConvertStatus LayerZones(const ZoneNode& z, const InstrumentNode& named, const LayerCarry& carry,
                         std::vector<ZoneNode>& out)
{
    if (named.zones.empty()) return CONVERT_BAD_VERSION;
    std::vector<GeneratorNode> carried;
    for (const GeneratorNode& g : z.generators)
        if (g.oper != GEN_INSTRUMENT) carried.push_back(g);
    std::size_t first = 0;
    if (HasGlobalZone(named)) {
        const auto& global = named.zones.front().generators;
        carried.insert(carried.end(), global.begin(), global.end());
        first = 1;
    }
    for (std::size_t y = named.zones.size(); y-- > first;) {
        const ZoneNode& copy = named.zones[y];
        if (KeyOutside(copy, carry.keynum)) continue;
        ZoneNode zone;
        zone.generators.push_back({GEN_KEY_RANGE, carry.keyRange});
        zone.generators.push_back({GEN_KEYNUM, carry.keynum});
        for (const GeneratorNode& g : carried)
            if (g.oper != GEN_KEYNUM && g.oper != GEN_KEY_RANGE) zone.generators.push_back(g);
        const std::size_t skip = FirstIs(copy, GEN_KEY_RANGE) ? 1 : 0;
        zone.generators.insert(zone.generators.end(), copy.generators.begin() + static_cast<long>(skip),
                               copy.generators.end());
        out.push_back(std::move(zone));
    }
    return CONVERT_OK;
}

} // namespace

ConvertStatus ExpandInstrumentLayers(Sf1BankModel& bank)
{
    LayerCarry carry;
    // The output counts zones in 16 bits; an expansion past that is refused
    // before it can grow without end.
    std::size_t totalZones = 0;
    for (const InstrumentNode& instrument : bank.instruments)
        totalZones += instrument.zones.size();
    for (std::size_t i = 0; i < bank.instruments.size(); ++i) {
        auto& zones = bank.instruments[i].zones;
        for (std::size_t z = 0; z < zones.size();) {
            long layer = -1;
            for (std::size_t g = 0; g < zones[z].generators.size() && layer < 0; ++g) {
                const GeneratorNode& gen = zones[z].generators[g];
                if (gen.oper == GEN_KEYNUM) carry.keynum = gen.amount;
                if (gen.oper == GEN_KEY_RANGE) carry.keyRange = gen.amount;
                if (gen.oper == GEN_INSTRUMENT) layer = static_cast<long>(gen.amount);
            }
            if (layer < 0) {
                ++z;
                continue;
            }
            // The named instrument is another one (cycles are refused before the
            // passes run), so copying from it is safe while this list changes.
            std::vector<ZoneNode> replacement;
            const ConvertStatus status = LayerZones(
                zones[z], bank.instruments.at(static_cast<std::size_t>(layer)), carry, replacement);
            if (status != CONVERT_OK) return status;
            totalZones = totalZones - 1 + replacement.size();
            if (totalZones > std::numeric_limits<std::uint16_t>::max()) return CONVERT_BAD_CHUNK;
            zones.erase(zones.begin() + static_cast<long>(z));
            zones.insert(zones.begin() + static_cast<long>(z), std::make_move_iterator(replacement.begin()),
                         std::make_move_iterator(replacement.end()));
        }
    }
    return CONVERT_OK;
}
