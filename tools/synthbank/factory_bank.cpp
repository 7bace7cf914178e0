/*
 * Builds the factory SoundFont banks. Each of the 16 families gets one instrument whose voices are
 * rendered as samples, one drum kit instrument is built over ten drum samples, and presets then
 * point at those instruments. Samples and instruments are appended to the bank and referred to by
 * their index, so a sample must be added before the zone naming it, and every instrument before
 * the presets. Bank 0 maps program p to family p / 8, bank 8 adds four variations with one extra
 * generator each, and bank 128 holds the kit presets. The 2M set uses 22050 Hz, one split and one
 * kit; the 8M set uses 44100 Hz, two splits and four kits.
 */
#include "tools/synthbank/factory_bank.h"

#include "tools/synthbank/gm_sound_set.h"
#include "tools/synthbank/voices.h"

#include <cmath>
#include <string>

namespace synthbank {
namespace {

using namespace sf2_builder;

constexpr std::uint16_t kDrumBank = 128;
constexpr std::uint16_t kVariationBank = 8;

// Converts seconds to timecents as 1200 · log2(seconds), rounded, and passes the result through
// Signed into the 16-bit generator amount. For example, 0.3 s gives 1200 · -1.737 ≈ -2084. seconds
// must be positive for log2 to give a finite value.
std::uint16_t Timecents(double seconds)
{
    return Signed(static_cast<int>(std::lround(1200.0 * std::log2(seconds))));
}

// Appends the voice as a sample and returns its index. The name is cut to 20 characters, and an
// unlooped voice gets a loop from 0 to its point count.
std::uint16_t AddSample(Bank& bank, const std::string& name, const Voice& voice, std::uint32_t rate)
{
    Sample sample;
    sample.name = name.substr(0, 20);
    sample.points = voice.points;
    sample.loopStart = voice.looped ? voice.loopStart : 0;
    sample.loopEnd = voice.looped ? voice.loopEnd : static_cast<std::uint32_t>(voice.points.size());
    sample.rate = rate;
    sample.originalPitch = voice.rootKey;
    sample.pitchCorrection = voice.correction;
    bank.samples.push_back(std::move(sample));
    return static_cast<std::uint16_t>(bank.samples.size() - 1);
}

// The instrument of one family: one zone per key split, each with the
// family's envelope; looped voices loop.
std::uint16_t AddFamily(Bank& bank, int family, FactorySet set)
{
    const std::uint32_t rate = set == FactorySet::Set2M ? 22050 : 44100;
    struct Split {
        int lo, hi, centre;
        const char* suffix;
    };
    // 2M uses one zone over keys 0-127 voiced at key 60. 8M uses zones 0-59 and 60-127 voiced at
    // 48 and 72, whose samples are named with " Lo" and " Hi".
    const std::vector<Split> splits = set == FactorySet::Set2M
                                          ? std::vector<Split>{{0, 127, 60, ""}}
                                          : std::vector<Split>{{0, 59, 48, " Lo"}, {60, 127, 72, " Hi"}};
    const Envelope env = FamilyEnvelope(family);
    Instrument instrument{kFamilyNames[family], {}};
    for (const Split& split : splits) {
        const Voice voice = FamilyVoice(family, rate, split.centre);
        const std::uint16_t sample = AddSample(bank, std::string(kFamilyNames[family]) + split.suffix, voice, rate);
        // Key range comes first and sample id last, as SoundFont 2 instrument zones require.
        // Envelope times go through Timecents, sustain is used as given, and sample mode 1 loops
        // while 0 plays once.
        instrument.zones.push_back({{{kGenKeyRange, Range(split.lo, split.hi)},
                                     {kGenAttackVolEnv, Timecents(env.attack)},
                                     {kGenDecayVolEnv, Timecents(env.decay)},
                                     {kGenSustainVolEnv, static_cast<std::uint16_t>(env.sustainCb)},
                                     {kGenReleaseVolEnv, Timecents(env.release)},
                                     {kGenSampleModes, static_cast<std::uint16_t>(voice.looped ? 1 : 0)},
                                     {kGenSampleId, sample}}});
    }
    bank.instruments.push_back(std::move(instrument));
    return static_cast<std::uint16_t>(bank.instruments.size() - 1);
}

// The drum kit instrument: one zone per key of the percussion map, pitched
// by coarse tuning (the keys do not track), hi-hats choking each other.
std::uint16_t AddDrumKit(Bank& bank, FactorySet set)
{
    const std::uint32_t rate = set == FactorySet::Set2M ? 22050 : 44100;
    // The value passed to DrumVoice as its ring is halved for 2M.
    const double ring = set == FactorySet::Set2M ? 0.6 : 1.2;
    static const char* const kDrumNames[] = {"Kick", "Snare", "Rim", "Clap", "Closed Hat",
                                             "Open Hat", "Tom", "Crash", "Ride", "Shaker"};
    // samples is indexed by the Drum value, so kDrumNames must keep the order of the ten Drum
    // values from 0 to 9.
    std::uint16_t samples[10];
    for (int d = 0; d < 10; ++d)
        samples[d] = AddSample(bank, kDrumNames[d], DrumVoice(static_cast<Drum>(d), rate, ring), rate);
    Instrument kit{"Standard Kit", {}};
    for (const DrumKey& key : kDrumKeys) {
        Zone zone{{{kGenKeyRange, Range(key.key, key.key)}}};
        const bool hat = key.drum == Drum::ClosedHat || key.drum == Drum::OpenHat;
        // Both hat kinds share exclusive class 1, so a new hat note cuts off any hat still
        // sounding.
        if (hat) zone.gens.push_back({kGenExclusiveClass, 1});
        zone.gens.push_back({kGenReleaseVolEnv, Timecents(0.3)});
        // The zone is shifted by rootKey - 60 semitones; for example key 41's Tom at root 65 gives
        // +5. Scale tuning 0 keeps that pitch whatever key plays.
        zone.gens.push_back({kGenCoarseTune, Signed(key.rootKey - 60)});
        zone.gens.push_back({kGenScaleTuning, 0});
        zone.gens.push_back({kGenSampleModes, 0});
        zone.gens.push_back({kGenSampleId, samples[static_cast<int>(key.drum)]});
        kit.zones.push_back(std::move(zone));
    }
    bank.instruments.push_back(std::move(kit));
    return static_cast<std::uint16_t>(bank.instruments.size() - 1);
}

} // namespace

Bank MakeFactoryBank(FactorySet set)
{
    Bank bank;
    bank.info = StandardInfo(set == FactorySet::Set2M ? "Qor Zarn 2M Sound Set" : "Qor Zarn 8M Sound Set");
    bank.info.push_back({"ISFT", InfoText("Zarn synthbank")});
    std::uint16_t families[kFamilies];
    for (int f = 0; f < kFamilies; ++f)
        families[f] = AddFamily(bank, f, set);
    const std::uint16_t kit = AddDrumKit(bank, set);

    // Program p uses families[p / 8]; for example program 48, String Ensemble 1, maps to family 6,
    // Ensemble.
    for (int p = 0; p < kPrograms; ++p)
        bank.presets.push_back({kProgramNames[p], static_cast<std::uint16_t>(p), 0,
                                {{{{kGenInstrument, families[p / 8]}}}}});

    // Variations of bank 8: the family's instrument with its own colour.
    const struct {
        const char* name;
        int program;
        Gen colour;
    } variations[] = {
        {"Wide Piano", 0, {kGenFineTune, Signed(7)}},
        {"Chorus Organ", 16, {kGenFineTune, Signed(-6)}},
        {"Slow Strings", 48, {kGenAttackVolEnv, Signed(1200)}},
        {"Soft Square", 80, {kGenInitialAttenuation, 60}},
    };
    // Each variation keeps the family instrument and adds one preset-level generator, which
    // SoundFont 2 adds to the instrument's value. For example, Slow Strings adds 1200 timecents to
    // the attack, which doubles the attack time.
    for (const auto& v : variations)
        bank.presets.push_back({v.name, static_cast<std::uint16_t>(v.program), kVariationBank,
                                {{{v.colour, {kGenInstrument, families[v.program / 8]}}}}});

    // The kits of bank 128: the one kit, re-tuned and re-levelled.
    const struct {
        const char* name;
        std::uint16_t program;
        Gen colour;
    } kits[] = {
        {"Standard Kit", 0, {kGenInitialAttenuation, 0}},
        {"Room Kit", 8, {kGenReleaseVolEnv, Signed(600)}},
        {"Power Kit", 16, {kGenCoarseTune, Signed(-2)}},
        {"Electronic Kit", 24, {kGenCoarseTune, Signed(3)}},
    };
    // 2M gets only Standard Kit; 8M gets all four kits.
    const int kitCount = set == FactorySet::Set2M ? 1 : 4;
    for (int k = 0; k < kitCount; ++k)
        bank.presets.push_back({kits[k].name, kits[k].program, kDrumBank, {{{kits[k].colour, {kGenInstrument, kit}}}}});
    return bank;
}

} // namespace synthbank
