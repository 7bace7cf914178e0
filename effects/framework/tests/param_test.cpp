// The parameter kinds on a loaded test applet: clamping, DSP writes, texts,
// output-only refusals, the action that sets a meter, and change events to
// advised sinks.

#include "effects/framework/dsp_convert.h"
#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/framework/testing/recording_sink.h"
#include "effects/framework/tests/testapplet/test_applet.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using Bed = FxAppletTestBed<CTestApplet>;

// Each test starts with a loaded applet and an empty call log, so only the writes the test causes
// are seen.
class FxParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, bed_.InitializeAndLoad());
        bed_.host().ClearCalls();
    }
    // Keeps both plain and ramped register writes in call order.
    std::vector<FxCall> Writes() const
    {
        std::vector<FxCall> writes;
        for (const FxCall& c : bed_.host().Calls())
            if (c.op == FxOp::WriteRegister || c.op == FxOp::WriteRegisterRamped) writes.push_back(c);
        return writes;
    }
    Bed bed_;
};

// Columns: name, kind, minimum, maximum, step, default, output-only flag, a sample value, and the
// text FormatValue gives for that value.
const FxParamRow kTestRows[] = {
    {u"Gain", FxParamContinuous, 0, 1, 0.1, 0.5, 0, 2.5, u"2.5"},
    {u"Route", FxParamList, 0, 2, 1, 1, 0, 2, u"Both"},
    {u"Bypass", FxParamToggle, 0, 1, 1, 0, 0, 7, u"On"},
    {u"Fetch", FxParamAction, 0, 1, 1, 0, 0, 1, u"Unimplemented"},
    {u"Meter", FxParamInteger, -186, 0, 1, -186, 1, -6, u"-6 dB"},
};

TEST_F(FxParamTest, TableCheckerAcceptsTheTestAppletsTable)
{
    CheckParamTable(bed_.Applet(), kTestRows);
}

// Each case changes one column of a correct row. CheckParamRow must report a failure whose message
// contains that column's name. The "name" case checks the row "Gains" against the real Gain
// parameter.
TEST_F(FxParamTest, TableCheckerReportsEachWrongColumn)
{
    struct Case {
        const char* what;
        FxParamRow row;
    };
    const Case cases[] = {
        {"name", {u"Gains", FxParamContinuous, 0, 1, 0.1, 0.5, 0, 2.5, u"2.5"}},
        {"kind", {u"Route", FxParamToggle, 0, 2, 1, 1, 0, 2, u"Both"}},
        {"max", {u"Gain", FxParamContinuous, 0, 2, 0.1, 0.5, 0, 2.5, u"2.5"}},
        {"step", {u"Gain", FxParamContinuous, 0, 1, 1, 0.5, 0, 2.5, u"2.5"}},
        {"default", {u"Gain", FxParamContinuous, 0, 1, 0.1, 0.4, 0, 2.5, u"2.5"}},
        {"output-only", {u"Gain", FxParamContinuous, 0, 1, 0.1, 0.5, 1, 2.5, u"2.5"}},
        {"text", {u"Gain", FxParamContinuous, 0, 1, 0.1, 0.5, 0, 2.5, u"2.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<IFxParam> param = bed_.Param(c.row.name == WString(u"Route") ? u"Route" : u"Gain");
        EXPECT_NONFATAL_FAILURE(CheckParamRow(param.Get(), c.row, 0), c.what);
    }
    // A table with a row too few is caught by the count.
    EXPECT_NONFATAL_FAILURE(CheckParamTable(bed_.Applet(), std::span(kTestRows).first(4)), "parameter count");
}

TEST_F(FxParamTest, ContinuousPutsAreClampedWrittenAndAnnounced)
{
    ComPtr<IFxParam> gain = bed_.Param(u"Gain");
    fxtest::AdvisedSink sink(gain.Get());
    ASSERT_TRUE(sink.ok());
    struct Case {
        double put;
        double stored;
    };
    // Values are clamped to [0, 1], with NaN going to the minimum and infinity to the maximum. The
    // 0.1 step is not applied to puts, so 0.33 is stored and written as given.
    const Case cases[] = {
        {0.25, 0.25}, {1.5, 1.0}, {-3, 0.0}, {0.33, 0.33}, // the step is not applied
        {std::numeric_limits<double>::quiet_NaN(), 0.0}, {std::numeric_limits<double>::infinity(), 1.0},
    };
    std::size_t events = 0;
    for (const Case& c : cases) {
        bed_.host().ClearCalls();
        EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), c.put)) << c.put;
        EXPECT_EQ(c.stored, fxtest::Value(gain.Get())) << c.put;
        auto writes = Writes();
        ASSERT_EQ(1u, writes.size()) << c.put;
        EXPECT_EQ(FxOp::WriteRegister, writes[0].op);
        // Each put makes one non-ramped write of the stored, already clamped value as a signed
        // fraction. For example, putting 1.5 writes DspFraction(1.0).
        EXPECT_EQ((std::vector<DWORD>{kTestGainRegister, DspFraction(c.stored)}), writes[0].args) << c.put;
        EXPECT_EQ(++events, sink.changes().size()) << c.put;
        // The change event carries DISPID_UNKNOWN rather than a specific member id.
        EXPECT_EQ(DISPID_UNKNOWN, sink.changes().back());
    }
    // The same value again still fires.
    EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 1.0));
    EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 1.0));
    EXPECT_EQ(events + 2, sink.changes().size());
}

TEST_F(FxParamTest, ValuesTravelAsR8ForContinuousAndIntForTheOtherKinds)
{
    VARIANT v{};
    ASSERT_EQ(S_OK, bed_.Param(u"Gain")->get_Value(&v));
    EXPECT_EQ(VT_R8, v.vt);
    EXPECT_EQ(0.5, v.dblVal);
    for (const char16_t* name : {u"Route", u"Bypass", u"Fetch", u"Meter"}) {
        VARIANT i{};
        ASSERT_EQ(S_OK, bed_.Param(name)->get_Value(&i));
        EXPECT_EQ(VT_INT, i.vt) << WideToUtf8(name);
    }

    // The other numeric type is converted; a double is truncated toward zero.
    VARIANT four{};
    four.vt = VT_I4;
    four.lVal = 0;
    // A VT_I4 put into the continuous Gain is converted to a double.
    EXPECT_EQ(S_OK, bed_.Param(u"Gain")->put_Value(four));
    EXPECT_EQ(0.0, bed_.Value(u"Gain"));
    VARIANT real{};
    real.vt = VT_R8;
    real.dblVal = 1.9;
    // A VT_R8 of 1.9 put into the list parameter Route is truncated to 1.
    EXPECT_EQ(S_OK, bed_.Param(u"Route")->put_Value(real));
    EXPECT_EQ(1.0, bed_.Value(u"Route"));

    // Anything else is refused and changes nothing.
    bed_.host().ClearCalls();
    VARIANT empty{};
    empty.vt = VT_EMPTY;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, bed_.Param(u"Gain")->put_Value(empty));
    EXPECT_EQ(DISP_E_TYPEMISMATCH, bed_.Param(u"Route")->put_Value(empty));
    BSTR text = nullptr;
    // FormatValue applies the same type check and leaves the text pointer null when it refuses.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, bed_.Param(u"Route")->FormatValue(empty, &text));
    EXPECT_EQ(nullptr, text);
    EXPECT_TRUE(bed_.host().Calls().empty());
}

TEST_F(FxParamTest, ListToggleAndIntegerTexts)
{
    struct Case {
        const char16_t* name;
        double value;
        const char16_t* text;
    };
    // Route's list is Dry, Wet, Both for indices 0 to 2; indices outside it format as empty text.
    // Any nonzero Bypass value reads On. Meter values get a " dB" suffix, and Gain is printed as a
    // plain decimal.
    const Case cases[] = {
        {u"Route", 0, u"Dry"},   {u"Route", 2, u"Both"}, {u"Route", 3, u""}, // outside the list: empty
        {u"Route", -1, u""},     {u"Bypass", 0, u"Off"}, {u"Bypass", -4, u"On"},
        {u"Fetch", 0, u"Unimplemented"}, {u"Meter", 12, u"12 dB"}, {u"Gain", -7.25, u"-7.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WString(c.text), bed_.FormatValue(c.name, c.value)) << WideToUtf8(c.name) << " " << c.value;
    // Route's default of 1 selects the second entry of its list.
    EXPECT_EQ(u"Wet", bed_.ValueText(u"Route"));
    EXPECT_EQ(u"0.5", bed_.ValueText(u"Gain"));
    EXPECT_EQ(u"-186 dB", bed_.ValueText(u"Meter"));
}

TEST_F(FxParamTest, IntegerKindsClampAndWriteTheirOwnWay)
{
    // 9 clamps to Route's maximum of 2, and the register receives the index itself, not a
    // fraction.
    EXPECT_EQ(S_OK, bed_.Put(u"Route", 9));
    EXPECT_EQ(2.0, bed_.Value(u"Route"));
    EXPECT_EQ(2u, bed_.Register(kTestRouteRegister));
    EXPECT_EQ(S_OK, bed_.Put(u"Route", -9));
    EXPECT_EQ(0.0, bed_.Value(u"Route"));
    EXPECT_EQ(S_OK, bed_.Put(u"Bypass", 1));
    EXPECT_EQ(1u, bed_.Register(kTestBypassRegister));
    // Bypass writes go through the ramped write, as they do at Load.
    EXPECT_TRUE(bed_.IsRamped(kTestBypassRegister));
}

TEST_F(FxParamTest, OutputOnlyRefusesPutsWithoutWriteOrEvent)
{
    ComPtr<IFxParam> meter = bed_.Param(u"Meter");
    fxtest::AdvisedSink sink(meter.Get());
    ASSERT_TRUE(sink.ok());
    // Output-only refusal returns S_FALSE and not an error, and the value stays at its default of
    // -186.
    EXPECT_EQ(S_FALSE, fxtest::Put(meter.Get(), -20));
    EXPECT_EQ(-186.0, fxtest::Value(meter.Get()));
    EXPECT_TRUE(sink.changes().empty());
    EXPECT_TRUE(bed_.host().Calls().empty());
}

TEST_F(FxParamTest, ActionSetsTheMeterDirectlyAndBothAnnounceTheirChange)
{
    ComPtr<IFxParam> fetch = bed_.Param(u"Fetch");
    ComPtr<IFxParam> meter = bed_.Param(u"Meter");
    fxtest::AdvisedSink fetchSink(fetch.Get());
    fxtest::AdvisedSink meterSink(meter.Get());
    ASSERT_TRUE(fetchSink.ok() && meterSink.ok());

    // 0 does nothing but still fires the action's own event.
    EXPECT_EQ(S_OK, fxtest::Put(fetch.Get(), 0));
    EXPECT_TRUE(bed_.host().Calls().empty());
    EXPECT_EQ(1u, fetchSink.changes().size());
    EXPECT_TRUE(meterSink.changes().empty());

    // The meter takes the word as it is, outside its range too.
    ASSERT_TRUE(bed_.host().SetRegister(bed_.Handle(), kTestMeterRegister, 5));
    // Putting 1 reads the meter register into Meter unclamped, so 5 is accepted although Meter's
    // maximum is 0. Afterwards the meter register reads 0.
    EXPECT_EQ(S_OK, fxtest::Put(fetch.Get(), 1));
    EXPECT_EQ(5.0, fxtest::Value(meter.Get()));
    EXPECT_EQ(0u, bed_.Register(kTestMeterRegister));
    // Meter announces exactly one change, and Fetch announces its second.
    EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, meterSink.changes());
    EXPECT_EQ(2u, fetchSink.changes().size());
}

TEST_F(FxParamTest, SinksHearEveryPutInAdviseOrderUntilUnadvised)
{
    ComPtr<IFxParam> gain = bed_.Param(u"Gain");
    std::vector<int> order;
    fxtest::AdvisedSink first(gain.Get());
    fxtest::AdvisedSink second(gain.Get());
    ASSERT_TRUE(first.ok() && second.ok());
    first.sink().onChanged = [&] { order.push_back(1); };
    second.sink().onChanged = [&] { order.push_back(2); };

    ASSERT_EQ(S_OK, fxtest::Put(gain.Get(), 0.1));
    // Sinks are called in the order they were advised.
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    ASSERT_EQ(S_OK, first.Unadvise());
    ASSERT_EQ(S_OK, fxtest::Put(gain.Get(), 0.2));
    EXPECT_EQ((std::vector<int>{1, 2, 2}), order);

    // Refused puts fire nothing.
    ASSERT_EQ(S_OK, bed_.Unload());
    // After Unload the parameter is detached, so the put is refused with E_FAIL and no sink is
    // called.
    EXPECT_EQ(E_FAIL, fxtest::Put(gain.Get(), 0.3));
    EXPECT_EQ((std::vector<int>{1, 2, 2}), order);
}

TEST_F(FxParamTest, SinkMayPutIntoTheSameParameterFromItsCallback)
{
    ComPtr<IFxParam> gain = bed_.Param(u"Gain");
    fxtest::AdvisedSink sink(gain.Get());
    ASSERT_TRUE(sink.ok());
    bool again = true;
    // The callback puts a new value only once, so the nested put's own event does not recurse
    // forever.
    sink.sink().onChanged = [&] {
        if (std::exchange(again, false)) {
            EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 0.9));
        }
    };
    EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 0.1));
    // The nested put runs inside the first put's notification and wins. Both events reach the
    // sink, and the register holds the later value.
    EXPECT_EQ(0.9, fxtest::Value(gain.Get()));
    EXPECT_EQ(2u, sink.changes().size());
    EXPECT_EQ(DspFraction(0.9), bed_.Register(kTestGainRegister));
}

TEST_F(FxParamTest, AttachResetsAnOutputOnlyParameterWithoutWritingIt)
{
    CFxParam* meter = bed_.applet().Meter();
    // Re-attaching Meter resets it to its default without any register write, because output-only
    // parameters are never written.
    ASSERT_EQ(S_OK, meter->Detach());
    ASSERT_EQ(S_OK, meter->Attach());
    EXPECT_EQ(-186.0, bed_.Value(u"Meter"));
    EXPECT_TRUE(Writes().empty());
}

TEST_F(FxParamTest, FailingDspWriteIsNotReported)
{
    bed_.host().InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    // The injected write failure is swallowed: the put still returns S_OK and the value is stored.
    EXPECT_EQ(S_OK, bed_.Put(u"Gain", 0.8));
    EXPECT_EQ(0.8, bed_.Value(u"Gain"));
}

TEST_F(FxParamTest, SecondAttachReturnsFalseAndWritesNothing)
{
    CFxParam* gain = bed_.applet().Param(0);
    // The parameter is already attached from Load, so a second Attach does nothing.
    EXPECT_EQ(S_FALSE, gain->Attach());
    EXPECT_TRUE(bed_.host().Calls().empty());
    // Detach and attach again repeat Init and Reset: the default is written again.
    ASSERT_EQ(S_OK, bed_.Put(u"Gain", 0.9));
    // The second Detach returns S_FALSE because the parameter is already detached. The following
    // Attach runs Init and Reset again, restoring the 0.5 default in both the value and the
    // register.
    EXPECT_EQ(S_OK, gain->Detach());
    EXPECT_EQ(S_FALSE, gain->Detach());
    EXPECT_EQ(S_OK, gain->Attach());
    EXPECT_EQ(0.5, bed_.Value(u"Gain"));
    EXPECT_EQ(DspFraction(0.5), bed_.Register(kTestGainRegister));
}

TEST_F(FxParamTest, DispatchHalfAndConnectionPointContainerAnswerAsDocumented)
{
    ComPtr<IFxParam> gain = bed_.Param(u"Gain");
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, gain.As(dispatch));
    UINT count = 0;
    // One type info is advertised, but name lookup reports the type library as not registered.
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    DISPID id = 0;
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, dispatch->GetIDsOfNames(GUID_NULL, nullptr, 0, 0, &id));

    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(S_OK, gain.As(container));
    ComPtr<IConnectionPoint> point;
    // The container exists, but it has no connection point for the IFxParam iid.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(IFxParam::iid, point.Receive()));
    ComPtr<IFxPort> notAPort;
    EXPECT_EQ(E_NOINTERFACE, gain.As(notAPort));

    // Null out pointers are refused.
    EXPECT_EQ(E_POINTER, gain->get_Name(nullptr));
    EXPECT_EQ(E_POINTER, gain->get_Value(nullptr));
    EXPECT_EQ(E_POINTER, gain->get_Type(nullptr));
    EXPECT_EQ(E_POINTER, gain->get_ValueText(nullptr));
}

TEST(FxParamBeforeLoadTest, DescriptionsReadFromInitializeOnButPutsWaitForLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    CheckParamTable(bed.Applet(), kTestRows);
    // Before Load the default can be read but not changed; every kind's put is refused with E_FAIL
    // and no host call is made.
    EXPECT_EQ(0.5, bed.Value(u"Gain"));
    EXPECT_EQ(E_FAIL, bed.Put(u"Gain", 0.25));
    EXPECT_EQ(E_FAIL, bed.Put(u"Meter", -3)); // no program comes before output-only
    EXPECT_EQ(E_FAIL, bed.Put(u"Route", 2));
    EXPECT_EQ(0.5, bed.Value(u"Gain"));
    EXPECT_TRUE(bed.host().Calls().empty());
}

} // namespace

namespace {

// A continuous parameter that records what reaches its DSP write.
class CRecordingLevelParam : public CContinuousParam {
public:
    // Passed to Describe in Init, so each instance can be made output-only before Attach.
    LONG outputOnly = 0;
    std::vector<double> written;

protected:
    HRESULT Init() override
    {
        Describe(u"Level", 0, 1, 0.1, 0.25, outputOnly);
        return S_OK;
    }
    // Records the value instead of writing a register, so the test sees exactly what Reset writes.
    HRESULT WriteToDsp(double x) override
    {
        written.push_back(x);
        return S_OK;
    }
};

}  // namespace

TEST_F(FxParamTest, ContinuousResetWritesTheDefaultOnlyWhenNotOutputOnly)
{
    // Borrows the test applet's loaded program so the recording parameter can attach without a
    // program of its own.
    IFxProgram* program = bed_.applet().Param(0)->Program();
    ASSERT_NE(program, nullptr);
    for (LONG outputOnly : {0, 1}) {
        SCOPED_TRACE(outputOnly);
        CRecordingLevelParam* level = nullptr;
        ASSERT_EQ(S_OK, CreateComInstance(&level));
        level->outputOnly = outputOnly;
        level->SetOwner(&bed_.applet());
        level->SetProgram(program);
        // Attach runs Init, which describes the parameter with default 0.25, and then Reset, which
        // writes the default only when the parameter is not output-only.
        ASSERT_EQ(S_OK, level->Attach());
        EXPECT_EQ(level->written, outputOnly ? std::vector<double>{} : std::vector<double>{0.25});
        VARIANT value{};
        ASSERT_EQ(S_OK, level->get_Value(&value));
        // The value is 0.25 either way; output-only skips only the write.
        EXPECT_EQ(0.25, value.dblVal);
        EXPECT_EQ(S_OK, level->Detach());
        // The program is cleared after Detach and before the reference from CreateComInstance is
        // dropped, so the parameter is destroyed without a program set.
        level->SetProgram(nullptr);
        level->InternalRelease();
    }
}
