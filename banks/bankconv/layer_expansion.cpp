// Pass 4: SoundFont 1 layering, where an instrument zone names another
// instrument, flattened into copies of the named instrument's zones.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/format_limits.h"
#include "banks/bankconv/zone_edit.h"

#include <iterator>

namespace {

// Zones and generators the expansion may build in all, the zones it later
// expands again included: a chain of instruments layering each other builds
// and replaces copies at every link, and would otherwise take time in the
// square of its length while the result stays within the file's limits.
constexpr std::size_t kBuildBudget = 16 * kMaxIndexed;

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

// The zones that replace a zone z naming instrument `named`: one per zone of
// the named instrument (its global zone aside) that the carried keynum does
// not skip, each holding keyRange and keynum as carried, the generators
// carried from z and the global zone, and the copied zone's own.
class Layer {
  public:
    Layer(const ZoneNode& z, const InstrumentNode& named, const LayerCarry& carry)
        : named_(named), carry_(carry)
    {
        for (const GeneratorNode& g : z.generators)
            if (g.oper != GEN_INSTRUMENT) carried_.push_back(g);
        if (HasGlobalZone(named)) {
            const auto& global = named.zones.front().generators;
            carried_.insert(carried_.end(), global.begin(), global.end());
            first_ = 1;
        }
        std::erase_if(carried_,
                      [](const GeneratorNode& g) { return g.oper == GEN_KEYNUM || g.oper == GEN_KEY_RANGE; });
    }

    // What the replacement holds, counted before any of it is built.
    ZoneTotals Size() const
    {
        ZoneTotals size;
        for (std::size_t y = first_; y < named_.zones.size(); ++y) {
            const ZoneNode& copy = named_.zones[y];
            if (KeyOutside(copy, carry_.keynum)) continue;
            ++size.zones;
            size.generators += 2 + carried_.size() + copy.generators.size() - Skip(copy);
        }
        return size;
    }

    // Pushes the replacement onto the walk's stack, whose top it takes next:
    // the walk meets the copies in the reverse order of the named
    // instrument's zones, as they would stand behind the replaced zone.
    void PushOnto(std::vector<ZoneNode>& stack) const
    {
        for (std::size_t y = first_; y < named_.zones.size(); ++y) {
            const ZoneNode& copy = named_.zones[y];
            if (KeyOutside(copy, carry_.keynum)) continue;
            ZoneNode zone;
            zone.generators.reserve(2 + carried_.size() + copy.generators.size());
            zone.generators.push_back({GEN_KEY_RANGE, carry_.keyRange});
            zone.generators.push_back({GEN_KEYNUM, carry_.keynum});
            zone.generators.insert(zone.generators.end(), carried_.begin(), carried_.end());
            zone.generators.insert(zone.generators.end(), copy.generators.begin() + Skip(copy),
                                   copy.generators.end());
            stack.push_back(std::move(zone));
        }
    }

  private:
    static long Skip(const ZoneNode& copy) { return FirstIs(copy, GEN_KEY_RANGE) ? 1 : 0; }

    const InstrumentNode& named_;
    LayerCarry carry_;
    std::vector<GeneratorNode> carried_;
    std::size_t first_ = 0;
};

} // namespace

ConvertStatus ExpandInstrumentLayers(Sf1BankModel& bank)
{
    ZoneTotals totals = CountZones(bank.instruments);
    if (!totals.Fits()) return CONVERT_BAD_CHUNK;
    std::size_t built = 0;
    LayerCarry carry;
    for (std::size_t i = 0; i < bank.instruments.size(); ++i) {
        // The walk takes zones from the top of `pending`; a layering zone is
        // replaced there by its copies, so that references inside the copies
        // are expanded in turn. Finished zones go to `done` in walk order.
        std::vector<ZoneNode> pending(std::make_move_iterator(bank.instruments[i].zones.rbegin()),
                                      std::make_move_iterator(bank.instruments[i].zones.rend()));
        std::vector<ZoneNode> done;
        while (!pending.empty()) {
            ZoneNode zone = std::move(pending.back());
            pending.pop_back();
            long layer = -1;
            for (std::size_t g = 0; g < zone.generators.size() && layer < 0; ++g) {
                const GeneratorNode& gen = zone.generators[g];
                if (gen.oper == GEN_KEYNUM) carry.keynum = gen.amount;
                if (gen.oper == GEN_KEY_RANGE) carry.keyRange = gen.amount;
                if (gen.oper == GEN_INSTRUMENT) layer = static_cast<long>(gen.amount);
            }
            if (layer < 0) {
                done.push_back(std::move(zone));
                continue;
            }
            // The named instrument is another one (cycles are refused before
            // the passes run), so it is whole while this one is rebuilt.
            const InstrumentNode& named = bank.instruments.at(static_cast<std::size_t>(layer));
            if (named.zones.empty()) return CONVERT_BAD_VERSION;
            const Layer replacement(zone, named, carry);
            const ZoneTotals size = replacement.Size();
            totals.zones = totals.zones - 1 + size.zones;
            totals.generators = totals.generators - zone.generators.size() + size.generators;
            built += size.zones + size.generators;
            if (!totals.Fits() || built > kBuildBudget) return CONVERT_BAD_CHUNK;
            replacement.PushOnto(pending);
        }
        bank.instruments[i].zones = std::move(done);
    }
    return CONVERT_OK;
}
