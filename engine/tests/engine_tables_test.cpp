/*
 * Tests the engine's static tables. AppletInstanceOfDspObject must map effect ids and the DSP
 * object range to applet instances, and any other id to instance 1. Each effect entry must name an
 * instance of the expected applet class with sane parameter bounds. The port tables must name each
 * port once, with fixed totals.
 */
#include "engine/model/engine_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// Keeps only the low byte of each char16_t up to the terminator, which is enough for the ASCII
// ProgIDs compared below.
std::string NarrowTableText(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

TEST(EngineTablesTest, DspObjectIdsAddressTheirInstances)
{
    struct Case {
        WORD object;
        WORD instance;
    } cases[] = {
        {EffectReverb, 2},
        {EffectPitchShifter, 5},
        {EffectStereoEcho, 6},
        {EffectCompressor, 9},
        {EffectShelvingEq1, 14},
        {11, 17},
        {EffectParametricEq1, 10},
        {15, 13},
        {DspObjectMixer, 1},
        {DspObjectPeakMeterLeft, 18},
        {DspObjectPeakMeterRight, 19},
        {32003, 20},
        {32008, 25},
        {32009, 26},
        {32012, 29},
        {DspObjectRecordDither, 30},
        // Outside the table: the DSP mixer.
        {16, 1},
        {31999, 1},
        {32014, 1},
        {0xFFFF, 1},
    };
    // Ids inside the DSP object range step one to one with instances: 32008 gives 25 and 32009
    // gives 26.
    for (const Case& c : cases)
        EXPECT_EQ(AppletInstanceOfDspObject(c.object), c.instance) << c.object;
}

TEST(EngineTablesTest, EveryInstanceButThePortsHasExactlyOneDspObjectId)
{
    // A multiset records how often each instance is hit. A stray id falling back to instance 1
    // would lift that count to 2 and fail.
    std::multiset<WORD> reached;
    for (WORD id = 0; id < kEffectCount; ++id)
        reached.insert(AppletInstanceOfDspObject(id));
    for (WORD id = DspObjectMixer; id <= DspObjectRecordDither; ++id)
        reached.insert(AppletInstanceOfDspObject(id));
    // Instance 0 is left out of this loop; the check after it requires AppletPorts to be reached
    // by no id at all.
    for (WORD instance = 1; instance < kAppletInstanceCount; ++instance)
        EXPECT_EQ(reached.count(instance), 1u) << instance;
    EXPECT_EQ(reached.count(AppletPorts), 0u);
}

TEST(EngineTablesTest, EachEffectRunsOnAnInstanceOfItsClass)
{
    const char* classes[kEffectCount] = {
        "FXApplet.ZarnReverb",       "FXApplet.ZarnChorus",       "FXApplet.ZarnFlanger",
        "FXApplet.ZarnStereoEcho",   "FXApplet.ZarnAutoWah",      "FXApplet.ZarnPitchShifter",
        "FXApplet.ZarnDistortion",   "FXApplet.ZarnCompressor",   "FXApplet.ZarnShelvingEQ",
        "FXApplet.ZarnShelvingEQ",   "FXApplet.ZarnShelvingEQ",   "FXApplet.ZarnShelvingEQ",
        "FXApplet.ZarnParametricEQ", "FXApplet.ZarnParametricEQ", "FXApplet.ZarnParametricEQ",
        "FXApplet.ZarnParametricEQ",
    };
    for (WORD effect = 0; effect < kEffectCount; ++effect) {
        const EffectInfo& info = kEffectTable[effect];
        // The four shelving and four parametric effects share one class each, yet each points at
        // its own instance.
        EXPECT_EQ(NarrowTableText(kAppletProgIds[info.appletInstance]), classes[effect]) << effect;
        // The bounds chain paramCount ≤ boundParams ≤ kMaxEffectParams.
        EXPECT_LE(info.paramCount, info.boundParams) << effect;
        EXPECT_LE(info.boundParams, kMaxEffectParams) << effect;
    }
}

// The ports each table names must not collide: two signals on one port
// would patch over each other.
void ExpectDistinct(std::initializer_list<std::span<const WORD>> tables, std::size_t expected,
                    const char* what)
{
    // The set drops repeats, so its size equals the running total only when no port repeats across
    // the tables.
    std::set<WORD> ports;
    std::size_t total = 0;
    for (auto table : tables) {
        ports.insert(table.begin(), table.end());
        total += table.size();
    }
    EXPECT_EQ(ports.size(), total) << what << ": a port is used twice";
    // The fixed total also catches a table that lost or gained entries without creating a
    // duplicate.
    EXPECT_EQ(total, expected) << what;
}

TEST(EngineTablesTest, NoTwoSignalsShareAPort)
{
    const EnginePortTables& t = kEnginePortTables;
    // Single-port fields are wrapped in one-element arrays so they convert to std::span like the
    // array tables.
    const WORD gmReverb[] = {t.gmReverbSource};
    const WORD gmChorus[] = {t.gmChorusSource};
    ExpectDistinct({t.waveSource, t.midiSource, t.userSource, gmReverb, gmChorus, t.physicalAnalogInput,
                    t.physicalDigitalInput},
                   24, "Ports out");
    ExpectDistinct({t.physicalAnalogOutput, t.physicalDigitalOutput, t.hostRecord, t.extraHostRecord}, 20,
                   "Ports in");

    const WORD mixerGmReverb[] = {t.mixerGmReverb};
    const WORD mixerGmChorus[] = {t.mixerGmChorus};
    ExpectDistinct({t.mixerAnalogSlot, t.mixerDigitalInput, t.mixerMidi, mixerGmReverb, mixerGmChorus,
                    t.mixerWave, t.mixerUserInput, t.mixerAuxReturn},
                   32, "mixer inputs");
    ExpectDistinct({t.mixerMainOut, t.mixerAuxSend, t.mixerRecordOut}, 12, "mixer outputs");
}

} // namespace
