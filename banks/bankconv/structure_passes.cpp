// Passes 1, 2, 3 and 5: shared-instrument copies, layered preset zones split
// by key, preset global zones merged, and preset settings pushed into the
// instruments.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/format_limits.h"
#include "banks/bankconv/zone_edit.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace {

bool IsRangeOrInstrument(std::uint16_t oper)
{
    return oper == GEN_INSTRUMENT || oper == GEN_KEY_RANGE || oper == GEN_VEL_RANGE;
}

// Keys that an instrument's zones cover: the whole key range of each zone that
// starts with one, or only its low key.
std::array<bool, 128> KeyCoverage(const InstrumentNode& instrument, bool wholeRange)
{
    std::array<bool, 128> covered{};
    for (const ZoneNode& zone : instrument.zones) {
        if (!FirstIs(zone, GEN_KEY_RANGE)) continue;
        const unsigned lo = zone.generators[0].amount & 0xFF, hi = zone.generators[0].amount >> 8;
        if (lo > 127) continue;
        if (!wholeRange) {
            covered[lo] = true;
            continue;
        }
        for (unsigned k = lo; k <= hi && k <= 127; ++k)
            covered[k] = true;
    }
    return covered;
}

// The key coverage of the instruments that layered zones name, worked out
// once per instrument and kind however many zones name it.
class CoverageCache {
  public:
    explicit CoverageCache(const std::vector<InstrumentNode>& instruments) : instruments_(instruments) {}

    const std::array<bool, 128>& Of(std::uint16_t instrument, bool wholeRange)
    {
        auto& cache = wholeRange ? whole_ : lowKeys_;
        auto it = cache.find(instrument);
        if (it == cache.end())
            it = cache.emplace(instrument, KeyCoverage(instruments_[instrument], wholeRange)).first;
        return it->second;
    }

  private:
    const std::vector<InstrumentNode>& instruments_;
    std::unordered_map<std::uint16_t, std::array<bool, 128>> whole_, lowKeys_;
};

// The zones that replace a zone naming instruments a and b: one per run of
// keys, a's runs with the zone's own settings, b's runs with none.
std::vector<ZoneNode> SplitByKeys(const ZoneNode& zone, std::uint16_t a, std::uint16_t b,
                                  CoverageCache& coverage)
{
    const std::array<bool, 128>& coverA = coverage.Of(a, true);
    const std::array<bool, 128>& coverB = coverage.Of(b, false);
    std::vector<GeneratorNode> settings;
    for (const GeneratorNode& g : zone.generators)
        if (!IsRangeOrInstrument(g.oper)) settings.push_back(g);
    std::vector<ZoneNode> zones;
    for (unsigned k = 0; k < 128;) {
        const bool byA = coverA[k];
        if (!byA && !coverB[k]) {
            ++k;
            continue;
        }
        unsigned last = k;
        while (last + 1 < 128 && (byA ? coverA[last + 1] : coverB[last + 1] && !coverA[last + 1]))
            ++last;
        ZoneNode out;
        out.generators.push_back({GEN_KEY_RANGE, static_cast<std::uint16_t>(k | (last << 8))});
        if (byA) out.generators.insert(out.generators.end(), settings.begin(), settings.end());
        out.generators.push_back({GEN_INSTRUMENT, byA ? a : b});
        zones.push_back(std::move(out));
        k = last + 1;
    }
    if (zones.empty()) zones.emplace_back();
    zones.front().generatorIndex = zone.generatorIndex;
    return zones;
}

// Copies a generator into a zone by the anchor rule: behind a leading
// keyRange or velRange anchor, else in front as the new anchor.
void CopyByAnchor(ZoneNode& zone, std::size_t& anchor, const GeneratorNode& g)
{
    auto& gens = zone.generators;
    if (gens.empty()) {
        gens.push_back(g);
        anchor = 0;
    } else if (gens[anchor].oper == GEN_KEY_RANGE || gens[anchor].oper == GEN_VEL_RANGE) {
        gens.insert(gens.begin() + static_cast<long>(anchor) + 1, g);
    } else {
        gens.insert(gens.begin(), g);
        anchor = 0;
    }
}

} // namespace

ConvertStatus CopySharedInstruments(Sf1BankModel& bank)
{
    std::vector<GeneratorNode*> refs;
    for (PresetNode& preset : bank.presets) {
        if (IsDrumPreset(preset)) continue;
        for (ZoneNode& zone : preset.zones)
            for (GeneratorNode& g : zone.generators)
                if (g.oper == GEN_INSTRUMENT) refs.push_back(&g);
    }
    std::vector<std::size_t> lastRef(bank.instruments.size(), 0);
    for (std::size_t i = 0; i < refs.size(); ++i)
        lastRef.at(refs[i]->amount) = i;
    std::vector<GeneratorNode*> marked;
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (lastRef[refs[i]->amount] > i) marked.push_back(refs[i]);
    if (marked.empty()) return CONVERT_OK;
    const std::size_t terminal = bank.instruments.size() - 1;
    // The copies are named by 16-bit numbers and add their zones to the file's.
    if (terminal + marked.size() > kMaxIndexed) return CONVERT_BAD_CHUNK;
    ZoneTotals totals = CountZones(bank.instruments);
    for (const GeneratorNode* ref : marked) {
        const ZoneTotals copy = CountZones(bank.instruments[ref->amount].zones);
        totals.zones += copy.zones;
        totals.generators += copy.generators;
        if (!totals.Fits()) return CONVERT_BAD_CHUNK;
    }
    std::vector<InstrumentNode> copies;
    for (std::size_t m = 0; m < marked.size(); ++m) {
        InstrumentNode copy = bank.instruments.at(marked[m]->amount);
        copy.bagIndex = 0;
        copies.push_back(std::move(copy));
        marked[m]->amount = static_cast<std::uint16_t>(terminal + m);
    }
    bank.instruments.insert(bank.instruments.begin() + static_cast<long>(terminal),
                            std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    return CONVERT_OK;
}

ConvertStatus SplitLayeredPresetZones(Sf1BankModel& bank)
{
    ZoneTotals totals = CountZones(bank.presets);
    CoverageCache coverage(bank.instruments);
    for (PresetNode& preset : bank.presets) {
        std::vector<ZoneNode> zones;
        zones.reserve(preset.zones.size());
        for (ZoneNode& zone : preset.zones) {
            std::vector<std::uint16_t> named;
            for (const GeneratorNode& g : zone.generators)
                if (g.oper == GEN_INSTRUMENT) named.push_back(g.amount);
            if (named.size() < 2) {
                zones.push_back(std::move(zone));
                continue;
            }
            // A split makes at most 128 zones of the zone's generators.
            std::vector<ZoneNode> split = SplitByKeys(zone, named[0], named[1], coverage);
            const ZoneTotals size = CountZones(split);
            totals.zones = totals.zones - 1 + size.zones;
            totals.generators = totals.generators - zone.generators.size() + size.generators;
            if (!totals.Fits()) return CONVERT_BAD_CHUNK;
            zones.insert(zones.end(), std::make_move_iterator(split.begin()),
                         std::make_move_iterator(split.end()));
        }
        preset.zones = std::move(zones);
    }
    return CONVERT_OK;
}

ConvertStatus MergePresetGlobalZones(Sf1BankModel& bank)
{
    ZoneTotals totals = CountZones(bank.presets);
    for (PresetNode& preset : bank.presets) {
        if (preset.zones.empty() || !IsGlobalPresetZone(preset.zones.front())) continue;
        const std::vector<GeneratorNode> global = preset.zones.front().generators;
        // Each other zone receives the global zone's generators; the global zone goes.
        totals.zones -= 1;
        totals.generators = totals.generators - global.size() + global.size() * (preset.zones.size() - 1);
        if (!totals.Fits()) return CONVERT_BAD_CHUNK;
        for (std::size_t z = 1; z < preset.zones.size(); ++z) {
            std::size_t anchor = 0;
            for (const GeneratorNode& g : global)
                CopyByAnchor(preset.zones[z], anchor, g);
        }
        preset.zones.erase(preset.zones.begin());
    }
    return CONVERT_OK;
}

ConvertStatus PushPresetGenerators(Sf1BankModel& bank)
{
    // The operators each instrument's global zone holds, kept as settings are
    // appended to it, so that each setting is looked up at once.
    std::unordered_map<std::uint16_t, std::unordered_set<std::uint16_t>> globalOperators;
    for (PresetNode& preset : bank.presets) {
        for (ZoneNode& zone : preset.zones) {
            std::vector<GeneratorNode> settings, kept;
            for (const GeneratorNode& g : zone.generators)
                (IsRangeOrInstrument(g.oper) ? kept : settings).push_back(g);
            zone.generators = kept;
            for (const GeneratorNode& g : kept) {
                if (g.oper != GEN_INSTRUMENT) continue;
                InstrumentNode& target = bank.instruments.at(g.amount);
                if (target.zones.empty()) continue;
                if (HasGlobalZone(target)) {
                    ZoneNode& global = target.zones.front();
                    auto known = globalOperators.find(g.amount);
                    if (known == globalOperators.end()) {
                        known = globalOperators.emplace(g.amount, std::unordered_set<std::uint16_t>{}).first;
                        for (const GeneratorNode& held : global.generators)
                            known->second.insert(held.oper);
                    }
                    for (const GeneratorNode& setting : settings)
                        if (known->second.insert(setting.oper).second) global.generators.push_back(setting);
                } else if (!settings.empty()) {
                    target.zones.insert(target.zones.begin(), ZoneNode{0, settings});
                }
            }
        }
    }
    return CONVERT_OK;
}
