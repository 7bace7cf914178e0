// The record-dither stage through the in-memory host: its texts, ports, its
// one parameter and the ramped register write behind it.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/recorddither/recorddither_applet.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr FxRegisterId kLevel = kRecordDitherLevelRegister;

// Every test of this fixture starts with the applet initialized and its program loaded.
class RecordDitherTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(S_OK, bed_.InitializeAndLoad()); }

    FxAppletTestBed<CRecordDitherApplet> bed_;
};

TEST(RecordDitherDescriptionTest, LongNameDiffersFromTheRegistryDescription)
{
    FxAppletTestBed<CRecordDitherApplet> bed;
    // Initialized only, not loaded, so the reported program handle is 0.
    ASSERT_EQ(S_OK, bed.Initialize());
    FxAppletInfo info = fxtest::Info(bed.Applet());
    EXPECT_EQ(0u, info.programHandle);
    // The registry calls the class "Zarn Host Record and Dither"; the applet
    // names itself without "Host".
    EXPECT_EQ(WString(u"Zarn Record Dither"), info.longName);
    EXPECT_EQ(WString(u"Record Dither"), info.shortName);
    EXPECT_NE(0, info.copyright[0]);
    EXPECT_NE(0, info.author[0]);
    EXPECT_EQ(WString(u"1.0"), info.version);
    EXPECT_EQ(WString(u""), info.extra);
}

TEST(RecordDitherDescriptionTest, TwoInputsAndTwoOutputsOneChannelEach)
{
    FxAppletTestBed<CRecordDitherApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    struct Row {
        FxPortDirection direction;
        WORD number;
        const WCHAR* name;
    };
    const Row rows[] = {
        {FxPortInput, 0, u"Left"},
        {FxPortInput, 1, u"Right"},
        {FxPortOutput, 0, u"Left"},
        {FxPortOutput, 1, u"Right"},
    };
    auto ports = fxtest::Ports(bed.Applet());
    ASSERT_EQ(std::size(rows), ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        SCOPED_TRACE(i);
        // Out-of-range values, so a getter that leaves its output untouched fails the comparison.
        DWORD direction = 9;
        WORD number = 9;
        ports[i]->GetDirection(&direction);
        ports[i]->GetNumber(&number);
        EXPECT_EQ(rows[i].direction, direction);
        EXPECT_EQ(rows[i].number, number);
        EXPECT_EQ(rows[i].name, fxtest::PortName(ports[i].Get()));
        // Each port's patch index equals its port number.
        EXPECT_EQ(rows[i].number, bed.applet().Port(i)->PatchIndex());
        EXPECT_EQ(1, bed.applet().Port(i)->Channels());
    }
}

TEST_F(RecordDitherTest, ParameterTable)
{
    const FxParamRow rows[] = {
        {u"Recording Level", FxParamContinuous, 0, 1, 0.1, 1, 0, 0.25, u"0.25"},
    };
    CheckParamTable(bed_.Applet(), rows);
    // Formatting does not clamp, so 1.5 gives "1.5" even though the maximum is 1.
    EXPECT_EQ(u"1.5", bed_.FormatValue(u"Recording Level", 1.5)); // formatted as given, unclamped
}

TEST_F(RecordDitherTest, LoadRampsTheLevelToFullGain)
{
    // The default level of 1 reaches the register at load as 0x7FFFFFFF, through exactly one
    // ramped write and no plain write.
    EXPECT_EQ(0x7FFFFFFFu, bed_.Register(kLevel));
    EXPECT_TRUE(bed_.IsRamped(kLevel));
    auto writes = bed_.host().CallsOf(FxOp::WriteRegisterRamped);
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ((std::vector<DWORD>{kLevel, 0x7FFFFFFF}), writes[0].args);
    EXPECT_TRUE(bed_.host().CallsOf(FxOp::WriteRegister).empty());
    EXPECT_EQ(1, bed_.Value(u"Recording Level"));
}

TEST_F(RecordDitherTest, EachPutRampsTheClampedLevelOnce)
{
    struct Row {
        double put;
        double stored;
        DWORD word;
    };
    // Each row matches level × 0x7FFFFFFF rounded down; 0.25 gives 0x1FFFFFFF.
    const Row rows[] = {
        {0.5, 0.5, 0x3FFFFFFF},
        {0, 0, 0},
        {0.25, 0.25, 0x1FFFFFFF},
        {1, 1, 0x7FFFFFFF},
        {1.5, 1, 0x7FFFFFFF}, // clamped to max before the write
        {-0.3, 0, 0},         // clamped to min
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.put);
        // Clears the recorded calls so each row sees only the calls made by its own put.
        bed_.host().ClearCalls();
        EXPECT_EQ(S_OK, bed_.Put(u"Recording Level", row.put));
        EXPECT_EQ(row.stored, bed_.Value(u"Recording Level"));
        auto calls = bed_.host().Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(FxOp::WriteRegisterRamped, calls[0].op);
        EXPECT_EQ((std::vector<DWORD>{kLevel, row.word}), calls[0].args);
        EXPECT_EQ(row.word, bed_.Register(kLevel));
    }
}

TEST(RecordDitherLifecycleTest, RunsAndUnloadsCleanly)
{
    FxAppletTestBed<CRecordDitherApplet> bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    // The host holds exactly one program named "Record Dither": the one the test bed loaded.
    ASSERT_EQ(bed.host().FindPrograms("Record Dither"), std::vector<FxProgramHandle>{bed.Handle()});
    ASSERT_EQ(S_OK, bed.Start());
    EXPECT_EQ(FxProgramState::Running, bed.host().State(bed.Handle()));
    ASSERT_EQ(S_OK, bed.Stop());
    ASSERT_EQ(S_OK, bed.Unload());
    EXPECT_TRUE(bed.host().Programs().empty());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    // After unload the parameter has no program to write to, and the put fails with E_FAIL.
    EXPECT_EQ(E_FAIL, bed.Put(u"Recording Level", 0.5));
}

} // namespace
