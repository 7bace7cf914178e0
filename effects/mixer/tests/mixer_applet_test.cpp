// The mixer applet as the engine sees it: its texts, ports and parameter
// table, which strip parameters each strip accepts, and the announcements of
// a strip selection.

#include "effects/framework/testing/param_table_checker.h"
#include "effects/framework/testing/recording_sink.h"
#include "effects/mixer/tests/mixer_test_support.h"

#include <algorithm>
#include <string>

namespace {
using namespace mixertest;

TEST(MixerAppletTest, DescribesItselfAsTheTwentyFourChannelMixer)
{
    MixerBed bed;
    FxAppletInfo info = fxtest::Info(bed.Applet());
    // Nothing is loaded yet, so the program handle is still zero.
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(u"Zarn Mixer", WString(info.longName));
    EXPECT_EQ(u"24 Channel Mixer", WString(info.shortName));
    EXPECT_NE(u"", WString(info.copyright));
    EXPECT_NE(u"", WString(info.author));
    EXPECT_EQ(u"1.0", WString(info.version));
    EXPECT_EQ(u"", WString(info.extra));

    bed.Bring(false);
    // Exactly one program named "Mixer" exists after Load, and it is the one the bed holds.
    EXPECT_EQ(bed.host().FindPrograms("Mixer"), std::vector<FxProgramHandle>{bed.Handle()});
    EXPECT_EQ(1523u, bed.host().CallsOf(FxOp::LoadProgram).at(0).args.at(0));
}

TEST(MixerAppletTest, HasThirtyTwoInputsThenTwelveOutputsOneChannelEach)
{
    const char* kInputs[] = {
        "Midi Left",         "Midi Right",         "GM Reverb",         "GM Chorus",
        "Wave Left",         "Wave Right",         "Analog 1",          "Analog 2",
        "Analog 3",          "Analog 4",           "Digital 1 Left",    "Digital 1 Right",
        "Digital 2 Left",    "Digital 2 Right",    "Fx 1 Left",         "Fx 1 Right",
        "Fx 2 Left",         "Fx 2 Right",         "Fx 3 Left",         "Fx 3 Right",
        "Fx 4 Left",         "Fx 4 Right",         "Fx 5 Left",         "Fx 5 Right",
        "Aux Return 1 Left", "Aux Return 1 Right", "Aux Return 2 Left", "Aux Return 2 Right",
        "Aux Return 3 Left", "Aux Return 3 Right", "Aux Return 4 Left", "Aux Return 4 Right",
    };
    const char* kOutputs[] = {
        "Main Left",       "Main Right",       "Aux Send 1 Left", "Aux Send 1 Right",
        "Aux Send 2 Left", "Aux Send 2 Right", "Aux Send 3 Left", "Aux Send 3 Right",
        "Aux Send 4 Left", "Aux Send 4 Right", "Record Left",     "Record Right",
    };
    MixerBed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    const auto ports = fxtest::Ports(bed.Applet());
    ASSERT_EQ(44u, ports.size());
    // Ports 0 to 31 are inputs and 32 to 43 are outputs. Numbers restart at 0 for outputs, so port
    // 35 is output 3, "Aux Send 2 Right".
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const bool input = i < 32;
        const WORD number = static_cast<WORD>(input ? i : i - 32);
        SCOPED_TRACE(testing::Message() << "port " << i);
        // The sentinels 9 and 0xFFFF are values no port should report, so a getter that returns
        // S_OK without writing its out-parameter fails the checks below.
        DWORD direction = 9;
        WORD got = 0xFFFF;
        EXPECT_EQ(S_OK, ports[i]->GetDirection(&direction));
        EXPECT_EQ(S_OK, ports[i]->GetNumber(&got));
        EXPECT_EQ(input ? FxPortInput : FxPortOutput, direction);
        EXPECT_EQ(number, got);
        EXPECT_EQ(input ? kInputs[number] : kOutputs[number], WideToUtf8(fxtest::PortName(ports[i].Get())));
        EXPECT_EQ(bed.Applet(), fxtest::PortOwner(ports[i].Get()));
        const CFxPort* port = bed.applet().Port(i);
        // The patch index equals the number within the port's own direction, and every port
        // carries one channel.
        EXPECT_EQ(number, port->PatchIndex());
        EXPECT_EQ(1, port->Channels());
    }
}

// The table with every strip parameter writable, as it stands with a strip
// of the full kind selected.
TEST(MixerAppletTest, ParameterTable)
{
    const FxParamRow kRows[] = {
        {u"Master Volume Left", FxParamContinuous, 0, 1, 0.1, 1, 0, 0.25, u"0.25"},
        {u"Master Volume Right", FxParamContinuous, 0, 1, 0.1, 1, 0, 1, u"1"},
        {u"Master Mute", FxParamToggle, 0, 1, 1, 0, 0, 1, u"Muted"},
        {u"Strip Selection", FxParamList, 0, 18, 1, 0, 0, 8, u"Digital 1"},
        {u"Level", FxParamContinuous, 0, 1, 0.1, 1, 0, 0.5, u"0.5"},
        {u"Mute", FxParamToggle, 0, 1, 1, 0, 0, 0, u"Unmuted"},
        {u"Balance", FxParamContinuous, -1, 1, 0.1, 0, 0, -0.75, u"-0.75"},
        {u"Send 1 Assign", FxParamList, 0, 3, 1, 0, 0, 0, u"Aux Send 1"},
        {u"Send 2 Assign", FxParamList, 0, 3, 1, 1, 0, 3, u"Aux Send 4"},
        {u"Send 1 Level", FxParamContinuous, 0, 1, 0.1, 0, 0, 0.125, u"0.125"},
        {u"Send 2 Level", FxParamContinuous, 0, 1, 0.1, 0, 0, 2, u"2"},
    };
    MixerBed bed;
    bed.Bring();
    // Strip 3 (Wave) accepts all seven strip parameters, so selecting it leaves none of them
    // output-only when the table is checked.
    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 3));
    CheckParamTable(bed.Applet(), kRows);
}

TEST(MixerAppletTest, ListTextsNameEveryChoiceAndNothingOutsideTheList)
{
    const char* kStrips[] = {"Midi",         "GM Reverb",    "GM Chorus",    "Wave",        "Analog 1",
                             "Analog 2",     "Analog 3",     "Analog 4",     "Digital 1",   "Digital 2",
                             "Fx 1",         "Fx 2",         "Fx 3",         "Fx 4",        "Fx 5",
                             "Aux Return 1", "Aux Return 2", "Aux Return 3", "Aux Return 4"};
    MixerBed bed;
    bed.Bring(false);
    // The 19 strip names, indices 0 to 18, must each format to their own text.
    for (int s = 0; s < 19; ++s)
        EXPECT_EQ(kStrips[s], WideToUtf8(bed.FormatValue(u"Strip Selection", s)));
    for (int b = 0; b < 4; ++b) {
        const std::string bus = "Aux Send " + std::to_string(b + 1);
        EXPECT_EQ(bus, WideToUtf8(bed.FormatValue(u"Send 1 Assign", b)));
        EXPECT_EQ(bus, WideToUtf8(bed.FormatValue(u"Send 2 Assign", b)));
    }
    // Values outside a list format as an empty text, at either end of the list.
    EXPECT_EQ(u"", bed.FormatValue(u"Strip Selection", 19));
    EXPECT_EQ(u"", bed.FormatValue(u"Strip Selection", -1));
    EXPECT_EQ(u"", bed.FormatValue(u"Send 1 Assign", 4));
    // Toggles format any nonzero value as "Muted", including 7 and -1.
    EXPECT_EQ(u"Muted", bed.FormatValue(u"Master Mute", 7));
    EXPECT_EQ(u"Muted", bed.FormatValue(u"Mute", -1));
}

// Which of the seven strip parameters accept puts, per strip: L level, M mute,
// B balance, a/A send 1/2 assign, s/S send 1/2 level.
TEST(MixerStripSelectionTest, OutputOnlyFollowsTheSelectedStripsKind)
{
    // This table is indexed by strip. Midi (0) has level, mute and balance but no sends. GM Reverb
    // and GM Chorus (1, 2) have only send 1 assign and level. Strips 3 to 14 have all seven
    // parameters. The aux returns (15 to 18) have level only.
    const char* kApplies[19] = {"LMB",     "as",      "as",      "LMBaAsS", "LMBaAsS", "LMBaAsS", "LMBaAsS",
                                "LMBaAsS", "LMBaAsS", "LMBaAsS", "LMBaAsS", "LMBaAsS", "LMBaAsS", "LMBaAsS",
                                "LMBaAsS", "L",       "L",       "L",       "L"};
    const char kLetters[] = "LMBaAsS";
    MixerBed bed;
    bed.Bring();
    const auto params = fxtest::Params(bed.Applet());
    ASSERT_EQ(11u, params.size());
    for (int s = 0; s < 19; ++s) {
        ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", s));
        for (int p = 0; p < 7; ++p) {
            LONG outputOnly = -1;
            // Parameters 4 to 10 are the seven strip parameters in the order of kLetters.
            ASSERT_EQ(S_OK, params[4 + p]->get_OutputOnly(&outputOnly));
            const bool applies = std::string(kApplies[s]).find(kLetters[p]) != std::string::npos;
            // An output-only value of 3 marks a parameter that refuses puts for this strip, and 0
            // marks one that accepts them.
            EXPECT_EQ(applies ? 0 : 3, outputOnly) << "strip " << s << " parameter " << kLetters[p];
        }
        // The first four parameters (the three master ones and Strip Selection) stay writable
        // whatever strip is selected.
        for (int p = 0; p < 4; ++p) {
            LONG outputOnly = -1;
            ASSERT_EQ(S_OK, params[p]->get_OutputOnly(&outputOnly));
            EXPECT_EQ(0, outputOnly) << "strip " << s << " master parameter " << p;
        }
    }
}

TEST(MixerStripSelectionTest, RefusedPutsChangeNothingAndAnnounceNothing)
{
    MixerBed bed;
    bed.Bring();
    // Strip 1, GM Reverb, has no level, so the put of Level below must be refused.
    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 1));
    ComPtr<IFxParam> level = bed.Param(u"Level");
    fxtest::AdvisedSink sink(level.Get());
    ASSERT_TRUE(sink.ok());
    // TakeWrites empties the host's call log here, so the check below sees only the writes of the
    // refused put.
    bed.TakeWrites();
    // A refused put returns S_FALSE. The parameter keeps reading 1, the host sees no writes, no
    // change is announced, and the strip's stored level stays 1.
    EXPECT_EQ(S_FALSE, bed.Put(u"Level", 0.25));
    EXPECT_DOUBLE_EQ(1, bed.Value(u"Level"));
    EXPECT_EQ(std::vector<DspWrite>{}, bed.TakeWrites());
    EXPECT_TRUE(sink.changes().empty());
    EXPECT_DOUBLE_EQ(1, bed.applet().StripState(1).level);
}

// Before Start only the attach has run, with strip 0 selected: the send
// parameters do not apply to it and say so from the start.
TEST(MixerStripSelectionTest, AfterLoadStripZeroIsSelectedAndItsSendsAreOutputOnly)
{
    MixerBed bed;
    // Bring(false) stops after Load, so only the attach has run and Start has not.
    bed.Bring(false);
    EXPECT_EQ(0, bed.Value(u"Strip Selection"));
    // Level applies to strip 0, so this put succeeds while the send puts below are refused.
    EXPECT_EQ(S_OK, bed.Put(u"Level", 0.5));
    for (const WCHAR* name : {u"Send 1 Assign", u"Send 2 Assign", u"Send 1 Level", u"Send 2 Level"}) {
        LONG outputOnly = -1;
        ASSERT_EQ(S_OK, bed.Param(name)->get_OutputOnly(&outputOnly));
        EXPECT_EQ(3, outputOnly) << WideToUtf8(name);
        EXPECT_EQ(S_FALSE, bed.Put(name, 1)) << WideToUtf8(name);
    }
    EXPECT_EQ(1, bed.Value(u"Send 2 Assign"));
}

TEST(MixerStripSelectionTest, SelectingAnnouncesAllSevenStripParametersInOrder)
{
    MixerBed bed;
    bed.Bring();
    const auto params = fxtest::Params(bed.Applet());
    std::vector<int> order;
    std::vector<std::unique_ptr<fxtest::AdvisedSink>> sinks;
    for (int p = 0; p < 11; ++p) {
        sinks.push_back(std::make_unique<fxtest::AdvisedSink>(params[p].Get()));
        ASSERT_TRUE(sinks.back()->ok());
        // Each sink appends its parameter index when notified. This records the order of
        // announcements across all eleven parameters.
        sinks.back()->sink().onChanged = [&order, p] { order.push_back(p); };
    }
    // Strip 15 is an aux return, yet all seven strip parameters are still announced, including
    // those that do not apply to it.
    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 15));
    // The seven strip parameters first (from the selection's DSP write), then
    // the selection's own change.
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9, 10, 3}), order);
    // Each of parameters 3 to 10 sees exactly one change, reported as DISPID_UNKNOWN. The master
    // parameters 0 to 2 appear nowhere in the order, so selection does not announce them.
    for (int p = 3; p < 11; ++p)
        EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, sinks[p]->changes()) << p;
}

} // namespace

namespace {

// The strip layout the applet writes through is the one the program image
// reads: every send instruction scales by its strip's send level register and
// writes a bus sum, every gain register scales something, and the send pairs
// are in program order strip by strip.
TEST(MixerLayoutTest, StripTableMatchesTheProgramImage)
{
    // The image has 128 instructions, 32 inputs and 12 outputs, matching the port counts checked
    // above.
    const auto& code = MixerProgramDescription().code;
    ASSERT_EQ(128u, code.size());
    EXPECT_EQ(32u, MixerProgramDescription().inputs.size());
    EXPECT_EQ(12u, MixerProgramDescription().outputs.size());
    std::vector<WORD> sumsLeft, sumsRight;
    for (int b = 0; b < 4; ++b) {
        // Operand 1 of each bus output instruction is that bus's sum register. The four left and
        // four right sums collected here are the only places a send may write.
        sumsLeft.push_back(WORD{code[MixerBusOutputLeft(b)].operand1});
        sumsRight.push_back(WORD{code[MixerBusOutputRight(b)].operand1});
    }
    // A register counts as scaling something when it appears as operand 3 of any instruction.
    auto scales = [&](FxRegisterId reg) {
        for (const FxInstruction& ins : code)
            if (ins.operand3 == reg) return true;
        return false;
    };
    // Starting at 0 and requiring each left send to be greater than the previous one means send
    // instructions must rise strictly through the strip table, strip by strip and send by send.
    WORD previous = 0;
    for (int s = 0; s < kMixerStripCount; ++s) {
        const MixerStripLayout& strip = kMixerStrips[s];
        SCOPED_TRACE(WideToUtf8(strip.name));
        // Strips with no gain are skipped. Mono strips check only their left gain register, and
        // stereo strips check both.
        EXPECT_TRUE(strip.gain == MixerGainKind::None || scales(strip.gainLeft));
        EXPECT_TRUE(strip.gain != MixerGainKind::Stereo || scales(strip.gainRight));
        for (const MixerSendPath& send : strip.sends) {
            // Sends a strip lacks, such as send 2 of the GM strips, are skipped.
            if (!send.present) continue;
            EXPECT_GT(send.left, previous);
            previous = send.left;
            // A right send instruction always follows its left one directly. Both must scale by
            // the same send level register in operand 3.
            EXPECT_EQ(send.left + 1, send.right);
            EXPECT_EQ(send.level, FxRegisterId{code[send.left].operand3});
            EXPECT_EQ(send.level, FxRegisterId{code[send.right].operand3});
            const WORD writesLeft = code[send.left].operand4, writesRight = code[send.right].operand4;
            // Operand 4 of each send half must be one of the four sum registers of its own side.
            EXPECT_NE(sumsLeft.end(), std::find(sumsLeft.begin(), sumsLeft.end(), writesLeft));
            EXPECT_NE(sumsRight.end(), std::find(sumsRight.begin(), sumsRight.end(), writesRight));
        }
    }
}

} // namespace
