#pragma once
// Small questions and edits on zones that the conversion passes share.

#include "banks/bankconv/generator_amounts.h"
#include "banks/bankconv/sf1_bank_model.h"

#include <algorithm>
#include <cstdint>

// Position of the zone's first generator with the operator, or -1.
inline long FindGenerator(const ZoneNode& zone, std::uint16_t oper)
{
    const auto it = std::find_if(zone.generators.begin(), zone.generators.end(),
                                 [&](const GeneratorNode& g) { return g.oper == oper; });
    return it == zone.generators.end() ? -1 : static_cast<long>(it - zone.generators.begin());
}

inline bool HasGenerator(const ZoneNode& zone, std::uint16_t oper)
{
    return FindGenerator(zone, oper) >= 0;
}

inline bool FirstIs(const ZoneNode& zone, std::uint16_t oper)
{
    return !zone.generators.empty() && zone.generators.front().oper == oper;
}

// The first zone of a preset is global when it names no instrument.
inline bool IsGlobalPresetZone(const ZoneNode& zone)
{
    return !HasGenerator(zone, GEN_INSTRUMENT);
}

// The first zone of an instrument is global when it names no sample.
inline bool IsGlobalInstrumentZone(const ZoneNode& zone)
{
    return !HasGenerator(zone, GEN_SAMPLE_ID);
}

inline bool HasGlobalZone(const InstrumentNode& instrument)
{
    return !instrument.zones.empty() && IsGlobalInstrumentZone(instrument.zones.front());
}

// Where a generator added to a zone goes: behind its first generator, but
// behind a leading keyRange/velRange pair as a whole (velRange may only
// follow keyRange), and in front of a leading sampleID (nothing may follow it).
inline std::size_t InsertionPoint(const ZoneNode& zone)
{
    const auto& g = zone.generators;
    if (g.empty() || g[0].oper == GEN_SAMPLE_ID) return 0;
    if (g[0].oper == GEN_KEY_RANGE && g.size() > 1 && g[1].oper == GEN_VEL_RANGE) return 2;
    return 1;
}

inline void InsertGenerator(ZoneNode& zone, std::uint16_t oper, std::uint16_t amount)
{
    zone.generators.insert(zone.generators.begin() + static_cast<long>(InsertionPoint(zone)),
                           GeneratorNode{oper, amount});
}
