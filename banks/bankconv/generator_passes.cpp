// Passes 6 to 9: pitch generators, SoundFont 1 defaults, loop tails, and the
// conversion of every instrument generator into SoundFont 2 units.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/sf2_generators.h"
#include "banks/bankconv/zone_edit.h"

#include <array>

namespace {

// The SoundFont 1 defaults that SoundFont 2 does not share, in the order they
// are added (amounts in SoundFont 1 units).
constexpr GeneratorNode kSf1Defaults[] = {
    {16, 28}, {22, 64}, {24, 0}, {29, 0}, {35, 0}, {36, 0}, {37, 0}, {26, 32767}, {34, 32767}, {48, 110},
};

// Adds each table entry the zone lacks, in table order, with its SoundFont 1 amount; pass 9
// converts it with the rest.
void AddMissingDefaults(ZoneNode& zone)
{
    for (const GeneratorNode& d : kSf1Defaults)
        if (!HasGenerator(zone, d.oper)) InsertGenerator(zone, d.oper, d.amount);
}

// What an instrument's first zone tells the conversion of all its zones.
struct FirstZoneFacts {
    std::array<bool, GEN_LAST_KNOWN + 1> seen{};
    // The first zone's tuning, the starting tuning of every zone of the instrument.
    std::int16_t coarse = 0, fine = 0, scale = 0;
    KeynumDivisors divisors;
};

// A later generator of the same operator overwrites an earlier one; an instrument without zones
// gives the defaults.
FirstZoneFacts ReadFirstZone(const InstrumentNode& instrument)
{
    FirstZoneFacts facts;
    if (instrument.zones.empty()) return facts;
    const ZoneNode& first = instrument.zones.front();
    for (const GeneratorNode& g : first.generators) {
        if (g.oper <= GEN_LAST_KNOWN) facts.seen[g.oper] = true;
        const auto a = static_cast<std::int16_t>(g.amount);
        switch (g.oper) {
        case 27:
            facts.divisors.modHold = g.amount;
            break;
        case 28:
            facts.divisors.modDecay = g.amount;
            break;
        case 35:
            facts.divisors.volHold = g.amount;
            break;
        case 36:
            facts.divisors.volDecay = g.amount;
            break;
        case GEN_COARSE_TUNE:
            facts.coarse = a;
            break;
        case GEN_FINE_TUNE:
            facts.fine = a;
            break;
        case GEN_SCALE_TUNING:
            facts.scale = a;
            break;
        default:
            break;
        }
    }
    // The divisors count only when the first zone is global; seen and the tuning are kept either
    // way.
    if (!IsGlobalInstrumentZone(first)) facts.divisors = KeynumDivisors{};
    return facts;
}

void ConvertZone(ZoneNode& zone, const FirstZoneFacts& facts, const std::vector<Sf1SampleHeader>& samples)
{
    // The first zone's coarse, fine and scale apply unless this zone sets its own; the last
    // generator of each kind wins.
    PitchRecord pitch{facts.coarse, facts.fine, facts.scale, 0, 60};
    std::int16_t endOffset = 0, endloopOffset = 0;
    for (const GeneratorNode& g : zone.generators) {
        const auto a = static_cast<std::int16_t>(g.amount);
        switch (g.oper) {
        case GEN_COARSE_TUNE:
            pitch.coarse = a;
            break;
        case GEN_FINE_TUNE:
            pitch.fine = a;
            break;
        case GEN_SCALE_TUNING:
            pitch.scale = a;
            break;
        case GEN_SF1_PITCH:
            pitch.pitch = a;
            break;
        case GEN_OVERRIDING_ROOT_KEY:
            pitch.root = a;
            break;
        case GEN_END_ADDRS_OFFSET:
            endOffset = a;
            break;
        case GEN_ENDLOOP_ADDRS_OFFSET:
            endloopOffset = a;
            break;
        default:
            break;
        }
    }
    ConvertPitch(pitch);
    // A root clamped at 0 or 127 may have moved keys into coarse, so a zone without a coarse tune
    // gets one to keep that shift; a root exactly at 0 or 127 counts too.
    if ((pitch.root >= 127 || pitch.root <= 0) && !HasGenerator(zone, GEN_COARSE_TUNE))
        InsertGenerator(zone, GEN_COARSE_TUNE, static_cast<std::uint16_t>(pitch.coarse));

    // Generators are converted up to the first sampleID, which is the one
    // every sampleModes generator before it looks for.
    const long firstSample = FindGenerator(zone, GEN_SAMPLE_ID);
    // Looked up after the insertion above, which can shift positions.
    const std::size_t sampleAt =
        firstSample < 0 ? zone.generators.size() : static_cast<std::size_t>(firstSample);
    std::vector<GeneratorNode> kept;
    for (std::size_t i = 0; i < zone.generators.size(); ++i) {
        GeneratorNode g = zone.generators[i];
        switch (g.oper) {
        case GEN_COARSE_TUNE:
            g.amount = static_cast<std::uint16_t>(pitch.coarse);
            break;
        case GEN_FINE_TUNE:
            g.amount = static_cast<std::uint16_t>(pitch.fine);
            break;
        case GEN_SCALE_TUNING:
            g.amount = static_cast<std::uint16_t>(pitch.scale);
            break;
        case GEN_OVERRIDING_ROOT_KEY:
            g.amount = static_cast<std::uint16_t>(pitch.root);
            break;
        case GEN_SAMPLE_MODES:
            // A nonzero sampleModes is recomputed from the first sampleID; 0 falls through and,
            // unlisted in the amount conversion, stays 0.
            if (g.amount != 0) {
                g.amount = ConvertSampleModes(zone, sampleAt, endloopOffset, endOffset, samples);
                break;
            }
            [[fallthrough]];
        default:
            g.amount = ConvertGeneratorAmount(g.oper, g.amount, facts.divisors);
            break;
        }
        // A converted amount equal to the SoundFont 2 default is dropped unless the instrument's
        // first zone holds that operator too, so a zone can still restate a default against the
        // first zone.
        const bool seen = g.oper <= GEN_LAST_KNOWN && facts.seen[g.oper];
        // Generator 55 (the sample pitch, now in the tuning) and numbers
        // SoundFont 2 does not define never reach the output.
        const bool drop = !IsSoundFont2Generator(g.oper) || (IsDefaultAmount(g.oper, g.amount) && !seen);
        if (!drop) kept.push_back(g);
        // Everything behind the first sampleID is discarded.
        if (g.oper == GEN_SAMPLE_ID) break;
    }
    zone.generators = std::move(kept);
}

} // namespace

ConvertStatus AddPitchGenerators(Sf1BankModel& bank)
{
    for (InstrumentNode& instrument : bank.instruments) {
        // fine follows the first zone's generators in order: a fine tune sets it and a later
        // generator 55 resets it to 0, so [fine 10, 55] gives 0 and [55, fine 10] gives 10.
        std::uint16_t fine = 0;
        if (!instrument.zones.empty())
            for (const GeneratorNode& g : instrument.zones.front().generators) {
                if (g.oper == GEN_FINE_TUNE) fine = g.amount;
                if (g.oper == GEN_SF1_PITCH) fine = 0;
            }
        for (ZoneNode& zone : instrument.zones) {
            // Only zones with generator 55 get root key 60 and this fine tune, and only where they
            // lack them; pass 9 then turns them into the converted tuning.
            if (!HasGenerator(zone, GEN_SF1_PITCH)) continue;
            if (!HasGenerator(zone, GEN_OVERRIDING_ROOT_KEY))
                InsertGenerator(zone, GEN_OVERRIDING_ROOT_KEY, 60);
            if (!HasGenerator(zone, GEN_FINE_TUNE)) InsertGenerator(zone, GEN_FINE_TUNE, fine);
        }
    }
    return CONVERT_OK;
}

ConvertStatus AddDefaultGenerators(Sf1BankModel& bank)
{
    for (InstrumentNode& instrument : bank.instruments) {
        if (instrument.zones.empty()) continue;
        // With a global zone the defaults go there once for the local zones to inherit; otherwise
        // every zone gets them.
        if (HasGlobalZone(instrument)) {
            AddMissingDefaults(instrument.zones.front());
        } else {
            for (ZoneNode& zone : instrument.zones)
                AddMissingDefaults(zone);
        }
    }
    return CONVERT_OK;
}

void MarkLoopTails(Sf1BankModel& bank)
{
    for (InstrumentNode& instrument : bank.instruments)
        for (ZoneNode& zone : instrument.zones) {
            // Every sampleModes generator of the zone looks at every sample it names.
            bool tail = false;
            for (const GeneratorNode& g : zone.generators) {
                // sampleIDs beyond the headers are skipped.
                if (g.oper != GEN_SAMPLE_ID || g.amount >= bank.samples.size()) continue;
                const Sf1SampleHeader& s = bank.samples[g.amount];
                // end 1000 and loop end 900 give 100, a tail; unlike pass 9, the zone's end
                // offsets are not counted here.
                tail = tail || s.end - s.loopEnd >= 20;
            }
            if (!tail) continue;
            // The bit goes into every sampleModes generator of the zone: 1 becomes 3 and 0 becomes
            // 2, which pass 9 then recomputes like any looping mode.
            for (GeneratorNode& modes : zone.generators)
                if (modes.oper == GEN_SAMPLE_MODES) modes.amount |= 2;
        }
}

ConvertStatus ConvertInstrumentGenerators(Sf1BankModel& bank)
{
    for (InstrumentNode& instrument : bank.instruments) {
        // The facts are read before any zone is converted, since converting the first zone
        // rewrites the raw amounts they come from.
        const FirstZoneFacts facts = ReadFirstZone(instrument);
        for (ZoneNode& zone : instrument.zones)
            ConvertZone(zone, facts, bank.samples);
    }
    return CONVERT_OK;
}
