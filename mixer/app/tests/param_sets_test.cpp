// The strip and effect parameter sets: their tags, which member models which
// engine parameter, and values taken from the engine without writing back.

#include "mixer/app/effect_param_sets.h"
#include "mixer/app/strip_param_set.h"

#include "controls/testing/spy_observer.h"
#include "controls/testing/spy_param_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ::testing::ElementsAreArray;

TEST(StripParamSet, BindTagsTheFourValuesAndSetIndexRenumbersThem)
{
    SpyParamSink sink;
    CStripParamSet set;
    set.Bind(&sink, 0, 2);
    EXPECT_EQ(set.GetType(), 0);
    EXPECT_EQ(set.GetIndex(), 2);
    // The tag's first two fields are the type and index given to Bind. The third is 0 for level, 1
    // for pan and 4 for sends, and the fourth is the send number, or 0xFFFF when there is none.
    EXPECT_EQ(set.GetLevel()->GetTag(), (ParamTag{0, 2, 0, 0xFFFF}));
    EXPECT_EQ(set.GetPan()->GetTag(), (ParamTag{0, 2, 1, 0xFFFF}));
    EXPECT_EQ(set.GetAuxSend(0)->GetTag(), (ParamTag{0, 2, 4, 0}));
    EXPECT_EQ(set.GetAuxSend(1)->GetTag(), (ParamTag{0, 2, 4, 1}));
    // Only two sends exist, so asking for send 2 gives null.
    EXPECT_EQ(set.GetAuxSend(2), nullptr);

    // A lower strip went: later writes reach strip 1.
    set.SetIndex(1);
    // A single write reaches the sink once, tagged with the new index 1.
    set.GetLevel()->SetValue(1234);
    ASSERT_EQ(sink.Calls().size(), 1u);
    EXPECT_EQ(sink.Calls()[0].tag, (ParamTag{0, 1, 0, 0xFFFF}));
    EXPECT_EQ(sink.Calls()[0].valueThen, 1234);
    EXPECT_EQ(set.GetAuxSend(1)->GetTag(), (ParamTag{0, 1, 4, 1}));

    // The type is stored only.
    set.SetType(4);
    EXPECT_EQ(set.GetType(), 4);
    // SetType changes what GetType reports but not the tags, which keep the kind given at Bind.
    EXPECT_EQ(set.GetPan()->GetTag().kind, 0);
}

// One row per effect set. members lists, in member order, the engine parameter each member stands
// for; notAnswered lists listed parameters for which GetParam still returns null.
struct SetCase {
    const char* name;
    std::unique_ptr<CEffectParamSet> (*make)();
    WORD effect;
    std::vector<WORD> members;     // engine parameter index of each member
    std::vector<WORD> notAnswered; // GetParam(p) null although p is a member
};

template <class T> std::unique_ptr<CEffectParamSet> Make()
{
    return std::make_unique<T>();
}
// The EQ sets take their effect id in the constructor, so the id is a template argument here.
template <class T, WORD Effect> std::unique_ptr<CEffectParamSet> MakeEq()
{
    return std::make_unique<T>(Effect);
}

// Distortion's members run in a different order from its parameters, so member 0 stands for
// parameter 2. The compressor's parameters 6 and 7, and every listed EQ parameter, are members
// that GetParam does not return.
const SetCase kSets[] = {
    {"reverb", Make<CReverbParamSet>, 0, {0, 1, 2, 3, 4, 5, 6}, {}},
    {"chorus", Make<CChorusParamSet>, 1, {0, 1, 2, 3, 6}, {}},
    {"flanger", Make<CFlangerParamSet>, 2, {0, 1, 2, 3, 6}, {}},
    {"stereo echo", Make<CStereoEchoParamSet>, 3, {0, 1, 2, 4}, {}},
    {"auto-wah", Make<CAutoWahParamSet>, 4, {0, 1, 2, 3, 4, 5, 6}, {}},
    {"pitch shifter", Make<CPitchShifterParamSet>, 5, {0, 1, 2}, {}},
    {"distortion", Make<CDistortionParamSet>, 6, {2, 1, 0, 3, 4}, {}},
    {"compressor", Make<CCompressorParamSet>, 7, {0, 1, 2, 3, 4, 5, 6, 7}, {6, 7}},
    {"shelving EQ 3", MakeEq<CShelvingEqParamSet, 10>, 10, {1, 2}, {1, 2}},
    {"parametric EQ 1", MakeEq<CParametricEqParamSet, 12>, 12, {0, 1, 2}, {0, 1, 2}},
};

TEST(EffectParamSets, EachSetModelsItsParametersInMemberOrder)
{
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEffectParamSet> set = c.make();
        EXPECT_EQ(set->GetEffectId(), c.effect);
        ASSERT_EQ(set->GetMemberCount(), static_cast<int>(c.members.size()));
        // Parameters 0 to 9 are probed, which covers every listed index and some beyond. An
        // answered parameter must give the very member that models it; any other gives null.
        for (WORD parameter = 0; parameter < 10; ++parameter) {
            auto member = std::find(c.members.begin(), c.members.end(), parameter);
            const bool answered =
                member != c.members.end() &&
                std::find(c.notAnswered.begin(), c.notAnswered.end(), parameter) == c.notAnswered.end();
            CDoubleParameter* expected =
                answered ? set->GetMember(static_cast<int>(member - c.members.begin())) : nullptr;
            EXPECT_EQ(set->GetParam(parameter), expected) << "parameter " << parameter;
        }
        for (std::size_t member = 0; member < c.members.size(); ++member)
            EXPECT_EQ(set->GetMemberParamIndex(static_cast<int>(member)), c.members[member]);
        // Both out-of-range member positions, -1 and the count, give null.
        EXPECT_EQ(set->GetMember(-1), nullptr);
        EXPECT_EQ(set->GetMember(set->GetMemberCount()), nullptr);
    }
}

TEST(EffectParamSets, TheEdgeCasesOfGetParam)
{
    CChorusParamSet chorus;
    EXPECT_EQ(chorus.GetParam(4), nullptr) << "the LFO phase is not modelled";
    EXPECT_EQ(chorus.GetParam(6), chorus.GetMember(4));
    CDistortionParamSet distortion;
    EXPECT_EQ(distortion.GetParam(0), distortion.GetMember(2));
    CShelvingEqParamSet shelving(8);
    EXPECT_EQ(shelving.GetParam(1), nullptr);
    EXPECT_NE(shelving.GetMember(0), nullptr);
}

TEST(EffectParamSets, BindTagsEveryMemberButTheCompressorsMeters)
{
    SpyParamSink sink;
    CCompressorParamSet compressor;
    compressor.Bind(&sink, 7, 7);
    for (int member = 0; member < 6; ++member) {
        EXPECT_EQ(compressor.GetMember(member)->GetSink(), &sink);
        // A bound member's tag holds the two Bind arguments, 0xFFFF in the third field and the
        // engine parameter index in the fourth; for the compressor's first six members that index
        // equals the member position.
        EXPECT_EQ(compressor.GetMember(member)->GetTag(),
                  (ParamTag{7, 7, 0xFFFF, static_cast<WORD>(member)}));
        EXPECT_TRUE(compressor.GetMember(member)->GetChangedOnly());
    }
    // The two meter members stay unbound: no sink, an empty tag, and changed-only turned off.
    for (int member : {CCompressorParamSet::kInputMeterMember, CCompressorParamSet::kReductionMeterMember}) {
        EXPECT_EQ(compressor.GetMember(member)->GetSink(), nullptr);
        EXPECT_EQ(compressor.GetMember(member)->GetTag(), ParamTag{});
        EXPECT_FALSE(compressor.GetMember(member)->GetChangedOnly()) << "every reading reaches the meter";
    }
    CDistortionParamSet distortion;
    distortion.Bind(&sink, 7, 6);
    // Distortion's member 0 is tagged with parameter 2, its engine index, not its member position.
    EXPECT_EQ(distortion.GetMember(0)->GetTag(), (ParamTag{7, 6, 0xFFFF, 2}));
    CParametricEqParamSet eq(14);
    eq.Bind(&sink, 7, 14);
    EXPECT_EQ(eq.GetMember(2)->GetTag(), (ParamTag{7, 14, 0xFFFF, 2}));
}

TEST(EffectParamSets, ValuesFromTheEngineReachTheObserversAndAreNotWrittenBack)
{
    SpyParamSink sink;
    CDistortionParamSet distortion;
    distortion.Bind(&sink, 7, 6);
    SpyObserver observer;
    distortion.GetMember(0)->Attach(&observer, FALSE);
    // Six values for five members; only the first five are checked.
    const double values[] = {-3, 12, 40, 1500, 800, 99}; // one too many: ignored
    distortion.SetValuesFromEngine(values);
    for (int member = 0; member < 5; ++member)
        EXPECT_EQ(distortion.GetMember(member)->GetValue(), values[member]);
    // Only member 0 has the observer, and it sees one before/after pair for the engine update.
    EXPECT_THAT(observer.Events(), ElementsAreArray({ParamBeforeChange, ParamAfterChange}));
    // Values taken from the engine never reach the sink.
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_FALSE(distortion.GetMember(0)->GetFromEngine()) << "the flag is lowered again";

    // A control's change does write through.
    distortion.GetMember(1)->SetValue(13);
    ASSERT_EQ(sink.Calls().size(), 1u);
    // Member 1 stands for parameter 1, so its write is tagged with 1 in the last field.
    EXPECT_EQ(sink.Calls()[0].tag, (ParamTag{7, 6, 0xFFFF, 1}));
}

} // namespace
