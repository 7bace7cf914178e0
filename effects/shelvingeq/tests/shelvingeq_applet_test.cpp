// The shelving EQ through the in-memory host: its description, its parameter
// table, the shelves its Load writes (the first one at a cutoff of 0 Hz), the
// shelves its puts write, and its Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/shelvingeq/shelvingeq_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CShelvingEqApplet>;

constexpr const WCHAR* kType = u"Shelving Type";
constexpr const WCHAR* kCutoff = u"Cutoff Frequency";
constexpr const WCHAR* kGain = u"Gain";

// The all-pass coefficient of the default shelf (8000 Hz, 0 dB) as a word.
constexpr DWORD kDefaultCoefficient = 0x25D1F524;

const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kType, FxParamToggle, 0, 1, 1, 0, 0, 0, u"Low Shelving"},
    {kCutoff, FxParamContinuous, 80, 16000, 1, 8000, 0, 8000, u"8000 Hz"},
    {kGain, FxParamContinuous, -15, 15, 0.1, 0, 0, -1.5, u"-1.5 dB"},
};

// Scale, mix 1, mix 2 and coefficient in the order each shelf writes them.
std::vector<CallExpect> ShelfWrites(DWORD scale, DWORD mix1, DWORD mix2, DWORD coefficient)
{
    return {{FxOp::WriteRegister, {kShelfScale, scale}},
            {FxOp::WriteRegister, {kShelfMix1, mix1}},
            {FxOp::WriteRegister, {kShelfMix2, mix2}},
            {FxOp::WriteRegister, {kShelfCoefficient, coefficient}}};
}

const std::vector<DspExpect> kDefaultShelf = {
    RegisterIs(kShelfScale, 0xFFFFFFFC),
    RegisterIs(kShelfMix1, 0),
    RegisterIs(kShelfMix2, 0x7FFFFFFF),
    RegisterIs(kShelfCoefficient, kDefaultCoefficient),
};

TEST(ShelvingEqDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Shelving EQ", u"Shelving EQ");
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(ShelvingEqTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
    // The toggle calls every value but 0 a high shelf.
    ComPtr<IFxParam> type = bed.Param(kType);
    for (double value : {1.0, 2.0, 7.0, -1.0})
        EXPECT_EQ("High Shelving", WideToUtf8(fxtest::FormatValue(type.Get(), value))) << value;
}

// Each reset runs a whole shelf. The type's reset runs with the cutoff still
// at 0 Hz, where the coefficient has no value: it is written as 0, and the
// cutoff's reset rewrites it.
TEST(ShelvingEqTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    std::vector<CallExpect> expected = {{FxOp::LoadProgram, {369}}, {FxOp::GetProgramInterface, {}}};
    for (auto shelf : {ShelfWrites(0xFFFFFFFC, 0, 0x7FFFFFFF, 0),
                       ShelfWrites(0xFFFFFFFC, 0, 0x7FFFFFFF, kDefaultCoefficient),
                       ShelfWrites(0xFFFFFFFC, 0, 0x7FFFFFFF, kDefaultCoefficient)})
        expected.insert(expected.end(), shelf.begin(), shelf.end());
    ExpectCalls(calls, expected);
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();
    ExpectReadouts(bed, kDefaultShelf);
    const DspExpect coefficient[] = {FractionIs(kShelfCoefficient, 0.295470)};
    ExpectReadouts(bed, coefficient);
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("Eq1"));
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// The type's reset now runs with the old cutoff and gain; the end state is
// the default shelf all the same.
TEST(ShelvingEqTest, ReloadEndsAtTheDefaultShelf)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kType, 1));
    ASSERT_EQ(S_OK, bed.Put(kCutoff, 200));
    ASSERT_EQ(S_OK, bed.Put(kGain, 12));
    ASSERT_EQ(S_OK, bed.Unload());
    ASSERT_EQ(S_OK, bed.Load());
    ExpectReadouts(bed, kDefaultShelf);
    EXPECT_EQ(0, bed.applet().ShelvingType());
    EXPECT_EQ(8000, bed.applet().Cutoff());
    EXPECT_EQ(0, bed.applet().Gain());
}

TEST(ShelvingEqTest, PutsWriteTheWholeShelf)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"0 dB: scale 1, mix terms 0 and 1.0", {{kGain, 5}, {kGain, 0}}, kDefaultShelf, u"0 dB"},
        {"low shelf +15 dB: scale 4",
         {{kGain, 15}},
         {RegisterIs(kShelfScale, 0xFFFFFFF0), FractionIs(kShelfMix1, 0.577927),
          FractionIs(kShelfMix2, 0.827927), FractionIs(kShelfCoefficient, 0.626895)},
         u"15 dB"},
        {"high shelf +15 dB",
         {{kType, 1}, {kGain, 15}},
         {RegisterIs(kShelfScale, 0xFFFFFFF0), FractionIs(kShelfMix1, -0.577927),
          FractionIs(kShelfMix2, 0.827927), FractionIs(kShelfCoefficient, -0.126504)},
         u"15 dB"},
        {"low shelf -15 dB keeps scale 1",
         {{kGain, -15}},
         {RegisterIs(kShelfScale, 0xFFFFFFFC), FractionIs(kShelfMix1, -0.411086),
          FractionIs(kShelfMix2, 0.588914), FractionIs(kShelfCoefficient, -0.126504)},
         u"-15 dB"},
        {"high shelf -15 dB",
         {{kGain, -15}, {kType, 1}},
         {RegisterIs(kShelfScale, 0xFFFFFFFC), FractionIs(kShelfMix1, 0.411086),
          FractionIs(kShelfMix2, 0.588914), FractionIs(kShelfCoefficient, 0.626895)},
         u"High Shelving"},
        {"+6 dB: scale 2", {{kGain, 6}}, {RegisterIs(kShelfScale, 0xFFFFFFF8)}, u"6 dB"},
        {"+10 dB: scale 3", {{kGain, 10}}, {RegisterIs(kShelfScale, 0xFFFFFFF4)}, u"10 dB"},
        {"+20 dB clamped to +15", {{kGain, 20}}, {RegisterIs(kShelfScale, 0xFFFFFFF0)}, u"15 dB"},
        {"high shelf at 0 dB", {{kType, 1}}, kDefaultShelf, u"High Shelving"},
        {"back to a low shelf",
         {{kType, 1}, {kGain, 15}, {kType, 0}},
         {FractionIs(kShelfMix1, 0.577927)},
         u"Low Shelving"},
        {"type 5 clamped to a high shelf",
         {{kType, 5}, {kGain, 15}},
         {FractionIs(kShelfMix1, -0.577927)},
         u"15 dB"},
        {"cutoff 80 Hz", {{kCutoff, 80}}, {FractionIs(kShelfCoefficient, 0.989376)}, u"80 Hz"},
        {"cutoff 16000 Hz", {{kCutoff, 16000}}, {FractionIs(kShelfCoefficient, -0.124483)}, u"16000 Hz"},
        {"cutoff 0 Hz clamped to 80", {{kCutoff, 0}}, {FractionIs(kShelfCoefficient, 0.989376)}, u"80 Hz"},
        {"cutoff back to 8000 Hz", {{kCutoff, 80}, {kCutoff, 8000}}, kDefaultShelf, u"8000 Hz"},
    };
    RunPutCases<CShelvingEqApplet>(cases);
}

// Every write of a shelf is made whatever the others return.
TEST(ShelvingEqTest, AFailedWriteDoesNotStopTheRestOfTheShelf)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    bed.host().InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    EXPECT_EQ(S_OK, bed.Put(kGain, 15));
    const DspExpect expected[] = {RegisterIs(kShelfScale, 0xFFFFFFFC), FractionIs(kShelfMix1, 0.577927),
                                  FractionIs(kShelfMix2, 0.827927), FractionIs(kShelfCoefficient, 0.626895)};
    ExpectReadouts(bed, expected);
}

TEST(ShelvingEqAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnShelvingEQ", CLSID_ShelvingEqApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Shelving EQ", u"Shelving EQ");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("Eq1"));
    {
        EXPECT_EQ(3u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> gain = fxtest::FindParam(applet.Get(), kGain);
        ASSERT_TRUE(gain);
        EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 15));
        EXPECT_EQ(0xFFFFFFF0u, AsTesting(host.Get())->Register(handle, kShelfScale));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
