// The stereo mix and the aux buses on the linked engine: each routing's
// connections, the model's records and in-use tables, the FindWhere...
// answers and the events; refusals leave everything as it was.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixcore.h"

#include <functional>

namespace {

using AuxBusTest = LinkedMixerTest;

// A patch from the given mixer output to input 0 of the wire applet, the shape every stereo-mix
// and aux-send connection takes here.
Patch MixerToWire(WORD mixerOut, WORD wireInstance)
{
    return {AppletMixer, mixerOut, wireInstance, 0};
}
// The wire applets are numbered one after another, so output n is the nth applet after wire 0.
constexpr WORD AnalogWire(WORD n)
{
    return static_cast<WORD>(AppletAnalogOutputWire0 + n);
}
constexpr WORD DigitalWire(WORD n)
{
    return static_cast<WORD>(AppletDigitalOutputWire0 + n);
}
// Side 0 is the bus's send and side 1 its return, as the return cases below show with Routing(3,
// 1) and Routing(1, 1).
Event Routing(WORD bus, WORD side)
{
    return {VarimixAuxBusRouting, VarimixParamWords(bus, side)};
}
// The bytes are the routed flag, the digital flag, and the left and right outputs; for example,
// routing to digital outputs 0 and 3 is MixRouting(1, 1, 0, 3).
Event MixRouting(BYTE routed, BYTE digital, BYTE left, BYTE right)
{
    return {VarimixStereoMixRouting, VarimixParamBytes(routed, digital, left, right)};
}

// The expected lists are sorted before they are compared with Added(), so each case can list its
// patches in any order.
std::vector<Patch> Sorted(std::vector<Patch> patches)
{
    std::sort(patches.begin(), patches.end());
    return patches;
}

TEST_F(AuxBusTest, TheStereoMixMovesBetweenFreeOutputPairs)
{
    ZarnRouteStereoMixPhysicalOutput(0, 0, 1);
    EXPECT_EQ(Sorted({MixerToWire(0, AnalogWire(0)), MixerToWire(1, AnalogWire(1))}), Added());
    ZarnRouteStereoMixPhysicalOutput(0, 1, 2); // output 1 is the mix's own
    // The overlapping pair was refused: the right output is still 1, and the event list below has
    // no entry for the call.
    EXPECT_EQ(1, ZarnGetStereoMixRightPhysicalOutput());
    // A move to a free pair disconnects the old pair first, so it shows in the events as
    // MixRouting(0, 0, 0, 0) followed by the new routing.
    ZarnRouteStereoMixPhysicalOutput(0, 2, 3);
    EXPECT_EQ(Sorted({MixerToWire(0, AnalogWire(2)), MixerToWire(1, AnalogWire(3))}), Added());
    // "ao 001100" marks analog outputs 2 and 3, the mix's new pair; nothing else is in use.
    EXPECT_EQ("ai 0000 di 0000 us 0000000000 ao 001100 do 0000 ms 0000 md 0000 mu 0000000000", InUse());
    // Preset to values the call must overwrite, so the checks prove it wrote them.
    int aux = 5;
    WORD index = 9;
    // Output 3, the mix's right output, is reported with aux 0 and index 1; compare bus 2's output
    // later, which is reported as aux 1, index 2.
    EXPECT_EQ(1, ZarnFindWherePhysicalOutputUsed(0, 3, &aux, &index));
    EXPECT_EQ(0, aux);
    EXPECT_EQ(1, index);
    ZarnRouteStereoMixPhysicalOutput(1, 0, 3);
    EXPECT_EQ(Sorted({MixerToWire(0, DigitalWire(0)), MixerToWire(1, DigitalWire(3))}), Added());
    EXPECT_EQ(1, ZarnIsStereoMixRoutedToDigitalOutputs());
    // None of these three refusals posts an event; the event list goes straight from the digital
    // routing to the single unroute.
    ZarnRouteStereoMixPhysicalOutput(1, 1, 4); // no digital output 4
    ZarnRouteStereoMixPhysicalOutput(0, 6, 0); // no analog output 6
    ZarnRouteStereoMixPhysicalOutput(1, 2, 2); // one output twice is no pair
    ZarnRouteStereoToNothing();
    // The second call finds nothing routed and posts nothing, as the single trailing MixRouting(0,
    // 0, 0, 0) shows.
    ZarnRouteStereoToNothing();
    EXPECT_EQ(StartupPatches(), Patches());
    EXPECT_EQ(NothingInUse(), InUse());
    EXPECT_EQ(0, ZarnIsStereoMixRoutedToAnything());
    EXPECT_EQ(0, ZarnGetStereoMixLeftPhysicalOutput());
    // The first routing posts one event, each move posts an unroute and then a route, and the
    // final unroute posts one.
    EXPECT_EQ((std::vector<Event>{MixRouting(1, 0, 0, 1), MixRouting(0, 0, 0, 0), MixRouting(1, 0, 2, 3),
                                  MixRouting(0, 0, 0, 0), MixRouting(1, 1, 0, 3), MixRouting(0, 0, 0, 0)}),
              TakeEvents());
}

TEST_F(AuxBusTest, StereoMixLevelAndMute)
{
    ZarnSetStereoMixLevel(0, 1234);
    ZarnSetStereoMixLevel(1, 4321);
    // 256 reads back as 1 and sets the DSP's master mute to 1.0; a WORD level maps onto 0..1 as
    // level / 65535.
    ZarnSetStereoMixMute(256);
    EXPECT_EQ(1234, ZarnGetStereoMixLevel(0));
    EXPECT_EQ(4321, ZarnGetStereoMixLevel(1));
    EXPECT_EQ(1, ZarnGetStereoMixMute());
    EXPECT_DOUBLE_EQ(1234 / 65535.0, fxtest::Value(Engine().mixer.masterVolumeLeft));
    EXPECT_DOUBLE_EQ(4321 / 65535.0, fxtest::Value(Engine().mixer.masterVolumeRight));
    EXPECT_DOUBLE_EQ(1.0, fxtest::Value(Engine().mixer.masterMute));
    // The two level events differ only in their last byte, side 0 and then side 1.
    EXPECT_EQ((std::vector<Event>{{VarimixLevel, VarimixParamBytes(5, 0, 0, 0)},
                                  {VarimixLevel, VarimixParamBytes(5, 0, 0, 1)},
                                  {VarimixMute, VarimixParamBytes(5, 0, 2, 0)}}),
              TakeEvents());
}

TEST_F(AuxBusTest, EachBusKindConnectsRecordsAndAnnounces)
{
    struct Case {
        const char* call;
        std::function<int()> run;
        std::vector<Patch> added; // by this call
        std::vector<Event> events;
        // The bus's record after all cases have run, not after this case alone; it is checked only
        // for the last case of each bus.
        AuxBusRecord record;
    };
    const Case cases[] = {
        {"bus 0 to the chorus",
         [] { return ZarnAssignAuxBusToStereoEffect(0, EffectChorus); },
         {{AppletMixer, 2, AppletChorus, 0},
          {AppletMixer, 3, AppletChorus, 1},
          {AppletChorus, 0, AppletMixer, 24},
          {AppletChorus, 1, AppletMixer, 25}},
         {Routing(0, 0), Routing(0, 1)},
         {AuxStereoEffect, EffectChorus, 0, 1, AuxStereoEffect, 0, 1, 65535}},
        {"bus 2 to analog outputs 4, 5",
         [] { return ZarnAssignAuxBusToPhysicalOutputPair(2, 0, 4, 5); },
         {MixerToWire(6, AnalogWire(4)), MixerToWire(7, AnalogWire(5))},
         {Routing(2, 0)},
         {AuxAnalogPair, 0, 4, 5, AuxNothing, kNone, kNone, 65535}},
        {"bus 3 to digital outputs 0, 1",
         [] { return ZarnAssignAuxBusToPhysicalOutputPair(3, 1, 0, 1); },
         {MixerToWire(8, DigitalWire(0)), MixerToWire(9, DigitalWire(1))},
         {Routing(3, 0)},
         {AuxDigitalPair, 0, 0, 1, AuxNothing, kNone, kNone, 65535}},
        {"bus 3 returns from digital inputs 2, 3",
         [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(3, 1, 2, 3); },
         {{AppletPorts, 22, AppletMixer, 30}, {AppletPorts, 23, AppletMixer, 31}},
         {Routing(3, 1)},
         {AuxDigitalPair, 0, 0, 1, AuxDigitalPair, 2, 3, 65535}},
        {"bus 1 returns from analog inputs 1, 0",
         [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(1, 0, 1, 0); },
         {{AppletPorts, 17, AppletMixer, 26}, {AppletPorts, 16, AppletMixer, 27}},
         {Routing(1, 1)},
         {AuxNothing, kNone, kNone, kNone, AuxAnalogPair, 1, 0, 65535}},
    };
    std::vector<Patch> added;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(1, c.run());
        // Added() reports every patch added since startup, so the expected list builds up across
        // the cases.
        added.insert(added.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Sorted(added), Added());
        EXPECT_EQ(c.events, TakeEvents());
    }
    for (WORD bus = 0; bus < kAuxBuses; ++bus) {
        if (bus == 1) continue;
        // Bus 0 is checked against case 0 and bus 2 against case 1; bus 3 is checked against case
        // 3, whose record holds both the send from case 2 and its own return.
        const Case& c = cases[bus == 0 ? 0 : bus == 2 ? 1 : 3];
        const AuxBusRecord& r = *Engine().auxBuses[bus];
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.record.sendKind, r.sendKind);
        EXPECT_EQ(c.record.effect, r.effect);
        EXPECT_EQ(c.record.sendLeft, r.sendLeft);
        EXPECT_EQ(c.record.sendRight, r.sendRight);
        EXPECT_EQ(c.record.returnKind, r.returnKind);
        EXPECT_EQ(c.record.returnLeft, r.returnLeft);
        EXPECT_EQ(c.record.returnRight, r.returnRight);
    }
    // Worked out from the cases: analog inputs 0 and 1 are bus 1's return, digital inputs 2 and 3
    // are bus 3's, analog outputs 4 and 5 are bus 2's send, and digital outputs 0 and 1 are bus
    // 3's.
    EXPECT_EQ("ai 1100 di 0011 us 0000000000 ao 000011 do 1100 ms 0000 md 0000 mu 0000000000", InUse());

    // The chorus: both inputs taken by bus 0, its outputs free, fully wet on the DSP.
    EXPECT_EQ(1, ZarnEffectInputInUse(EffectChorus, 1));
    // Chorus input 1 reports bus 0 as its user index and channel 1, the right side of the bus's
    // send.
    EXPECT_EQ(6, ZarnGetEffectInputUsageType(EffectChorus, 1));
    EXPECT_EQ(0, ZarnGetEffectInputUsageTypeIndex(EffectChorus, 1));
    EXPECT_EQ(1, ZarnGetEffectInputUsageTypeChnlIndex(EffectChorus, 1));
    EXPECT_EQ(0, ZarnEffectOuputInUse(EffectChorus, 0));
    EXPECT_DOUBLE_EQ(100.0, ZarnGetEffectParam(EffectChorus, 6));

    // Where the physical ports went, and the getters.
    int aux = 0, digital = 0;
    // Preset to 9 so that a value left unwritten would show.
    WORD index = 9, first = 9, second = 9;
    EXPECT_EQ(1, ZarnFindWherePhysicalOutputUsed(0, 5, &aux, &index));
    EXPECT_EQ(1, aux);
    EXPECT_EQ(2, index);
    // Digital input 3 belongs to bus 3's return: aux 1, index 3.
    EXPECT_EQ(1, ZarnFindWherePhysicalInputUsed(1, 3, &aux, &index));
    EXPECT_EQ(1, aux);
    EXPECT_EQ(3, index);
    EXPECT_EQ(1, ZarnIsAuxBusConnectedToPhysicalOutput(3, &digital, &first, &second));
    EXPECT_EQ(1, digital);
    EXPECT_EQ(1, second);
    // Bus 0 returns from its effect, not from a physical input, so the answer is 0.
    EXPECT_EQ(0, ZarnIsAuxBusReturnConnectedToPhysicalInput(0, &digital, &first, &second));
    EXPECT_EQ(1, ZarnIsAuxBusReturnConnectedToPhysicalInput(1, &digital, &first, &second));
    EXPECT_EQ(0, digital);
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, ZarnIsAuxBusConnectedToEffect(0));
    EXPECT_EQ(EffectChorus, ZarnGetAuxBusEffect(0));
    EXPECT_EQ(1, ZarnIsAuxBusConnectedToNothing(1));
    // Bus 1 sends nowhere but returns from analog inputs 1 and 0.
    EXPECT_EQ(0, ZarnIsAuxBusReturnConnectedToNothing(1));

    // Freeing bus 3's send leaves bus 2's outputs and bus 3's return alone.
    ZarnAssignAuxBusToNothing(3);
    EXPECT_EQ((std::vector<Event>{Routing(3, 0)}), TakeEvents());
    // Only bus 3's two send patches leave the expected list; bus 2's outputs and bus 3's return
    // patches stay in it.
    std::erase(added, MixerToWire(8, DigitalWire(0)));
    std::erase(added, MixerToWire(9, DigitalWire(1)));
    EXPECT_EQ(Sorted(added), Added());

    // An effect bus's return is the effect's: freeing it alone does nothing,
    // freeing the bus frees both sides.
    ZarnAssignAuxBusReturnToNothing(0);
    EXPECT_TRUE(TakeEvents().empty());
    ZarnAssignAuxBusToNothing(0);
    EXPECT_EQ((std::vector<Event>{Routing(0, 0), Routing(0, 1)}), TakeEvents());
    // Freeing the bus released the chorus's inputs and outputs, so the chorus can be inserted
    // again.
    EXPECT_EQ(1, ZarnIsEffectAvailableForStereoInsertion(EffectChorus));
    ZarnAssignAuxBusToNothing(2);
    ZarnAssignAuxBusReturnToNothing(3);
    ZarnAssignAuxBusReturnToNothing(1);
    // With every side of every bus freed, the patches and in-use tables are back to their startup
    // state.
    EXPECT_EQ(StartupPatches(), Patches());
    EXPECT_EQ(NothingInUse(), InUse());
}

TEST_F(AuxBusTest, RefusalsChangeNothing)
{
    // The setup takes analog input 2 for a strip, analog outputs 0 and 1 for the mix, the flanger
    // for bus 0, and the reverb for an insert, so that each refusal below meets one of them.
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(2));
    ZarnRouteStereoMixPhysicalOutput(0, 0, 1);
    ASSERT_EQ(1, ZarnAssignAuxBusToStereoEffect(0, EffectFlanger));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, EffectReverb, 1, 1));
    // The setup's events are discarded so each refusal can be checked to post none.
    TakeEvents();
    const std::vector<Patch> before = Patches();
    const std::string inUse = InUse();
    struct Refusal {
        const char* call;
        std::function<int()> run;
    };
    const Refusal refusals[] = {
        {"bus 1 to bus 0's effect", [] { return ZarnAssignAuxBusToStereoEffect(1, EffectFlanger); }},
        {"bus 1 to an effect half inserted", [] { return ZarnAssignAuxBusToStereoEffect(1, EffectReverb); }},
        {"bus 1 to effect 16", [] { return ZarnAssignAuxBusToStereoEffect(1, 16); }},
        {"bus 4 to an effect", [] { return ZarnAssignAuxBusToStereoEffect(4, EffectChorus); }},
        {"bus 1 to the mix's outputs", [] { return ZarnAssignAuxBusToPhysicalOutputPair(1, 0, 1, 2); }},
        {"bus 1 to analog output 6", [] { return ZarnAssignAuxBusToPhysicalOutputPair(1, 0, 5, 6); }},
        {"bus 1 to digital output 4", [] { return ZarnAssignAuxBusToPhysicalOutputPair(1, 1, 4, 0); }},
        {"bus 4 to outputs", [] { return ZarnAssignAuxBusToPhysicalOutputPair(4, 0, 2, 3); }},
        {"bus 1 to analog output 3 twice", [] { return ZarnAssignAuxBusToPhysicalOutputPair(1, 0, 3, 3); }},
        {"bus 1 from the strip's input",
         [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(1, 0, 2, 3); }},
        {"bus 1 from analog input 4", [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(1, 0, 3, 4); }},
        {"bus 1 from digital input 1 twice",
         [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(1, 1, 1, 1); }},
        {"bus 0's return while it feeds an effect",
         [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(0, 1, 0, 1); }},
        {"bus 4's return", [] { return ZarnAssignAuxBusReturnToPhysicalInputPair(4, 1, 0, 1); }},
        {"bus 4 to nothing",
         [] {
             // These calls return nothing, so the lambda returns 0 to satisfy the loop; the real
             // checks are that patches, in-use tables and events stay unchanged.
             ZarnAssignAuxBusToNothing(4);
             ZarnAssignAuxBusReturnToNothing(4);
             ZarnSetAuxBusReturnLevel(4, 1);
             return 0;
         }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(0, r.run());
        EXPECT_EQ(before, Patches());
        EXPECT_EQ(inUse, InUse());
        EXPECT_TRUE(TakeEvents().empty());
    }
    // An out-of-range bus answers kNone for its effect, 0 rather than 1 for being connected to
    // nothing, and 0 for its return level.
    EXPECT_EQ(kNone, ZarnGetAuxBusEffect(4));
    EXPECT_EQ(0, ZarnIsAuxBusConnectedToNothing(4));
    EXPECT_EQ(0, ZarnGetAuxBusReturnLevel(4));
}

TEST_F(AuxBusTest, ReturnLevelGoesToTheAuxReturnStrip)
{
    // The DSP mixer's strips "Aux Return 1".."Aux Return 4" (choices 15-18).
    const MixerAppletBinding& m = Engine().mixer;
    // The mixer's level parameter belongs to whichever strip is selected, so reading it first
    // selects the bus's return strip.
    auto returnLevel = [&m](LONG bus) {
        fxtest::Put(m.stripSelection, 15 + bus);
        return fxtest::Value(m.level);
    };
    // All four return strips start at 0.25, so a write that went to the wrong strip would show.
    for (LONG bus = 0; bus < 4; ++bus) {
        fxtest::Put(m.stripSelection, 15 + bus);
        fxtest::Put(m.level, 0.25);
    }
    ZarnSetAuxBusReturnLevel(3, 40000);
    // 40000 / 65535 is about 0.61, on strip 18 only.
    EXPECT_DOUBLE_EQ(40000 / 65535.0, returnLevel(3));
    EXPECT_DOUBLE_EQ(0.25, returnLevel(2));
    EXPECT_DOUBLE_EQ(0.25, returnLevel(0));
    EXPECT_EQ(40000, ZarnGetAuxBusReturnLevel(3));
    // Bus 2's getter answers 65535 although its DSP strip holds 0.25, so the getter reads the
    // model's record, not the DSP.
    EXPECT_EQ(65535, ZarnGetAuxBusReturnLevel(2));
    EXPECT_EQ((std::vector<Event>{{VarimixAuxReturnLevel, VarimixParamWords(3, 2)}}), TakeEvents());
}

} // namespace
