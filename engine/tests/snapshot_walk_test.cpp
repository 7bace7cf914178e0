// Every mixer a client can build saves and loads back: long random walks of
// setter calls, valid and invalid arguments alike, on the linked engine.
// After each step the mixer is saved; a load that fails part-way (the saved
// file cut short at a random place) must bring back exactly the mixer from
// before (its file, every value a client can read, bypass included, and the
// DSP graph); then the saved file is loaded and must save to the same bytes.
//
// ZARN_SNAPSHOT_WALK_STEPS sets the steps of each walk (a longer run than the
// default), ZARN_SNAPSHOT_WALK_SEED adds to the walks' seeds.

#include "engine/tests/snapshot_test_support.h"

#include "engine/mixer/wet_mix.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

// Steps of each walk when ZARN_SNAPSHOT_WALK_STEPS is unset or empty; the reset step has weight 1
// of the 118 in Steps(), so a walk of 250 steps goes back to the default mixer about twice.
constexpr int kDefaultSteps = 250;

// The variable's number, or fallback when it is unset or empty; text atoi cannot read, such as
// "many", gives 0, so a steps value like that runs no steps at all.
int EnvNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Random arguments: mostly inside the ranges the engine knows, sometimes just
// outside them, sometimes any 16-bit value.
class Dice {
  public:
    // The same seed gives the same draws, so a walk replays exactly as long as every step draws
    // its arguments in the same order.
    explicit Dice(unsigned seed) : rng_(seed) {}

    // Uniform over 0..n-1; n must be at least 1, since a distribution whose upper bound lies below
    // its lower one is undefined.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // True for percent rolls out of 100: Chance(20) holds for rolls 0..19.
    bool Chance(int percent) { return Below(100) < percent; }

    // 0..count-1, now and then count, count+1 or anything.
    WORD Index(int count)
    {
        // One roll picks the band: 0..84 an index inside the range, 85..94 one or two past it,
        // 95..99 any 16-bit value. Index(4) gives 0..3 85% of the time, 4 or 5 10%, and Any() 5%.
        const int roll = Below(100);
        if (roll < 85) return static_cast<WORD>(Below(count));
        if (roll < 95) return static_cast<WORD>(count + Below(2));
        return Any();
    }
    WORD Any()
    {
        // Half the time one of these edge values, otherwise a uniform value over the whole 16-bit
        // range.
        static constexpr WORD kEdges[] = {0xFFFF, 0xFFFE, 0x100, 0x8000, 255};
        return Chance(50) ? kEdges[Below(5)] : static_cast<WORD>(Below(0x10000));
    }
    // One draw in five takes a level from kLevelEdges; the rest are uniform over 0..65535.
    WORD Level() { return Chance(20) ? kLevelEdges[Below(4)] : static_cast<WORD>(Below(0x10000)); }
    int Flag()
    {
        // Four of seven draws are 0 or 1; the rest are 2, -1 and 0x10000, the last one past what a
        // 16-bit WORD holds.
        static constexpr int kFlags[] = {0, 1, 1, 0, 2, -1, 0x10000};
        return kFlags[Below(7)];
    }
    std::string Tag()
    {
        // Lengths 0..25, running past the 20-byte buffer ClientView reads tags into; bytes are
        // 1..255, never NUL, so c_str() hands the engine the whole tag.
        std::string tag(static_cast<std::size_t>(Below(26)), ' ');
        for (char& c : tag)
            c = static_cast<char>(1 + Below(255));
        return tag;
    }
    double Value()
    {
        // One draw in ten each for NaN, an extreme (+infinity or -1e300) and a whole number in
        // -1000..999; the other seven in ten are uniform over -30..120.
        switch (Below(10)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return Chance(50) ? std::numeric_limits<double>::infinity() : -1e300;
        case 2:
            return Below(2000) - 1000;
        default:
            return std::uniform_real_distribution<double>(-30, 120)(rng_);
        }
    }

  private:
    // Both ends of the 16-bit range, its midpoint, and one step above zero.
    static constexpr WORD kLevelEdges[] = {0, 65535, 32768, 1};
    std::mt19937 rng_;
};

// Joins the values with ", " for a step's log line; an empty list gives "".
std::string Args(std::initializer_list<long long> values)
{
    std::string out;
    for (long long v : values)
        out += (out.empty() ? "" : ", ") + std::to_string(v);
    return out;
}

// One step: a setter with its arguments drawn; answers what it called.
using Step = std::function<std::string(Dice&)>;

// weight counts against the sum of all weights: PickStep draws a step with probability weight/118
// for the table as it stands.
struct WeightedStep {
    int weight;
    Step step;
};

// 90% a type in 0..5, else Index(7): mostly 0..6, now and then 7, 8 or any value.
WORD StripType(Dice& d)
{
    return d.Chance(90) ? static_cast<WORD>(d.Below(6)) : d.Index(7);
}

// Built once on first use; each entry draws its arguments from the Dice in a fixed order, so
// adding, removing or reordering entries or draws changes every walk that follows from a given
// seed.
const std::vector<WeightedStep>& Steps()
{
    static const std::vector<WeightedStep> steps = {
        {6,
         [](Dice& d) {
             const WORD input = d.Index(4);
             ZarnCreateMonoAnalogInputStrip(input);
             return "CreateMono(" + Args({input}) + ")";
         }},
        {5,
         [](Dice& d) {
             // One pair in five names the same input on both sides.
             const WORD l = d.Index(4), r = d.Chance(20) ? l : d.Index(4);
             ZarnCreateStereoDigitalInputStrip(l, r);
             return "CreateDigital(" + Args({l, r}) + ")";
         }},
        {6,
         [](Dice& d) {
             // Half the user strips get kNone as the left input; the right repeats the left one
             // time in five.
             const WORD l = d.Chance(50) ? kNone : d.Index(10), r = d.Chance(20) ? l : d.Index(10);
             ZarnCreateUserInputStrip(l, r);
             return "CreateUser(" + Args({l, r}) + ")";
         }},
        {4,
         [](Dice& d) {
             // kind chooses the family to remove from: mono analog, stereo digital or user.
             const int kind = d.Below(3);
             const WORD index = d.Index(4);
             if (kind == 0) ZarnRemoveMonoAnalogInputStrip(index);
             if (kind == 1) ZarnRemoveStereoDigitalInputStrip(index);
             if (kind == 2) ZarnRemoveUserInputStrip(index);
             return "Remove(kind " + Args({kind, index}) + ")";
         }},
        {4,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4), level = d.Level();
             ZarnSetStripLevel(type, index, level);
             return "SetStripLevel(" + Args({type, index, level}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4), pan = d.Level();
             ZarnSetStripPan(type, index, pan);
             return "SetStripPan(" + Args({type, index, pan}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4);
             const int mute = d.Flag();
             ZarnSetStripMute(type, index, mute);
             return "SetStripMute(" + Args({type, index, mute}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4);
             const std::string tag = d.Tag();
             ZarnSetStripUserTag(type, index, tag.c_str());
             // The log holds the tag's length, not its bytes, which may not be printable.
             return "SetStripUserTag(" + Args({type, index, static_cast<long long>(tag.size())}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4), send = d.Index(2), bus = d.Index(4);
             ZarnSetStripAuxBusSelect(type, index, send, bus);
             return "SetStripAuxBusSelect(" + Args({type, index, send, bus}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4), send = d.Index(2), amount = d.Level();
             ZarnSetStripAuxSendAmount(type, index, send, amount);
             return "SetStripAuxSendAmount(" + Args({type, index, send, amount}) + ")";
         }},
        {4,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(4), a = d.Index(10),
                        b = d.Chance(15) ? a : d.Index(10);
             ZarnAssignPhysicalInputToStrip(type, index, a, b);
             return "AssignPhysicalInputToStrip(" + Args({type, index, a, b}) + ")";
         }},
        {2,
         [](Dice& d) {
             const WORD pair = d.Index(2), source = d.Index(3);
             ZarnAssignDigitalSource(pair, source);
             return "AssignDigitalSource(" + Args({pair, source}) + ")";
         }},
        {2,
         [](Dice& d) {
             const WORD input = d.Index(2), gain = d.Level();
             ZarnSetAnalogInputGain(input, gain);
             return "SetAnalogInputGain(" + Args({input, gain}) + ")";
         }},
        {8,
         [](Dice& d) {
             // With weight 8 against RemoveInsertEffect's 4, adds outnumber removes two to one
             // over a walk.
             const WORD type = StripType(d), index = d.Index(3), channel = d.Index(2), position = d.Index(4),
                        effect = d.Index(16), in = d.Index(2), out = d.Index(2);
             ZarnAddInsertEffect(type, index, channel, position, effect, in, out);
             return "AddInsertEffect(" + Args({type, index, channel, position, effect, in, out}) + ")";
         }},
        {4,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(3), channel = d.Index(2), position = d.Index(3);
             ZarnRemoveInsertEffect(type, index, channel, position);
             return "RemoveInsertEffect(" + Args({type, index, channel, position}) + ")";
         }},
        {6,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(3), position = d.Index(4), effect = d.Index(16);
             ZarnInsertStereoEffect(type, index, position, effect);
             return "InsertStereoEffect(" + Args({type, index, position, effect}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(3), position = d.Index(3);
             ZarnRemoveStereoEffect(type, index, position);
             return "RemoveStereoEffect(" + Args({type, index, position}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD type = StripType(d), index = d.Index(3), channel = d.Index(2), position = d.Index(3);
             const int bypass = d.Flag();
             ZarnSetInsertBypassState(type, index, channel, position, bypass);
             return "SetInsertBypassState(" + Args({type, index, channel, position, bypass}) + ")";
         }},
        {4,
         [](Dice& d) {
             const WORD bus = d.Index(4), effect = d.Index(16);
             ZarnAssignAuxBusToStereoEffect(bus, effect);
             return "AssignAuxBusToStereoEffect(" + Args({bus, effect}) + ")";
         }},
        {4,
         [](Dice& d) {
             // digital picks the output family; the first output's range is 4 for digital outputs
             // and 6 otherwise.
             const int digital = d.Below(2);
             const WORD bus = d.Index(4), a = d.Index(digital ? 4 : 6), b = d.Chance(15) ? a : d.Index(6);
             ZarnAssignAuxBusToPhysicalOutputPair(bus, digital, a, b);
             return "AssignAuxBusToPhysicalOutputPair(" + Args({bus, digital, a, b}) + ")";
         }},
        {4,
         [](Dice& d) {
             const int digital = d.Below(2);
             const WORD bus = d.Index(4), a = d.Index(4), b = d.Chance(15) ? a : d.Index(4);
             ZarnAssignAuxBusReturnToPhysicalInputPair(bus, digital, a, b);
             return "AssignAuxBusReturnToPhysicalInputPair(" + Args({bus, digital, a, b}) + ")";
         }},
        {3,
         [](Dice& d) {
             const WORD bus = d.Index(4);
             const bool send = d.Chance(50);
             // Half the draws clear the bus's send side, half its return side.
             send ? ZarnAssignAuxBusToNothing(bus) : ZarnAssignAuxBusReturnToNothing(bus);
             return std::string(send ? "AssignAuxBusToNothing(" : "AssignAuxBusReturnToNothing(") +
                    Args({bus}) + ")";
         }},
        {2,
         [](Dice& d) {
             const WORD bus = d.Index(4), level = d.Level();
             ZarnSetAuxBusReturnLevel(bus, level);
             return "SetAuxBusReturnLevel(" + Args({bus, level}) + ")";
         }},
        {2,
         [](Dice& d) {
             const WORD channel = d.Index(2), level = d.Level();
             ZarnSetStereoMixLevel(channel, level);
             return "SetStereoMixLevel(" + Args({channel, level}) + ")";
         }},
        {1,
         [](Dice& d) {
             const int mute = d.Flag();
             ZarnSetStereoMixMute(mute);
             return "SetStereoMixMute(" + Args({mute}) + ")";
         }},
        {4,
         [](Dice& d) {
             // One draw in four clears the stereo mix routing; the rest route it to a pair whose
             // range, 4 or 6, follows the chosen family.
             if (d.Chance(25)) {
                 ZarnRouteStereoToNothing();
                 return std::string("RouteStereoToNothing()");
             }
             const int digital = d.Below(2);
             const WORD l = d.Index(digital ? 4 : 6), r = d.Chance(15) ? l : d.Index(digital ? 4 : 6);
             ZarnRouteStereoMixPhysicalOutput(digital, l, r);
             return "RouteStereoMixPhysicalOutput(" + Args({digital, l, r}) + ")";
         }},
        {6,
         [](Dice& d) {
             // 85% of modes fall in 0..29, the rest come from Any().
             const WORD mode = d.Chance(85) ? static_cast<WORD>(d.Below(30)) : d.Any(), a = d.Index(8),
                        b = d.Index(8);
             ZarnSetRecordSelectMode(mode, a, b);
             return "SetRecordSelectMode(" + Args({mode, a, b}) + ")";
         }},
        {1,
         [](Dice& d) {
             const WORD level = d.Level();
             ZarnSetRecordLevel(level);
             return "SetRecordLevel(" + Args({level}) + ")";
         }},
        {3,
         [](Dice& d) {
             // kNone 15% of the time takes the meter off every strip; Comparable treats that case
             // apart.
             const WORD type = d.Chance(15) ? kNone : StripType(d), index = d.Index(5);
             ZarnAssignPeakMeterToStrip(type, index);
             return "AssignPeakMeterToStrip(" + Args({type, index}) + ")";
         }},
        {4,
         [](Dice& d) {
             const WORD device = d.Index(3), channel = d.Index(16);
             // 35% routes the channel to the MIDI submix; the rest draw a user source only then,
             // so the two branches consume different numbers of draws.
             if (d.Chance(35)) {
                 ZarnRouteMidiChannelToMidiSubmix(device, channel);
                 return "RouteMidiChannelToMidiSubmix(" + Args({device, channel}) + ")";
             }
             const WORD user = d.Index(5);
             ZarnRouteMidiChannelToUserSource(device, channel, user);
             return "RouteMidiChannelToUserSource(" + Args({device, channel, user}) + ")";
         }},
        {2,
         [](Dice& d) {
             const WORD channel = d.Index(2), value = d.Level();
             // which picks one of three wave-channel setters; the fidelity branch draws a flag of
             // its own, while the log shows value for every branch.
             const int which = d.Below(3);
             if (which == 0) ZarnSetWaveChannelFidelity(channel, d.Flag());
             if (which == 1) ZarnSetInternalWaveSourceFilterCutoff(channel, value);
             if (which == 2) ZarnSetInternalWaveSourceFilterBandwidth(channel, value);
             return "WaveChannel(" + Args({which, channel, value}) + ")";
         }},
        {5,
         [](Dice& d) {
             const WORD effect = d.Index(16), param = d.Index(10);
             const double value = d.Value();
             // With notify 1, as IZarnVarimix calls it (notify 0 is the
             // aux bus's own put, which leaves the cache behind the DSP).
             ZarnSetEffectParam(effect, param, value, 1);
             // Streamed rather than joined by Args, which takes long long and would drop the
             // fraction; the stream also prints NaN and infinity as text.
             std::ostringstream out;
             out << "SetEffectParam(" << effect << ", " << param << ", " << value << ")";
             return out.str();
         }},
        {1,
         [](Dice&) {
             // An occasional reset to the default mixer, after which the walk builds the mixer up
             // again.
             ZarnInitialiseToDefaultMixer();
             return std::string("InitialiseToDefaultMixer()");
         }},
    };
    return steps;
}

const Step& PickStep(Dice& d)
{
    // Sums the weights on each call (118 now), then walks the table subtracting each weight until
    // the roll falls inside one. A roll of 13: 13 ≥ 6 leaves 7, 7 ≥ 5 leaves 2, 2 < 6 picks the
    // third entry, CreateUser.
    const std::vector<WeightedStep>& steps = Steps();
    int total = 0;
    for (const WeightedStep& s : steps)
        total += s.weight;
    int roll = d.Below(total);
    for (const WeightedStep& s : steps) {
        if (roll < s.weight) return s.step;
        roll -= s.weight;
    }
    // Reached only if the loop runs out, which a roll below the total rules out.
    return steps.back().step;
}

// Every value a client can read back, one line per item.
std::string ClientView()
{
    std::ostringstream out;
    // Strip types 0 through StripStereoMix inclusive, each strip by index up to the count the
    // engine reports for that type.
    for (WORD type = 0; type <= StripStereoMix; ++type) {
        const WORD count = ZarnGetStripCount(type);
        for (WORD i = 0; i < count; ++i) {
            // Zero-filled, so a tag the getter leaves unwritten prints as ''.
            char tag[20] = {};
            ZarnGetStripUserTag(type, i, tag, sizeof tag);
            out << "strip " << type << "/" << i << ": level " << ZarnGetStripLevel(type, i) << " pan "
                << ZarnGetStripPan(type, i) << " mute " << ZarnGetStripMute(type, i) << " tag '" << tag
                << "' inputs " << ZarnGetPhysicalInputToStrip(type, i, 0) << ","
                << ZarnGetPhysicalInputToStrip(type, i, 1);
            // Both sends, each as selected bus@amount.
            for (WORD send = 0; send < 2; ++send)
                out << " send" << send << " " << ZarnGetStripAuxBusSelect(type, i, send) << "@"
                    << ZarnGetStripAuxSendAmount(type, i, send);
            for (WORD channel = 0; channel < 2; ++channel) {
                const WORD inserts = ZarnGetStripInsertCount(type, i, channel);
                out << " chain" << channel << " [";
                // A count of kNone skips the chain, leaving it as empty brackets.
                for (WORD p = 0; inserts != kNone && p < inserts; ++p)
                    out << " " << ZarnGetStripInsertedEffectAt(type, i, channel, p) << ":"
                        << ZarnGetStripInsertedEffectInput(type, i, channel, p) << ">"
                        << ZarnGetStripInsertedEffectOutput(type, i, channel, p) << " bypass "
                        << ZarnGetInsertBypassState(type, i, channel, p);
                out << " ]";
            }
            out << "\n";
        }
    }
    for (WORD bus = 0; bus < 4; ++bus) {
        // The out parameters start at fixed, distinct values so a field a getter leaves unwritten
        // still prints the same in both views being compared.
        int digital = -1, returnDigital = -1;
        WORD out1 = 1, out2 = 2, in1 = 3, in2 = 4;
        const int sends = ZarnIsAuxBusConnectedToPhysicalOutput(bus, &digital, &out1, &out2);
        const int returns = ZarnIsAuxBusReturnConnectedToPhysicalInput(bus, &returnDigital, &in1, &in2);
        out << "bus " << bus << ": nothing " << ZarnIsAuxBusConnectedToNothing(bus) << "/"
            << ZarnIsAuxBusReturnConnectedToNothing(bus) << " effect " << ZarnIsAuxBusConnectedToEffect(bus)
            << " " << ZarnGetAuxBusEffect(bus) << " outputs " << sends << " " << digital << " " << out1 << ","
            << out2 << " inputs " << returns << " " << returnDigital << " " << in1 << "," << in2
            << " return level " << ZarnGetAuxBusReturnLevel(bus) << "\n";
    }
    // Stereo mix routing, its output pair, both levels and the mute.
    out << "stereo mix: routed " << ZarnIsStereoMixRoutedToAnything() << " digital "
        << ZarnIsStereoMixRoutedToDigitalOutputs() << " " << ZarnGetStereoMixLeftPhysicalOutput() << ","
        << ZarnGetStereoMixRightPhysicalOutput() << " levels " << ZarnGetStereoMixLevel(0) << ","
        << ZarnGetStereoMixLevel(1) << " mute " << ZarnGetStereoMixMute() << "\n";
    // The record select getter is called twice, starting from different values (10 and 0), and
    // both results are printed.
    WORD a = 10, b = 0, c = 0, dd = 0;
    const WORD mode = ZarnGetRecordSelectMode(&a, &b);
    ZarnGetRecordSelectMode(&c, &dd);
    WORD meterIndex = 0;
    const WORD meterType = ZarnGetStripPeakMeterAssignedTo(&meterIndex);
    out << "record: mode " << mode << " pair " << a << "," << b << " host pair " << c << "," << dd
        << " level " << ZarnGetRecordLevel() << "; meter " << meterType << "/" << meterIndex
        << "; digital sources " << ZarnGetAssignedDigitalSource(0) << "," << ZarnGetAssignedDigitalSource(1)
        << "; gains " << ZarnGetAnalogInputGain(0) << "," << ZarnGetAnalogInputGain(1) << "\n";
    out << "midi:";
    // 3 devices × 16 channels: 48 user sources, one per channel.
    for (WORD device = 0; device < 3; ++device)
        for (WORD channel = 0; channel < 16; ++channel)
            out << " " << ZarnGetMidiChannelUserSource(device, channel);
    out << "\nwave:";
    for (WORD channel = 0; channel < 2; ++channel)
        out << " " << ZarnGetWaveChannelFidelity(channel) << "/"
            << ZarnGetInternalWaveSourceFilterCutoff(channel) << "/"
            << ZarnGetInternalWaveSourceFilterBandwidth(channel);
    out << "\neffects:";
    // All 16 effects, each parameter's DSP value and, in parentheses, the engine's cached value,
    // so a load that leaves cache and DSP apart shows up.
    for (WORD effect = 0; effect < 16; ++effect) {
        out << "\n  " << effect;
        // The DSP's wet mix of an effect nothing uses is what the last bus
        // or load put there (a freed bus leaves it fully wet): left out.
        const bool used = ZarnEffectInputInUse(effect, 0) || ZarnEffectInputInUse(effect, 1);
        for (WORD param = 0; param < kMaxEffectParams; ++param) {
            if (used || param != WetMixParamIndex(effect)) out << " " << ZarnGetEffectParam(effect, param);
            out << "(" << Engine().effectParamCache[effect][param] << ")";
        }
        // Both ports on each side: in-use flag, then usage type, index and channel index.
        for (WORD port = 0; port < 2; ++port)
            out << " in" << port << " " << ZarnEffectInputInUse(effect, port) << ":"
                << ZarnGetEffectInputUsageType(effect, port) << "/"
                << ZarnGetEffectInputUsageTypeIndex(effect, port) << "/"
                << ZarnGetEffectInputUsageTypeChnlIndex(effect, port) << " out" << port << " "
                << ZarnEffectOuputInUse(effect, port) << ":" << ZarnGetEffectOutputUsageType(effect, port)
                << "/" << ZarnGetEffectOutputUsageTypeIndex(effect, port) << "/"
                << ZarnGetEffectOutputUsageTypeChnlIndex(effect, port);
    }
    out << "\n";
    return out.str();
}

// Whether the strips sit on the DSP mixer inputs a load would give them
// (strip i on analog slot i, on digital or user inputs 2i and 2i+1). A load
// hands them out afresh, so after a strip before another was removed the
// strips come back on other DSP mixer strips with the same settings.
bool MixerInputsAsLoaded()
{
    // Two-slot strips are checked on slot [0] only. With mono strips on slots 0 and 1, removing
    // strip 0 leaves the other as index 0 on slot 1, and this answers false.
    const EngineSharedState& e = Engine();
    for (WORD i = 0; i < e.monoStripCount; ++i)
        if (e.monoStrips[i]->mixerSlot != i) return false;
    for (WORD i = 0; i < e.digitalStripCount; ++i)
        if (e.digitalStrips[i]->mixerSlot[0] != 2 * i) return false;
    for (WORD i = 0; i < e.userStripCount; ++i)
        if (e.userStrips[i]->mixerSlot[0] != 2 * i) return false;
    return true;
}

// One capture of the engine to compare: ClientView's text, the fixture's InUse() text, the DSP
// patches, and whether strips sit where a load puts them.
struct MixerState {
    std::string view;
    std::string inUse;
    std::vector<Patch> graph;
    bool mixerInputsAsLoaded;
};

// Patches feeding either peak meter applet.
bool IntoMeter(const Patch& p)
{
    return p.to == AppletPeakMeterLeft || p.to == AppletPeakMeterRight;
}
bool IntoMixerStripInput(const Patch& p)
{
    // Patches into AppletMixer inputs 6 to 23 inclusive, the ones Comparable drops when strips sit
    // off their loaded slots.
    return p.to == AppletMixer && p.input >= 6 && p.input <= 23;
}

class SnapshotWalk : public LinkedSnapshotTest, public ::testing::WithParamInterface<unsigned> {
  protected:
    // All four parts come from the engine as it is at the call.
    MixerState State() const { return {ClientView(), InUse(), Patches(), MixerInputsAsLoaded()}; }

    // What a restore must bring back of `before`, as text: everything, but
    // for the two things the snapshot cannot say: meters a client took off
    // their strip (ZarnAssignPeakMeterToStrip(kNone)) watch it again, and
    // strips on other DSP mixer inputs than a load gives them come back on
    // those.
    static std::string Comparable(const MixerState& state, const MixerState& before)
    {
        // Meters count as off when before's graph has no patch into a meter; then meter patches in
        // state are dropped as well.
        const bool metersOff = std::none_of(before.graph.begin(), before.graph.end(), IntoMeter);
        std::ostringstream out;
        out << state.view;
        // When strips sat off their loaded slots, inUse is cut at its first " ms"; if none
        // appears, find gives npos and substr keeps the whole text.
        out << (before.mixerInputsAsLoaded ? state.inUse : state.inUse.substr(0, state.inUse.find(" ms")));
        out << "\n";
        // Filtering goes by before's facts for both sides: the test compares Comparable(State(),
        // before) with Comparable(before, before), so the same patches drop out of each.
        for (const Patch& p : state.graph) {
            if ((metersOff && IntoMeter(p)) || (!before.mixerInputsAsLoaded && IntoMixerStripInput(p)))
                continue;
            out << p.from << ":" << p.output << ">" << p.to << ":" << p.input << " ";
        }
        return out.str();
    }
};

TEST_P(SnapshotWalk, EveryStateSavesLoadsBackAndSurvivesAFailedLoad)
{
    // Each parameter's seed plus ZARN_SNAPSHOT_WALK_SEED, so setting the variable gives four other
    // walks while keeping each one replayable.
    const unsigned seed = GetParam() + static_cast<unsigned>(EnvNumber("ZARN_SNAPSHOT_WALK_SEED", 0));
    const int steps = EnvNumber("ZARN_SNAPSHOT_WALK_STEPS", kDefaultSteps);
    Dice dice(seed);
    // The last 12 step logs, with their step numbers, for every failure message.
    std::deque<std::string> recent;
    auto history = [&] {
        std::string out = "seed " + std::to_string(seed) + ", the last steps:";
        for (const std::string& s : recent)
            out += "\n  " + s;
        return out;
    };
    for (int step = 0; step < steps; ++step) {
        // The step runs before the save, so each round checks the mixer after one more call.
        recent.push_back(std::to_string(step) + " " + PickStep(dice)(dice));
        if (recent.size() > 12) recent.pop_front();
        // Drains the step's own notifications so the empty check after the failed load sees only
        // what that load raised.
        TakeEvents();

        // The reference bytes: after the failed load the mixer must save to exactly these.
        const Bytes saved = Image();
        const MixerState before = State();

        Bytes cut = saved;
        // Keeps 25 to saved.size()-1 bytes: for a 1000-byte file Below(975) gives 0..974, so the
        // cut holds 25..999 bytes, always at least one short. The saved file must be longer than
        // 25 bytes.
        cut.resize(25 + static_cast<std::size_t>(dice.Below(static_cast<int>(saved.size()) - 25)));
        // restoreOnError 1: the load must fail with BadFileOrCannotCreate and put back the mixer
        // from before.
        ASSERT_EQ(Load(cut, 1), VarimixStatusBadFileOrCannotCreate) << history();
        ASSERT_EQ(Difference(Image(), saved), "") << "a failed load of " << cut.size() << " bytes\n"
                                                  << history();
        // Both sides are filtered by before, as Comparable describes.
        ASSERT_EQ(Comparable(State(), before), Comparable(before, before))
            << "a failed load of " << cut.size() << " bytes\n"
            << history();
        // A failed load that restores must leave no notifications behind.
        ASSERT_TRUE(TakeEvents().empty()) << history();

        // The uncut file must load, save back byte for byte, and leave the engine's
        // notificationsHeldBack flag clear.
        ASSERT_EQ(Load(saved), VarimixStatusOk) << history();
        ASSERT_EQ(Difference(Image(), saved), "") << history();
        ASSERT_FALSE(Engine().notificationsHeldBack) << history();
    }
}

// Four walks per run, seeds 1 to 4, each shifted by ZARN_SNAPSHOT_WALK_SEED.
INSTANTIATE_TEST_SUITE_P(Seeds, SnapshotWalk, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
