// The pass driver, the reference check that runs before the passes, and the
// naming pass.

#include "banks/bankconv/conversion_passes.h"

#include "banks/bankconv/bank_naming.h"
#include "banks/bankconv/zone_edit.h"

#include <new>

namespace {

// Only keyRange generators are checked: the low byte is the lowest key, the high byte the highest,
// and both must be at most 127, so 0x7F00 passes and 0x8000 fails.
bool KeyRangeFits(const GeneratorNode& g)
{
    return g.oper != GEN_KEY_RANGE || ((g.amount & 0xFF) <= 127 && (g.amount >> 8) <= 127);
}

// Depth-first search for an instrument that reaches itself through layering.
// state: 0 unvisited, 1 on the current path, 2 done.
bool ReachesItself(const std::vector<InstrumentNode>& instruments, std::size_t start,
                   std::vector<char>& state)
{
    // An explicit stack keeps deep layering chains off the call stack; each entry holds an
    // instrument and the layered instruments it still has to visit.
    std::vector<std::pair<std::size_t, std::vector<std::size_t>>> stack;
    const auto edges = [&](std::size_t i) {
        std::vector<std::size_t> out;
        for (const ZoneNode& zone : instruments[i].zones)
            for (const GeneratorNode& g : zone.generators)
                if (g.oper == GEN_INSTRUMENT) out.push_back(g.amount);
        return out;
    };
    state[start] = 1;
    stack.emplace_back(start, edges(start));
    while (!stack.empty()) {
        // These references are not used after the emplace_back below, which may move the stack's
        // elements.
        auto& [node, next] = stack.back();
        if (next.empty()) {
            state[node] = 2;
            stack.pop_back();
            continue;
        }
        const std::size_t to = next.back();
        next.pop_back();
        if (state[to] == 1) return true;
        if (state[to] == 0) {
            state[to] = 1;
            stack.emplace_back(to, edges(to));
        }
    }
    return false;
}

} // namespace

ConvertStatus CheckReferences(const Sf1BankModel& bank)
{
    if (bank.presets.empty() || bank.instruments.empty()) return CONVERT_BAD_CHUNK;
    // The amounts index instruments directly, so with 4 instrument records only 0 to 2 are
    // accepted.
    const std::size_t instruments = bank.instruments.size() - 1; // the terminal is no instrument
    for (const PresetNode& preset : bank.presets)
        for (const ZoneNode& zone : preset.zones)
            for (const GeneratorNode& g : zone.generators)
                if ((g.oper == GEN_INSTRUMENT && g.amount >= instruments) || !KeyRangeFits(g))
                    return CONVERT_BAD_CHUNK;
    for (const InstrumentNode& instrument : bank.instruments)
        for (const ZoneNode& zone : instrument.zones)
            for (const GeneratorNode& g : zone.generators) {
                if (g.oper == GEN_INSTRUMENT && g.amount >= instruments) return CONVERT_BAD_CHUNK;
                if (g.oper == GEN_SAMPLE_ID && g.amount >= bank.samples.size()) return CONVERT_BAD_CHUNK;
                if (!KeyRangeFits(g)) return CONVERT_BAD_CHUNK;
            }
    // The range checks above come first because the search indexes instruments by these amounts;
    // state is shared across starts, so each instrument is searched at most once.
    std::vector<char> state(bank.instruments.size(), 0);
    for (std::size_t i = 0; i < bank.instruments.size(); ++i)
        if (state[i] == 0 && ReachesItself(bank.instruments, i, state)) return CONVERT_BAD_CHUNK;
    return CONVERT_OK;
}

ConvertStatus FixNames(Sf1BankModel& bank)
{
    // Presets are made unique first so that blank instruments take unique preset names, and
    // instruments are renamed last so that names copied from presets are made unique too.
    RenameDuplicatePresets(bank.presets);
    NameBlankInstruments(bank.presets, bank.instruments);
    RenameDuplicateInstruments(bank.instruments);
    return CONVERT_OK;
}

ConvertStatus RunConversionPasses(Sf1BankModel& bank)
{
    using Pass = ConvertStatus (*)(Sf1BankModel&);
    // Capture-free lambdas adapt CheckReferences, which takes the bank as const, and
    // MarkLoopTails, which returns nothing, to the common pass type.
    static constexpr Pass kPasses[] = {
        [](Sf1BankModel& b) { return CheckReferences(b); },
        CopySharedInstruments,
        SplitLayeredPresetZones,
        MergePresetGlobalZones,
        ExpandInstrumentLayers,
        PushPresetGenerators,
        AddPitchGenerators,
        AddDefaultGenerators,
        [](Sf1BankModel& b) {
            MarkLoopTails(b);
            return CONVERT_OK;
        },
        ConvertInstrumentGenerators,
        FixNames,
    };
    // A failed allocation in any pass becomes CONVERT_NO_MEMORY; the passes already run have
    // changed the bank in place by then.
    try {
        for (Pass pass : kPasses)
            if (const ConvertStatus status = pass(bank); status != CONVERT_OK) return status;
        return CONVERT_OK;
    } catch (const std::bad_alloc&) {
        return CONVERT_NO_MEMORY;
    }
}
