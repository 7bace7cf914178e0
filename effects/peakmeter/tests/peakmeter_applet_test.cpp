// The peak meter through the in-memory host: the hold register is set the way
// the DSP would leave it, then fetched through "Fetch and reset".

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/framework/testing/recording_sink.h"
#include "effects/peakmeter/peakmeter_applet.h"

#include <gtest/gtest.h>

namespace {

// The register the program's Max instruction keeps the running peak in. The tests write level
// words into it directly instead of playing audio.
constexpr FxRegisterId kHold = kPeakMeterHoldRegister;

class PeakMeterTest : public ::testing::Test {
  protected:
    // Every fixture test starts with the meter initialized and its program loaded. A failure here
    // ends the test before its body runs.
    void SetUp() override { ASSERT_EQ(S_OK, bed_.InitializeAndLoad()); }

    // Leaves `word` in the hold register as the running program would.
    void PlayLevel(DWORD word) { ASSERT_TRUE(bed_.host().SetRegister(bed_.Handle(), kHold, word)); }

    FxAppletTestBed<CPeakMeterApplet> bed_;
};

// Before Load the applet has no program handle. It still reports its info texts and its single
// mono input: port 0, patched to program input 0.
TEST(PeakMeterDescriptionTest, InfoTextsAndPortBeforeLoad)
{
    FxAppletTestBed<CPeakMeterApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    FxAppletInfo info = fxtest::Info(bed.Applet());
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(WString(u"Zarn Peak Meter"), info.longName);
    EXPECT_EQ(WString(u"Peak Meter"), info.shortName);
    EXPECT_NE(0, info.copyright[0]);
    EXPECT_NE(0, info.author[0]);
    EXPECT_EQ(WString(u"1.0"), info.version);
    EXPECT_EQ(WString(u""), info.extra);

    auto ports = fxtest::Ports(bed.Applet());
    ASSERT_EQ(1u, ports.size());
    // Seeded with 9 so that a getter that leaves its output untouched fails the checks instead of
    // passing on a zero.
    DWORD direction = 9;
    WORD number = 9;
    ports[0]->GetDirection(&direction);
    ports[0]->GetNumber(&number);
    EXPECT_EQ(FxPortInput, direction);
    EXPECT_EQ(0, number);
    EXPECT_EQ(u"In", fxtest::PortName(ports[0].Get()));
    EXPECT_EQ(0, bed.applet().Port(0)->PatchIndex());
    EXPECT_EQ(1, bed.applet().Port(0)->Channels());
}

TEST_F(PeakMeterTest, ParameterTable)
{
    // Peak is output-only over -186..0 in steps of 1 and starts at -186. The fetch action runs
    // 0..1 in steps of 1 and defaults to 0.
    const FxParamRow rows[] = {
        {u"Fetch and reset", FxParamAction, 0, 1, 1, 0, 0, 1, u"Unimplemented"},
        {u"Peak", FxParamInteger, -186, 0, 1, -186, 1, -6, u"-6 dB"},
    };
    CheckParamTable(bed_.Applet(), rows);
}

// Load reads and clears nothing, so a level held before the first fetch stays in the register.
TEST_F(PeakMeterTest, LoadReadsAndWritesNoRegisterAndPeakStartsAtTheFloor)
{
    EXPECT_TRUE(bed_.host().CallsOf(FxOp::ReadRegister).empty());
    EXPECT_TRUE(bed_.host().CallsOf(FxOp::WriteRegister).empty());
    EXPECT_TRUE(bed_.host().CallsOf(FxOp::WriteRegisterRamped).empty());
    EXPECT_EQ(-186, bed_.Value(u"Peak"));
    EXPECT_EQ(u"-186 dB", bed_.ValueText(u"Peak"));
    EXPECT_EQ(0, bed_.Value(u"Fetch and reset"));
}

TEST_F(PeakMeterTest, FetchTurnsTheHoldWordIntoDecibelsAndClearsIt)
{
    struct Row {
        DWORD word;
        INT decibels;
        const WCHAR* text;
    };
    // The rows fit 186 dB per full-scale word, counted up from -186 and truncated toward zero.
    // 0x40000000 is 0.5000000002 of 0x7FFFFFFF, which gives 93.00000004 - 186 = -92.99999996, so
    // -92. 0xFFFFFFFF, read unsigned, is about twice full scale and gives +186.
    const Row rows[] = {
        {0x7FFFFFFF, 0, u"0 dB"},       // full scale
        {0x00000000, -186, u"-186 dB"}, // silence
        {0xFFFFFFFF, 186, u"186 dB"},   // beyond full scale: not clamped to the range
        {0x80000000, 0, u"0 dB"},       {0x3FFFFFFF, -93, u"-93 dB"},
        {0x40000000, -92, u"-92 dB"},                             // -92.99999996 truncates toward zero
        {0x00000001, -185, u"-185 dB"}, {0x7FFFFFFE, 0, u"0 dB"}, // just below full scale
    };
    ComPtr<IFxParam> peak = bed_.Param(u"Peak");
    ComPtr<IFxParam> fetch = bed_.Param(u"Fetch and reset");
    // Both sinks are advised once, before the loop, so their change lists grow by one entry per
    // row.
    fxtest::AdvisedSink peakSink(peak.Get());
    fxtest::AdvisedSink fetchSink(fetch.Get());
    ASSERT_TRUE(peakSink.ok() && fetchSink.ok());
    std::size_t events = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << row.word);
        PlayLevel(row.word);
        // Only the host calls made by the fetch itself are counted below.
        bed_.host().ClearCalls();
        EXPECT_EQ(S_OK, fxtest::Put(fetch.Get(), 1));
        EXPECT_EQ(row.decibels, fxtest::Value(peak.Get()));
        EXPECT_EQ(row.text, fxtest::ValueText(peak.Get()));
        EXPECT_EQ(0u, bed_.Register(kHold));
        // One read, then one clear of the same register.
        auto calls = bed_.host().Calls();
        ASSERT_EQ(2u, calls.size());
        EXPECT_EQ(FxOp::ReadRegister, calls[0].op);
        EXPECT_EQ((std::vector<DWORD>{kHold, row.word}), calls[0].args);
        EXPECT_EQ(FxOp::WriteRegister, calls[1].op);
        EXPECT_EQ((std::vector<DWORD>{kHold, 0}), calls[1].args);
        ++events;
        // Each fetch notifies both Peak and the fetch action with DISPID_UNKNOWN, so each list has
        // one entry per row handled so far.
        EXPECT_EQ(std::vector<DISPID>(events, DISPID_UNKNOWN), peakSink.changes());
        EXPECT_EQ(std::vector<DISPID>(events, DISPID_UNKNOWN), fetchSink.changes());
    }
}

// A put of 0 makes no host call and leaves the held level and Peak alone, yet the action still
// notifies its own sink.
TEST_F(PeakMeterTest, PutOfZeroFetchesNothingButStillAnnouncesItself)
{
    PlayLevel(0x7FFFFFFF);
    ComPtr<IFxParam> fetch = bed_.Param(u"Fetch and reset");
    fxtest::AdvisedSink peakSink(bed_.Param(u"Peak").Get());
    fxtest::AdvisedSink fetchSink(fetch.Get());
    bed_.host().ClearCalls();
    EXPECT_EQ(S_OK, fxtest::Put(fetch.Get(), 0));
    EXPECT_TRUE(bed_.host().Calls().empty());
    EXPECT_EQ(0x7FFFFFFFu, bed_.Register(kHold));
    EXPECT_EQ(-186, bed_.Value(u"Peak"));
    EXPECT_TRUE(peakSink.changes().empty());
    EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, fetchSink.changes());
}

// Peak refuses a put with S_FALSE. It does not notify, does not write the DSP and keeps the value
// the last fetch gave.
TEST_F(PeakMeterTest, PeakRefusesPutsAndKeepsItsValue)
{
    PlayLevel(0x3FFFFFFF);
    ASSERT_EQ(S_OK, bed_.Put(u"Fetch and reset", 1));
    fxtest::AdvisedSink peakSink(bed_.Param(u"Peak").Get());
    bed_.host().ClearCalls();
    EXPECT_EQ(S_FALSE, bed_.Put(u"Peak", -10));
    EXPECT_EQ(-93, bed_.Value(u"Peak"));
    EXPECT_TRUE(peakSink.changes().empty());
    EXPECT_TRUE(bed_.host().Calls().empty());
}

TEST_F(PeakMeterTest, FailedReadKeepsThePeakAndTheHeldLevel)
{
    PlayLevel(0x3FFFFFFF);
    ASSERT_EQ(S_OK, bed_.Put(u"Fetch and reset", 1));
    ASSERT_EQ(-93, bed_.Value(u"Peak"));

    PlayLevel(0x7FFFFFFF);
    fxtest::AdvisedSink peakSink(bed_.Param(u"Peak").Get());
    // The injected failure hits the next register read. That fetch then neither clears the
    // register nor changes or announces Peak.
    bed_.host().InjectFault(FxOp::ReadRegister, 1, E_FAIL);
    bed_.host().ClearCalls();
    // A parameter put does not report its DSP write's failure.
    EXPECT_EQ(S_OK, bed_.Put(u"Fetch and reset", 1));
    EXPECT_EQ(-93, bed_.Value(u"Peak"));
    EXPECT_TRUE(peakSink.changes().empty());
    EXPECT_TRUE(bed_.host().CallsOf(FxOp::WriteRegister).empty());
    EXPECT_EQ(0x7FFFFFFFu, bed_.Register(kHold));

    // The next fetch gets the level the failed one left in place.
    EXPECT_EQ(S_OK, bed_.Put(u"Fetch and reset", 1));
    EXPECT_EQ(0, bed_.Value(u"Peak"));
    // Only the successful fetch notifies Peak; the failed one added no entry.
    EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, peakSink.changes());
}

TEST_F(PeakMeterTest, FailedClearStillDeliversTheLevelRead)
{
    PlayLevel(0x7FFFFFFF);
    // With the clear failing, Peak still takes the level read, and the register keeps it for a
    // later fetch to read again.
    bed_.host().InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    EXPECT_EQ(S_OK, bed_.Put(u"Fetch and reset", 1));
    EXPECT_EQ(0, bed_.Value(u"Peak"));
    EXPECT_EQ(0x7FFFFFFFu, bed_.Register(kHold));
}

// Fetch fails with E_FAIL while no program is attached, both before the first Load and after
// Unload. Peak keeps its last value across Unload, and only a new Load resets it.
TEST(PeakMeterLifecycleTest, FetchNeedsALoadedMeterAndPeakSurvivesUnloadAndReload)
{
    FxAppletTestBed<CPeakMeterApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ComPtr<IFxParam> fetch = bed.Param(u"Fetch and reset");
    EXPECT_EQ(E_FAIL, fxtest::Put(fetch.Get(), 1));

    ASSERT_EQ(S_OK, bed.Load());
    ASSERT_EQ(S_OK, bed.Start());
    EXPECT_EQ(FxProgramState::Running, bed.host().State(bed.Handle()));
    ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kHold, 0x7FFFFFFF));
    ASSERT_EQ(S_OK, fxtest::Put(fetch.Get(), 1));
    ASSERT_EQ(S_OK, bed.Stop());
    ASSERT_EQ(S_OK, bed.Unload());
    // Unload leaves the host with no program and no live reference to one.
    EXPECT_TRUE(bed.host().Programs().empty());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    EXPECT_EQ(E_FAIL, fxtest::Put(fetch.Get(), 1));
    EXPECT_EQ(0, bed.Value(u"Peak"));

    // A new load attaches again: the peak starts over at its default.
    ASSERT_EQ(S_OK, bed.Load());
    EXPECT_EQ(-186, bed.Value(u"Peak"));
}

} // namespace
