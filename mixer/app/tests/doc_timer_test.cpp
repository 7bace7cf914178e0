// The document's 20 ms tick: the master meters from the engine's peaks, the
// compressor's meters updated and read, the decay of the peak meters that
// watch them (found by type), and the hardware flags.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "controls/peak_meter_observer.h"
#include "controls/testing/spy_observer.h"

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;
using varimix_testing::VarimixReply;

// A peak meter's observer part as the tick sees it.
class CountingMeter : public CPeakMeterObserver {
  public:
    void DecayStep() override { ++steps; }
    int steps = 0;
};

class DocTimerTest : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        StartTypicalDocument();
    }
    void Peaks(double left, double right)
    {
        fake->SetReply("ZarnTriggerAndGetPeakMeterValues", {}, VarimixReply{S_OK, {left, right}, {}});
    }
    CDoubleParameter* CompressorMeter(int member) { return doc->GetEffectParamSet(7)->GetMember(member); }
};

TEST_F(DocTimerTest, OneTickMakesItsSixEngineCallsWithoutBracketOrTitle)
{
    doc->OnTimer(2);
    EXPECT_THAT(TakeCalls(),
                ElementsAre("ZarnTriggerAndGetPeakMeterValues(&0, &)", "ZarnSetEffectParam(7, 8, 1)",
                            "ZarnGetEffectParam(7, 6, &)", "ZarnGetEffectParam(7, 7, &)",
                            "ZarnIsDriveBayConnected()", "ZarnHardwareDetect(3, &)"));
    // Any other value refreshes the multi-out card only.
    doc->OnTimer(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("ZarnHardwareDetect(3, &)"));
}

TEST_F(DocTimerTest, TheMasterMetersShowTheEnginesPeaksInDecibelsBelowFullScale)
{
    // The engine's peaks are unsigned 16-bit: 0 full scale, 186 silent.
    const struct {
        double left, right;
        double leftMeter, rightMeter;
    } rows[] = {{0, 186, 0, -186}, {12, 30, -12, -30}, {186, 0, -186, 0}, {65535, 13, -65535.0, -13}};
    for (const auto& row : rows) {
        Peaks(row.left, row.right);
        doc->OnTimer(2);
        EXPECT_EQ(doc->GetMasterMeter(0)->GetValue(), row.leftMeter) << row.left;
        EXPECT_EQ(doc->GetMasterMeter(1)->GetValue(), row.rightMeter) << row.right;
    }
}

TEST_F(DocTimerTest, TheMastersNotifyOnEveryTickAndAFailedReadLeavesThem)
{
    SpyObserver meter("left");
    doc->GetMasterMeter(0)->Attach(&meter, FALSE);
    Peaks(40, 40);
    doc->OnTimer(2);
    doc->OnTimer(2);
    EXPECT_EQ(meter.Events().size(), 4u) << "the same reading twice still repaints";
    fake->FailMethod("ZarnTriggerAndGetPeakMeterValues", E_FAIL);
    doc->OnTimer(2);
    EXPECT_EQ(meter.Events().size(), 4u);
    EXPECT_EQ(doc->GetMasterMeter(0)->GetValue(), -40);
    doc->GetMasterMeter(0)->Detach(&meter, FALSE);
}

TEST_F(DocTimerTest, TheCompressorMetersAreReadAndTheirPeakMetersFallBack)
{
    fake->SetValue("ZarnGetEffectParam", {"7", "6"}, -5);
    fake->SetValue("ZarnGetEffectParam", {"7", "7"}, 3);
    CountingMeter input;
    SpyObserver notAMeter("display");
    CountingMeter reduction;
    CompressorMeter(6)->Attach(&input, FALSE);
    // The reduction member's first observer is no meter: nothing falls back.
    CompressorMeter(7)->Attach(&notAMeter, FALSE);
    CompressorMeter(7)->Attach(&reduction, FALSE);

    doc->OnTimer(2);
    doc->OnTimer(2);
    EXPECT_EQ(CompressorMeter(6)->GetValue(), -5);
    EXPECT_EQ(CompressorMeter(7)->GetValue(), 3);
    EXPECT_EQ(input.steps, 2);
    EXPECT_EQ(reduction.steps, 0);
    EXPECT_EQ(notAMeter.Events().size(), 4u) << "the readings reach it on every tick";

    // Without observers nothing is asked to fall back; the readings still go in.
    CompressorMeter(6)->Detach(&input, FALSE);
    fake->SetValue("ZarnGetEffectParam", {"7", "6"}, -6);
    doc->OnTimer(2);
    EXPECT_EQ(input.steps, 2);
    EXPECT_EQ(CompressorMeter(6)->GetValue(), -6);
    CompressorMeter(7)->Detach(&notAMeter, FALSE);
    CompressorMeter(7)->Detach(&reduction, FALSE);
}

TEST_F(DocTimerTest, TheHardwareFlagsFollowTheEngine)
{
    fake->SetValue("ZarnIsDriveBayConnected", {}, 1);
    fake->SetValue("ZarnHardwareDetect", {"3"}, 1);
    doc->OnTimer(2);
    EXPECT_TRUE(MixdeskEngine().FrontUnitConnected());
    EXPECT_EQ(MixdeskEngine().MultiOutCard(), 1u);

    // Value 1 leaves the front unit as it was; a failed detection reads 0.
    fake->SetValue("ZarnIsDriveBayConnected", {}, 0);
    fake->FailMethod("ZarnHardwareDetect", E_FAIL);
    doc->OnTimer(1);
    EXPECT_TRUE(MixdeskEngine().FrontUnitConnected());
    EXPECT_EQ(MixdeskEngine().MultiOutCard(), 0u);
    doc->OnTimer(2);
    EXPECT_FALSE(MixdeskEngine().FrontUnitConnected());
}

} // namespace
} // namespace mixdesk_tests
