#include "banks/bankconv/sf2_preset_data.h"

#include "banks/bankconv/format_limits.h"
#include "banks/bankconv/generator_amounts.h"
#include "platform/formats/little_endian.h"
#include "platform/formats/riff_source.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kSampleRate = 44100;
constexpr std::uint16_t kMonoSample = 1;
constexpr std::uint16_t kRomMonoSample = 0x8001;

class ByteSink {
  public:
    explicit ByteSink(std::string& out) : out_(out) {}
    void U8(std::uint8_t v) { out_ += static_cast<char>(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Name(const BankName& name) { out_.append(name.data(), name.size()); }
    void Id(const char* id) { out_.append(id, 4); }
    void Chunk(const char* id, std::uint32_t size)
    {
        Id(id);
        U32(size);
    }

  private:
    std::string& out_;
};

// Which of the count samples a sampleID of some instrument zone names.
std::vector<bool> UsedSamples(const std::vector<InstrumentNode>& instruments, std::size_t count)
{
    std::vector<bool> used(count, false);
    for (const InstrumentNode& instrument : instruments)
        for (const ZoneNode& zone : instrument.zones)
            for (const GeneratorNode& g : zone.generators)
                if (g.oper == GEN_SAMPLE_ID && g.amount < count) used[g.amount] = true;
    return used;
}

// A range generator's amount: low key or velocity in the low byte, high in the high.
struct Range {
    unsigned lo = 0, hi = 127;
};

// The part of two ranges that both cover; lo above hi when none.
Range Intersect(Range a, std::uint16_t amount)
{
    return {std::max(a.lo, amount & 0xFFu), std::min(a.hi, static_cast<unsigned>(amount >> 8))};
}

// SoundFont 2 readers take a keyRange only as a zone's first generator and a
// velRange only first or behind it, and skip them anywhere else. The layering
// rules put a copied zone's ranges behind the keynum they add, and the zone
// that named the copied instrument may bring ranges of its own. So each zone
// is written with one keyRange and one velRange in front, each the part of
// its ranges that all of them cover; a zone naming an instrument or a sample
// whose ranges cover no key or no velocity together can never sound and is
// left out (a global zone stays: its other generators serve the zones after it).
template <class Owner> void PutRangesFirst(std::vector<Owner>& owners)
{
    for (Owner& owner : owners) {
        std::vector<ZoneNode> zones;
        zones.reserve(owner.zones.size());
        for (ZoneNode& zone : owner.zones) {
            Range keys, velocities;
            bool hasKeys = false, hasVelocities = false;
            std::vector<GeneratorNode> rest;
            rest.reserve(zone.generators.size());
            for (const GeneratorNode& g : zone.generators) {
                if (g.oper == GEN_KEY_RANGE) {
                    keys = Intersect(keys, g.amount);
                    hasKeys = true;
                } else if (g.oper == GEN_VEL_RANGE) {
                    velocities = Intersect(velocities, g.amount);
                    hasVelocities = true;
                } else {
                    rest.push_back(g);
                }
            }
            const bool sounds = std::any_of(rest.begin(), rest.end(), [](const GeneratorNode& g) {
                return g.oper == GEN_INSTRUMENT || g.oper == GEN_SAMPLE_ID;
            });
            if (sounds && (keys.lo > keys.hi || velocities.lo > velocities.hi)) continue;
            zone.generators.clear();
            if (hasKeys)
                zone.generators.push_back(
                    {GEN_KEY_RANGE, static_cast<std::uint16_t>(keys.lo | keys.hi << 8)});
            if (hasVelocities)
                zone.generators.push_back(
                    {GEN_VEL_RANGE, static_cast<std::uint16_t>(velocities.lo | velocities.hi << 8)});
            zone.generators.insert(zone.generators.end(), rest.begin(), rest.end());
            zones.push_back(std::move(zone));
        }
        owner.zones = std::move(zones);
    }
}

void ReplaceTerminalZones(std::vector<ZoneNode>& zones)
{
    zones.assign(1, ZoneNode{0, {GeneratorNode{0, 0}}});
}

// bag, mod and gen sub-chunks of one owner kind; the mod sub-chunk holds its
// terminal record only.
template <class Owner>
void PutZones(ByteSink& sink, const std::vector<Owner>& owners, const ZoneTotals& totals, const char* bag,
              const char* mod, const char* gen)
{
    sink.Chunk(bag, static_cast<std::uint32_t>(4 * totals.zones));
    std::uint32_t genIndex = 0;
    for (const Owner& owner : owners)
        for (const ZoneNode& zone : owner.zones) {
            sink.U16(static_cast<std::uint16_t>(genIndex));
            sink.U16(0);
            genIndex += static_cast<std::uint32_t>(zone.generators.size());
        }
    sink.Chunk(mod, 10);
    for (int i = 0; i < 10; ++i)
        sink.U8(0);
    sink.Chunk(gen, static_cast<std::uint32_t>(4 * totals.generators));
    for (const Owner& owner : owners)
        for (const ZoneNode& zone : owner.zones)
            for (const GeneratorNode& g : zone.generators) {
                sink.U16(g.oper);
                sink.U16(g.amount);
            }
}

void PutSampleHeaders(ByteSink& sink, const std::vector<Sf1SampleHeader>& samples,
                      const std::vector<BankName>& names, const SamplePlan& plan)
{
    sink.Chunk("shdr", static_cast<std::uint32_t>(46 * (plan.keptCount + 1)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sf1SampleHeader& s = samples[i];
        if (!plan.kept[i]) continue;
        const std::uint32_t loopStart = s.loopStart + 1 > s.end + 1 ? s.start : s.loopStart + 1;
        const std::uint32_t loopEnd = std::min(s.loopEnd + 2, s.end + 16);
        sink.Name(names[i]);
        sink.U32(s.start);
        sink.U32(s.end);
        sink.U32(loopStart);
        sink.U32(loopEnd);
        sink.U32(kSampleRate);
        sink.U8(60);
        sink.U8(0);
        sink.U16(0);
        sink.U16(plan.rom[i] ? kRomMonoSample : kMonoSample);
    }
    BankName eos{};
    std::memcpy(eos.data(), "EOS", 3);
    sink.Name(eos);
    for (int i = 0; i < 26; ++i)
        sink.U8(0);
}

} // namespace

SamplePlan PlanSamples(const std::vector<Sf1SampleHeader>& samples)
{
    SamplePlan plan;
    plan.kept.assign(samples.size(), false);
    plan.rom.assign(samples.size(), false);
    plan.newIndex.assign(samples.size(), 0);
    std::uint32_t last = 0;
    bool zeroSeen = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint32_t start = samples[i].start;
        if (start == 0) zeroSeen = true;
        plan.rom[i] = !zeroSeen;
        if (zeroSeen && start != 0 && start < last) continue;
        plan.kept[i] = true;
        plan.newIndex[i] = static_cast<std::uint16_t>(plan.keptCount++);
        last = start;
    }
    return plan;
}

ConvertStatus BuildPresetData(Sf1BankModel& bank, const std::vector<BankName>& sampleNames,
                              std::uint32_t samplePoints, std::string& out)
{
    if (bank.presets.empty() || bank.instruments.empty() || sampleNames.size() < bank.samples.size())
        return CONVERT_BAD_CHUNK;
    const SamplePlan plan = PlanSamples(bank.samples);
    // A ROM sample names points in the card's memory, any other the sample data.
    for (std::size_t i = 0; i < bank.samples.size(); ++i) {
        const Sf1SampleHeader& s = bank.samples[i];
        if (plan.kept[i] && !plan.rom[i] && (s.start > s.end || s.end > samplePoints))
            return CONVERT_BAD_CHUNK;
    }
    const std::vector<bool> used = UsedSamples(bank.instruments, bank.samples.size());
    for (std::size_t i = 0; i < bank.samples.size(); ++i)
        if (!plan.kept[i] && used[i]) return CONVERT_BAD_SAMPLE_ADDRESS;
    for (InstrumentNode& instrument : bank.instruments)
        for (ZoneNode& zone : instrument.zones)
            for (GeneratorNode& g : zone.generators)
                if (g.oper == GEN_SAMPLE_ID && g.amount < plan.newIndex.size())
                    g.amount = plan.newIndex[g.amount];
    ReplaceTerminalZones(bank.presets.back().zones);
    ReplaceTerminalZones(bank.instruments.back().zones);
    PutRangesFirst(bank.presets);
    PutRangesFirst(bank.instruments);

    const ZoneTotals presetTotals = CountZones(bank.presets), instrumentTotals = CountZones(bank.instruments);
    if (!presetTotals.Fits() || !instrumentTotals.Fits() || plan.keptCount > kMaxIndexed)
        return CONVERT_BAD_CHUNK;

    out.clear();
    ByteSink sink(out);
    sink.Chunk("LIST", 0);
    sink.Id("pdta");
    sink.Chunk("phdr", static_cast<std::uint32_t>(38 * bank.presets.size()));
    std::uint32_t bag = 0;
    for (const PresetNode& p : bank.presets) {
        sink.Name(p.name);
        sink.U16(p.preset);
        sink.U16(p.bank);
        sink.U16(static_cast<std::uint16_t>(bag));
        sink.U32(p.library);
        sink.U32(p.genre);
        sink.U32(p.morphology);
        bag += static_cast<std::uint32_t>(p.zones.size());
    }
    PutZones(sink, bank.presets, presetTotals, "pbag", "pmod", "pgen");
    sink.Chunk("inst", static_cast<std::uint32_t>(22 * bank.instruments.size()));
    bag = 0;
    for (const InstrumentNode& instrument : bank.instruments) {
        sink.Name(instrument.name);
        sink.U16(static_cast<std::uint16_t>(bag));
        bag += static_cast<std::uint32_t>(instrument.zones.size());
    }
    PutZones(sink, bank.instruments, instrumentTotals, "ibag", "imod", "igen");
    PutSampleHeaders(sink, bank.samples, sampleNames, plan);
    if (out.size() - 8 > std::numeric_limits<std::uint32_t>::max()) return CONVERT_BAD_CHUNK;
    PutLe32(reinterpret_cast<std::uint8_t*>(out.data()) + 4, static_cast<std::uint32_t>(out.size() - 8));
    return CONVERT_OK;
}
