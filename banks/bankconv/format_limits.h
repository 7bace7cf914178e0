#pragma once
// The 16-bit indices of the SoundFont 2 file: the presets' zones and their
// generators, and the instruments' zones and theirs, are each counted by
// 16-bit bag and generator indices, and instruments are named by 16-bit
// numbers. A bank that grows past them can never be written; the passes that
// multiply zones or generators (shared-instrument copies, key splits, global
// zone merges, layer expansion) refuse it with CONVERT_BAD_CHUNK as soon as a
// total would cross them, before the memory is taken.

#include "banks/bankconv/sf1_bank_model.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t kMaxIndexed = 0xFFFF;

// The zones and generators of one kind of owner (presets or instruments).
struct ZoneTotals {
    std::size_t zones = 0, generators = 0;

    bool Fits() const { return zones <= kMaxIndexed && generators <= kMaxIndexed; }
};

inline ZoneTotals CountZones(const std::vector<ZoneNode>& zones)
{
    ZoneTotals totals{zones.size(), 0};
    for (const ZoneNode& zone : zones)
        totals.generators += zone.generators.size();
    return totals;
}

template <class Owner> ZoneTotals CountZones(const std::vector<Owner>& owners)
{
    ZoneTotals totals;
    for (const Owner& owner : owners) {
        const ZoneTotals own = CountZones(owner.zones);
        totals.zones += own.zones;
        totals.generators += own.generators;
    }
    return totals;
}
