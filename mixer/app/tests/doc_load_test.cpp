// The document reads a whole mixer from the engine (the recording fake): the
// strips of every kind with their values, the fixed levels, every effect's
// values and ranges in the fixed order, and, through the wrappers the views
// use, the inserts, aux buses, record selection and MIDI routing.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "varimix/varimix_ids.h"

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using varimix_testing::VarimixReply;

// Checks one strip set against its scripted values. It checks the kind and index, then the level,
// pan and both aux sends as words, then the level's tag. The tag's first two fields are the strip
// kind and index, the third is 0 and the last is 0xFFFF, so mono strip 1 carries {StripMonoAnalog,
// 1, 0, 0xFFFF}.
void ExpectStrip(CStripParamSet* set, WORD type, WORD index, const StripValues& values)
{
    // An ASSERT here returns only from this helper, so a missing strip fails the test while the
    // caller still checks the remaining strips.
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetType(), type);
    EXPECT_EQ(set->GetIndex(), index);
    EXPECT_EQ(set->GetLevel()->GetWord(), values.level);
    EXPECT_EQ(set->GetPan()->GetWord(), values.pan);
    EXPECT_EQ(set->GetAuxSend(0)->GetWord(), values.sends[0]);
    EXPECT_EQ(set->GetAuxSend(1)->GetWord(), values.sends[1]);
    EXPECT_EQ(set->GetLevel()->GetTag(), (ParamTag{type, index, 0, 0xFFFF}));
    EXPECT_FALSE(set->GetLevel()->GetRangeLimit()) << "strip values keep the full 16-bit range";
}

// Adds no members of its own: the engine fake, the document, Script, StartDocument and TakeCalls
// all come from MixdeskDocTest.
class DocLoadTest : public MixdeskDocTest {};

TEST_F(DocLoadTest, EveryStripKindIsReadWithItsValues)
{
    // The mixer is kept so the expectations below compare against the same values the fake was
    // scripted with.
    const ScriptedMixer mixer = TypicalMixer();
    Script(*fake.Get(), mixer);
    StartDocument();

    // ASSERT rather than EXPECT: with a wrong count, the loops below would pair strips with the
    // wrong scripted entries.
    ASSERT_EQ(doc->GetMonoAnalogStripSetCount(), 2);
    ASSERT_EQ(doc->GetStereoDigitalStripSetCount(), 1);
    ASSERT_EQ(doc->GetUserStripSetCount(), 3);
    for (WORD i = 0; i < 2; ++i)
        ExpectStrip(doc->GetMonoAnalogStripParams(i), StripMonoAnalog, i, mixer.mono[i]);
    ExpectStrip(doc->GetStereoDigitalStripParams(0), StripStereoDigital, 0, mixer.digital[0]);
    for (WORD i = 0; i < 3; ++i)
        ExpectStrip(doc->GetUserStripParams(i), StripUser, i, mixer.user[i]);
    ExpectStrip(doc->GetWaveStripParams(), StripWave, 0, mixer.wave);
    ExpectStrip(doc->GetMidiStripParams(), StripMidi, 0, mixer.midi);
    // One past the last mono strip gives null. The stereo mix has no strip set at all, and its two
    // levels are reached through GetStereoMixLevelParam instead.
    EXPECT_EQ(doc->GetMonoAnalogStripParams(2), nullptr);
    EXPECT_EQ(doc->GetStripParams(StripStereoMix, 0), nullptr);

    // There are four aux buses, indices 0 to 3; index 4 gives null below.
    for (WORD bus = 0; bus < 4; ++bus)
        EXPECT_EQ(doc->GetAuxReturnLevelParam(bus)->GetWord(), mixer.auxReturns[bus]);
    EXPECT_EQ(doc->GetAuxReturnLevelParam(4), nullptr);
    EXPECT_EQ(doc->GetStereoMixLevelParam(0)->GetWord(), 600);
    EXPECT_EQ(doc->GetStereoMixLevelParam(1)->GetWord(), 601);
    EXPECT_EQ(doc->GetRecordLevelParam()->GetWord(), 700);
    EXPECT_EQ(doc->GetAnalogGainParam(0)->GetWord(), 800);
    EXPECT_EQ(doc->GetAnalogGainParam(1)->GetWord(), 801);
    // Each fixed level carries its own kind in the tag. Analog gain is 9, with the input as index
    // and 0xFFFF third. The record level is 8 with index 0xFFFF, the stereo-mix side is 5 and the
    // aux return bus is 6. Write-through chooses the engine call by this kind.
    EXPECT_EQ(doc->GetAnalogGainParam(1)->GetTag(), (ParamTag{9, 1, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(doc->GetRecordLevelParam()->GetTag(), (ParamTag{8, 0xFFFF, 0, 0xFFFF}));
    EXPECT_EQ(doc->GetStereoMixLevelParam(1)->GetTag(), (ParamTag{5, 1, 0, 0xFFFF}));
    EXPECT_EQ(doc->GetAuxReturnLevelParam(3)->GetTag(), (ParamTag{6, 3, 0, 0xFFFF}));
    // With changed-only off, a master meter notifies on every assignment, even of an unchanged
    // reading.
    EXPECT_FALSE(doc->GetMasterMeter(0)->GetChangedOnly());
    EXPECT_FALSE(doc->GetMasterMeter(1)->GetChangedOnly());

    // Reading writes nothing back and leaves the notifications alone.
    for (const std::string& call : TakeCalls())
        EXPECT_EQ(call.find("Set"), std::string::npos) << call;
}

TEST_F(DocLoadTest, EffectValuesAndRangesAreReadInTheFixedOrder)
{
    Script(*fake.Get(), TypicalMixer());
    StartDocument();
    // Member order inside a set need not match the engine's parameter order, so the engine index
    // is taken from GetMemberParamIndex.
    for (WORD effect = 0; effect < kEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        CEffectParamSet* set = doc->GetEffectParamSet(effect);
        ASSERT_NE(set, nullptr);
        for (int member = 0; member < set->GetMemberCount(); ++member) {
            const WORD parameter = set->GetMemberParamIndex(member);
            CDoubleParameter* value = set->GetMember(member);
            EXPECT_EQ(value->GetValue(), EffectValue(effect, parameter));
            // The expected range is min -(effect + 1) and max effect * 100 + parameter + 1. For
            // effect 6, parameter 2, that gives -7 to 603.
            EXPECT_EQ(value->GetMin(), -(effect + 1.0));
            EXPECT_EQ(value->GetMax(), effect * 100.0 + parameter + 1);
            EXPECT_TRUE(value->GetRangeLimit());
        }
    }
    // Index 16, one past the last effect the loop visits, gives null.
    EXPECT_EQ(doc->GetEffectParamSet(16), nullptr);

    // Effects 1, 0, 2, 3, 5, 4, 6, 7, 8-15; in each, the values, then the ranges.
    std::vector<int> effects;
    std::vector<std::string> distortion;
    for (const std::string& call : TakeCalls()) {
        // A prefix test: rfind at position 0 matches calls that start with the name. Both
        // ZarnGetEffectParam and ZarnGetEffectParamRange are kept, and every other call is
        // skipped.
        if (call.rfind("ZarnGetEffectParam", 0) != 0) continue;
        // stoi reads the digits after the opening parenthesis and stops at the comma, giving the
        // effect number.
        const int effect = std::stoi(call.substr(call.find('(') + 1));
        // Runs of calls for one effect collapse to one entry, so an effect read in two separate
        // runs would appear twice and fail the order check.
        if (effects.empty() || effects.back() != effect) effects.push_back(effect);
        if (effect == 6) distortion.push_back(call);
    }
    EXPECT_THAT(effects, ElementsAre(1, 0, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // The distortion set asks engine parameters 2, 1, 0, 3, 4 in its member order, first for
    // values and then, in the same order, for ranges.
    EXPECT_THAT(distortion,
                ElementsAre("ZarnGetEffectParam(6, 2, &)", "ZarnGetEffectParam(6, 1, &)",
                            "ZarnGetEffectParam(6, 0, &)", "ZarnGetEffectParam(6, 3, &)",
                            "ZarnGetEffectParam(6, 4, &)", "ZarnGetEffectParamRange(6, 2, &, &)",
                            "ZarnGetEffectParamRange(6, 1, &, &)", "ZarnGetEffectParamRange(6, 0, &, &)",
                            "ZarnGetEffectParamRange(6, 3, &, &)", "ZarnGetEffectParamRange(6, 4, &, &)"));
}

TEST_F(DocLoadTest, TheCompressorMetersTakeAnyReadingUntilTheirRangeIsLoaded)
{
    // Before loading, the range limit is off: a reading far outside passes.
    CCompressorParamSet compressor;
    // A freshly made set has read no range yet, so Assign stores -500 unchanged.
    compressor.GetMember(CCompressorParamSet::kInputMeterMember)->Assign(-500);
    EXPECT_EQ(compressor.GetMember(CCompressorParamSet::kInputMeterMember)->GetValue(), -500);

    Script(*fake.Get(), TypicalMixer());
    StartDocument();
    // Effect 7 is the compressor here. Its input meter member's lower bound works out as -(7 + 1)
    // = -8.
    CDoubleParameter* input = doc->GetEffectParamSet(7)->GetMember(CCompressorParamSet::kInputMeterMember);
    input->Assign(-500);
    EXPECT_EQ(input->GetValue(), -8) << "clamped to the engine's range of parameter 6";
}

TEST_F(DocLoadTest, MoreStripsThanThePoolHoldsStopAtThePool)
{
    ScriptedMixer mixer = TypicalMixer();
    Script(*fake.Get(), mixer);
    // The engine claims five strips of kind 1, the stereo digital kind, and the count is expected
    // to stop at the pool size.
    fake->SetValue("ZarnGetStripCount", {"1"}, 5);
    StartDocument();
    EXPECT_EQ(doc->GetStereoDigitalStripSetCount(), kMaxStereoDigitalStrips);
}

TEST_F(DocLoadTest, AFailedReadLeavesTheValueAsItWas)
{
    Script(*fake.Get(), TypicalMixer());
    // Only the pan reads and every range read fail; all other reads still succeed.
    fake->FailMethod("ZarnGetStripPan", E_FAIL);
    fake->FailMethod("ZarnGetEffectParamRange", E_FAIL);
    StartDocument();
    EXPECT_EQ(doc->GetMonoAnalogStripParams(0)->GetPan()->GetWord(), 0) << "never read";
    // One failed read does not stop the rest of the strip, so its level still comes in.
    EXPECT_EQ(doc->GetMonoAnalogStripParams(0)->GetLevel()->GetWord(), 1000);
    CDoubleParameter* reverbDecay = doc->GetEffectParamSet(0)->GetMember(0);
    // Effect 0, member 0 still gets its value 0.5, because only the range read failed.
    EXPECT_EQ(reverbDecay->GetValue(), 0.5);
    EXPECT_FALSE(reverbDecay->GetRangeLimit()) << "no range read, none enforced";

    // A failed value read keeps the value the set had.
    fake->FailMethod("ZarnGetEffectParam", E_FAIL);
    // Reloads effect 0 alone, now with the value reads failing as well.
    doc->LoadEffectParamsFromEngine(0);
    EXPECT_EQ(reverbDecay->GetValue(), 0.5);
}

// The rest of the mixer the views read through the document.
TEST_F(DocLoadTest, InsertsAuxBusesRecordSelectAndMidiRoutingAreReadThroughTheWrappers)
{
    Script(*fake.Get(), TypicalMixer());
    // Insert answers are keyed by the same arguments the wrappers are called with below.
    fake->SetValue("ZarnGetStripInsertCount", {"1", "0", "1"}, 2);
    fake->SetValue("ZarnGetStripInsertedEffectAt", {"1", "0", "1", "1"}, 12);
    fake->SetValue("ZarnGetStripInsertedEffectInput", {"1", "0", "1", "1"}, 1);
    // Bus 0 on an effect, bus 1 on a digital output pair, bus 2 on nothing,
    // bus 3 answering none of these.
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", {"0"}, 1);
    fake->SetValue("ZarnGetAuxBusEffect", {"0"}, 3);
    // For bus 1, the reply's three values fill the out-arguments in turn: a digital flag of 1,
    // then outputs 2 and 3.
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"1"}, VarimixReply{S_OK, {1, 2, 3}, {}});
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"2"}, 1);
    fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", {"0"}, 1);
    fake->SetReply("ZarnIsAuxBusReturnConnectedToPhysicalInput", {"1"}, VarimixReply{S_OK, {0, 2, 3}, {}});
    // Only channel 9 under first argument 0 is routed. Any unscripted pair reads 0, so channel 8
    // reports not routed.
    fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"0", "9"}, 1);
    fake->SetValue("ZarnGetMidiChannelUserSource", {"1", "4"}, 7);
    StartDocument();

    EXPECT_EQ(doc->GetStripInsertCount(1, 0, 1), 2);
    EXPECT_EQ(doc->GetStripInsertedEffectAt(1, 0, 1, 1), 12);
    EXPECT_EQ(doc->GetStripInsertedEffectInput(1, 0, 1, 1), 1);

    // Sentinel starting values, so that an out-argument left untouched shows.
    int digital = -1;
    WORD value = 0;
    // Send routing answers 1 for an effect (value is the effect number), 2 for a physical output
    // pair, 0 for nothing and -1 when no query says yes.
    EXPECT_EQ(doc->GetAuxBusSendRouting(0, &digital, &value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(doc->GetAuxBusSendRouting(1, &digital, &value), 2);
    EXPECT_EQ(digital, 1);
    EXPECT_EQ(value, 2) << "the first output; the second is dropped";
    EXPECT_EQ(doc->GetAuxBusSendRouting(2, &digital, &value), 0);
    EXPECT_EQ(doc->GetAuxBusSendRouting(3, &digital, &value), -1);
    // The return side uses the same codes: 0 for nothing, 2 for a physical input pair and -1 for
    // none.
    EXPECT_EQ(doc->GetAuxBusReturnRouting(0, &digital, &value), 0);
    EXPECT_EQ(doc->GetAuxBusReturnRouting(1, &digital, &value), 2);
    EXPECT_EQ(digital, 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(doc->GetAuxBusReturnRouting(2, &digital, &value), -1);

    EXPECT_TRUE(doc->IsMidiChannelRoutedToMidiSubmix(0, 9));
    EXPECT_FALSE(doc->IsMidiChannelRoutedToMidiSubmix(0, 8));
    EXPECT_EQ(doc->GetMidiChannelUserSource(1, 4), 7);
}

TEST_F(DocLoadTest, TheRecordSelectionSplitsOffItsOutputVariant)
{
    // No script: the record select mode is scripted case by case below.
    StartDocument();
    struct Case {
        WORD engineMode;
        WORD mode;
        int variant; // 9: untouched
    } cases[] = {{3, 3, 9}, {9, 9, 9}, {10, 0, 1}, {14, 4, 1}, {19, 9, 1}, {20, 0, 0}, {25, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineMode);
        // The reply's three values fill the first two out-arguments with 6 and 7, and the engine
        // mode with the case's number.
        fake->SetReply("ZarnGetRecordSelectMode", {}, VarimixReply{S_OK, {6, 7, double(c.engineMode)}, {}});
        // a starts at 10 so the last recorded call can show that the caller's value is passed in.
        WORD a = 10, b = 0;
        int variant = 9;
        EXPECT_EQ(doc->GetRecordSelectMode(&a, &b, &variant), c.mode);
        EXPECT_EQ(variant, c.variant);
        EXPECT_EQ(a, 6);
        EXPECT_EQ(b, 7);
    }
    EXPECT_EQ(fake->Calls().back(), "ZarnGetRecordSelectMode(&10, &, &)")
        << "the caller's first value goes in";
}

} // namespace
} // namespace mixdesk_tests
