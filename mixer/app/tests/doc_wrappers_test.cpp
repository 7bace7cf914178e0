// The document's engine wrappers: which are quiet (bracketed by disabling the
// mixer's own notifications) and which mark the title modified, the
// algorithms some of them carry, their answers when a call fails, and the
// write-through of a control's change by the parameter's tag.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "platform/win/core/window.h"
#include "varimix/varimix_ids.h"

#include <functional>

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The title is the program name followed by the snapshot file's name. A modified document puts an
// asterisk before the file name.
constexpr const char* kPlainTitle = "Zarn Mixer - live.mxs";
constexpr const char* kModifiedTitle = "Zarn Mixer - *live.mxs";

// Each test starts with a loaded typical document, a main window whose caption the wrappers mark,
// and a snapshot path so a title can be built.
class DocWrappersTest : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        StartTypicalDocument();
        main_ = CreateMainWindow();
        // Only the file name, live.mxs, shows in the title.
        doc->SetSnapshotPath("C:\\Mixes\\live.mxs");
    }
    // Reads the main window's caption into a 128-byte buffer, so captions longer than 127
    // characters come back cut short.
    std::string Title() const
    {
        char text[128] = {};
        GetWindowText(main_, text, sizeof text);
        return text;
    }
    // UpdateTitle(FALSE) writes the unmarked title, giving each check the same starting caption.
    void ResetTitle() { doc->UpdateTitle(FALSE); }
    HWND main_ = nullptr;
};

// The sequence a quiet wrapper produces in this fixture: notifications are disabled with argument
// 3 before the call and enabled with 3 after it.
std::vector<std::string> Quiet(const std::string& call)
{
    return {"ZarnDisableNotification(3)", call, "ZarnEnableNotification(3)"};
}

// One wrapper under test: a name for the trace, the call to make, the engine calls expected in
// order, and whether the title ends up marked.
struct WrapperRow {
    const char* name;
    std::function<void(CMixdeskDoc&)> call;
    std::vector<std::string> calls;
    bool marksTitle;
    const char* failing = nullptr; // this method answers E_FAIL in the row
};

TEST_F(DocWrappersTest, EachWrapperIsQuietAndMarksTheTitleAsItsColumnsSay)
{
    // Rows with a failing method show how a wrapper treats a failed engine call. The stereo-mix
    // routing rows still mark the title; the removal, assignment and insert-removal rows do not.
    const WrapperRow rows[] = {
        // Quiet value changes, title always.
        {"SetStripMute", [](CMixdeskDoc& d) { d.SetStripMute(0, 1, TRUE); },
         Quiet("ZarnSetStripMute(0, 1, 1)"), true},
        {"SetStripUserTag", [](CMixdeskDoc& d) { d.SetStripUserTag(4, 0, "Vox"); },
         Quiet("ZarnSetStripUserTag(4, 0, 4, Vox)"), true},
        {"SetStereoMixMute", [](CMixdeskDoc& d) { d.SetStereoMixMute(FALSE); },
         Quiet("ZarnSetStereoMixMute(0)"), true},
        {"SetStripAuxBusSelect", [](CMixdeskDoc& d) { d.SetStripAuxBusSelect(1, 0, 1, 3); },
         Quiet("ZarnSetStripAuxBusSelect(1, 0, 1, 3)"), true},
        {"SetRecordSelectMode", [](CMixdeskDoc& d) { d.SetRecordSelectMode(14, 2, 3); },
         Quiet("ZarnSetRecordSelectMode(14, 2, 3)"), true},
        // Not quiet.
        {"SetEffectParam",
         [](CMixdeskDoc& d) { d.SetEffectParam(3, 1, 0.25); },
         {"ZarnSetEffectParam(3, 1, 0.25)"},
         true},
        {"SetAnalogInputGain",
         [](CMixdeskDoc& d) { d.SetAnalogInputGain(1, 100); },
         {"ZarnSetAnalogInputGain(1, 100)"},
         false},
        {"SetAuxBusReturnLevel",
         [](CMixdeskDoc& d) { d.SetAuxBusReturnLevel(2, 5); },
         {"ZarnSetAuxBusReturnLevel(2, 5)"},
         false},
        {"SetRecordLevel", [](CMixdeskDoc& d) { d.SetRecordLevel(9); }, {"ZarnSetRecordLevel(9)"}, false},
        {"AssignDigitalSource",
         [](CMixdeskDoc& d) { d.AssignDigitalSource(0, 2); },
         {"ZarnAssignDigitalSource(0, 2)"},
         false},
        {"RouteMidiChannelToUserSource",
         [](CMixdeskDoc& d) { d.RouteMidiChannelToUserSource(1, 9, 4); },
         {"ZarnRouteMidiChannelToUserSource(1, 9, 4)"},
         false},
        {"RouteMidiChannelToMidiSubmix",
         [](CMixdeskDoc& d) { d.RouteMidiChannelToMidiSubmix(2, 0); },
         {"ZarnRouteMidiChannelToMidiSubmix(2, 0)"},
         false},
        // Structural changes: title always (before the call for the stereo-mix routing).
        {"RouteStereoMixPhysicalOutput",
         [](CMixdeskDoc& d) { d.RouteStereoMixPhysicalOutput(1, 2, 3); },
         {"ZarnRouteStereoMixPhysicalOutput(1, 2, 3)"},
         true,
         "ZarnRouteStereoMixPhysicalOutput"},
        {"RouteStereoToNothing",
         [](CMixdeskDoc& d) { d.RouteStereoToNothing(); },
         {"ZarnRouteStereoToNothing()"},
         true,
         "ZarnRouteStereoToNothing"},
        {"AssignAuxBusSideToNothing send",
         [](CMixdeskDoc& d) { d.AssignAuxBusSideToNothing(TRUE, 2); },
         {"ZarnAssignAuxBusToNothing(2)"},
         true},
        {"AssignAuxBusSideToNothing return",
         [](CMixdeskDoc& d) { d.AssignAuxBusSideToNothing(FALSE, 1); },
         {"ZarnAssignAuxBusReturnToNothing(1)"},
         true},
        {"CreateUserInputStrip",
         [](CMixdeskDoc& d) { d.CreateUserInputStrip(); },
         {"ZarnCreateUserInputStrip(&)"},
         true},
        {"CreateMonoAnalogInputStrip",
         [](CMixdeskDoc& d) { d.CreateMonoAnalogInputStrip(2); },
         {"ZarnCreateMonoAnalogInputStrip(2, &)"},
         true},
        // Title on success.
        {"RemoveMonoAnalogInputStrip",
         [](CMixdeskDoc& d) { d.RemoveMonoAnalogInputStrip(1); },
         {"ZarnRemoveMonoAnalogInputStrip(1)"},
         true},
        {"RemoveMonoAnalogInputStrip failing",
         [](CMixdeskDoc& d) { d.RemoveMonoAnalogInputStrip(1); },
         {"ZarnRemoveMonoAnalogInputStrip(1)"},
         false,
         "ZarnRemoveMonoAnalogInputStrip"},
        {"RemoveStereoDigitalInputStrip failing",
         [](CMixdeskDoc& d) { d.RemoveStereoDigitalInputStrip(0); },
         {"ZarnRemoveStereoDigitalInputStrip(0)"},
         false,
         "ZarnRemoveStereoDigitalInputStrip"},
        {"RemoveUserInputStrip",
         [](CMixdeskDoc& d) { d.RemoveUserInputStrip(2); },
         {"ZarnRemoveUserInputStrip(2)"},
         true},
        {"AssignPhysicalInputToStrip",
         [](CMixdeskDoc& d) { d.AssignPhysicalInputToStrip(0, 0, 2, 0xFFFF); },
         {"ZarnAssignPhysicalInputToStrip(0, 0, 2, 65535)"},
         true},
        {"AssignPhysicalInputToStrip failing",
         [](CMixdeskDoc& d) { d.AssignPhysicalInputToStrip(0, 0, 2, 0xFFFF); },
         {"ZarnAssignPhysicalInputToStrip(0, 0, 2, 65535)"},
         false,
         "ZarnAssignPhysicalInputToStrip"},
        {"AssignAuxBusToStereoEffect",
         [](CMixdeskDoc& d) { d.AssignAuxBusToStereoEffect(0, 2); },
         {"ZarnAssignAuxBusToStereoEffect(0, 2)"},
         true},
        {"AssignAuxBusToPhysicalOutputPair failing",
         [](CMixdeskDoc& d) { d.AssignAuxBusToPhysicalOutputPair(1, 0, 2, 3); },
         {"ZarnAssignAuxBusToPhysicalOutputPair(1, 0, 2, 3)"},
         false,
         "ZarnAssignAuxBusToPhysicalOutputPair"},
        {"AssignAuxBusReturnToPhysicalInputPair",
         [](CMixdeskDoc& d) { d.AssignAuxBusReturnToPhysicalInputPair(1, 1, 0, 1); },
         {"ZarnAssignAuxBusReturnToPhysicalInputPair(1, 1, 0, 1)"},
         true},
        {"AddInsertEffect",
         [](CMixdeskDoc& d) { d.AddInsertEffect(0, 1, 0, 0, 8, 0, 0); },
         {"ZarnAddInsertEffect(0, 1, 0, 0, 8, 0, 0)"},
         true},
        {"RemoveInsertEffect failing",
         [](CMixdeskDoc& d) { d.RemoveInsertEffect(0, 1, 0, 0); },
         {"ZarnRemoveInsertEffect(0, 1, 0, 0)"},
         false,
         "ZarnRemoveInsertEffect"},
        {"InsertStereoEffect",
         [](CMixdeskDoc& d) { d.InsertStereoEffect(2, 0, 1, 5); },
         {"ZarnInsertStereoEffect(2, 0, 1, 5)"},
         true},
        {"RemoveStereoEffect",
         [](CMixdeskDoc& d) { d.RemoveStereoEffect(2, 0, 1); },
         {"ZarnRemoveStereoEffect(2, 0, 1)"},
         true},
    };
    for (const WrapperRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the unmarked title, so a mark can only come from its own call.
        ResetTitle();
        ASSERT_EQ(Title(), kPlainTitle);
        // The failure applies to this row alone and is set back to S_OK after the call, so later
        // rows using the same method succeed.
        if (row.failing) fake->FailMethod(row.failing, E_FAIL);
        row.call(*doc);
        if (row.failing) fake->FailMethod(row.failing, S_OK);
        // TakeCalls empties the record, so each row compares only the calls its own wrapper made.
        EXPECT_THAT(TakeCalls(), ElementsAreArray(row.calls));
        EXPECT_EQ(Title(), row.marksTitle ? kModifiedTitle : kPlainTitle);
    }
}

TEST_F(DocWrappersTest, SucceededResultsTakeAnySuccessCodeTheOthersOnlySOk)
{
    // S_FALSE is a success code. RemoveUserInputStrip accepts it, while AssignPhysicalInputToStrip
    // treats anything but S_OK as failure.
    fake->SetReply("ZarnRemoveUserInputStrip", {"0"}, varimix_testing::VarimixReply{S_FALSE, {}, {}});
    fake->SetReply("ZarnAssignPhysicalInputToStrip", {"0", "0", "1", "65535"},
                   varimix_testing::VarimixReply{S_FALSE, {}, {}});
    EXPECT_TRUE(doc->RemoveUserInputStrip(0));
    EXPECT_FALSE(doc->AssignPhysicalInputToStrip(0, 0, 1, 0xFFFF));
}

TEST_F(DocWrappersTest, WithoutASnapshotPathTheTitleIsLeftAlone)
{
    SetWindowText(main_, "Zarn Mixer");
    // With an empty path, a wrapper that would mark the title leaves the caption as it was.
    doc->SetSnapshotPath("");
    doc->SetStripMute(0, 0, TRUE);
    EXPECT_EQ(Title(), "Zarn Mixer");
    // A forward-slash path still yields just the file name, and UpdateTitle(TRUE) adds the
    // asterisk.
    doc->SetSnapshotPath("/home/user/mixes/night.mxs");
    doc->UpdateTitle(TRUE);
    EXPECT_EQ(Title(), "Zarn Mixer - *night.mxs");
}

TEST_F(DocWrappersTest, WithoutAClientIdTheBracketCallsNothing)
{
    // With 0xFFFF as the client id, the disable and enable calls are skipped, while the wrapped
    // call still goes out.
    MixdeskEngine().SetClientId(0xFFFF);
    doc->SetStripMute(0, 0, TRUE);
    EXPECT_THAT(TakeCalls(), ElementsAre("ZarnSetStripMute(0, 0, 1)"));
}

TEST_F(DocWrappersTest, NewStripsTakeTheFirstFreeInputsAndNoneWhenAllAreTaken)
{
    // Four mono analog inputs, of which only input 2 answers free; the rest read 0.
    fake->SetValue("ZarnGetPhysicalMonoAnalogInputCount", {}, 4);
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"2"}, 1);
    fake->SetValue("ZarnCreateMonoAnalogInputStrip", {"2"}, 2);
    // -1 lets the document choose. It checks inputs 0, 1 and 2 in turn, stops at the first free
    // one, creates the strip there and returns the engine's new strip index, 2.
    EXPECT_EQ(doc->CreateMonoAnalogInputStrip(-1), 2);
    EXPECT_THAT(TakeCalls(),
                ElementsAre("ZarnGetPhysicalMonoAnalogInputCount(&)", "ZarnIsPhysicalMonoAnalogInputFree(0)",
                            "ZarnIsPhysicalMonoAnalogInputFree(1)", "ZarnIsPhysicalMonoAnalogInputFree(2)",
                            "ZarnCreateMonoAnalogInputStrip(2, &)"));
    ResetTitle();
    // With no input free, the scan runs out at the count, no strip is made and 0xFFFF comes back.
    // With no engine change, the title stays unmarked.
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"2"}, 0);
    EXPECT_EQ(doc->CreateMonoAnalogInputStrip(-1), 0xFFFF);
    EXPECT_EQ(fake->CountCalls("ZarnCreateMonoAnalogInputStrip"), 0);
    EXPECT_EQ(Title(), kPlainTitle) << "no engine call, no change";

    // Digital inputs 0, 2 and 3 are free. Input 0 alone makes no pair because 1 is taken, so the
    // stereo strip goes on 2 and 3.
    fake->SetValue("ZarnGetPhysicalMonoDigitalInputCount", {}, 4);
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"0"}, 1);
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"2"}, 1);
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"3"}, 1);
    fake->SetValue("ZarnCreateStereoDigitalInputStrip", {"2", "3"}, 1);
    TakeCalls();
    EXPECT_EQ(doc->CreateStereoDigitalInputStrip(), 1);
    EXPECT_EQ(TakeCalls().back(), "ZarnCreateStereoDigitalInputStrip(2, 3, &)");
    // With input 3 taken, no free pair is left: the result is 0xFFFF and there is no create call.
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"3"}, 0);
    EXPECT_EQ(doc->CreateStereoDigitalInputStrip(), 0xFFFF);
    EXPECT_EQ(fake->CountCalls("ZarnCreateStereoDigitalInputStrip"), 0);
}

TEST_F(DocWrappersTest, UsedPortsAndEffectsAreListedByTheirFirstPort)
{
    // Inputs 0 and 2 of four are free, so 1 and 3 are listed as used.
    fake->SetValue("ZarnGetPhysicalMonoAnalogInputCount", {}, 4);
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"0"}, 1);
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"2"}, 1);
    std::vector<WORD> used;
    doc->GetUsedPhysicalAnalogInputs(used);
    EXPECT_THAT(used, ElementsAre(1, 3));

    // Outputs 0-5: pair 0/1 free, 2/3 with 3 taken, 4/5 both taken.
    fake->SetValue("ZarnGetPhysicalMonoAnalogOutputCount", {}, 6);
    for (const char* output : {"0", "1", "2"})
        fake->SetValue("ZarnIsPhysicalMonoAnalogOutputFree", {output}, 1);
    // A pair counts as used when either of its ports is taken, and it is listed by its first port.
    // So 2/3 gives 2, 4/5 gives 4, and 0/1 is left out.
    doc->GetUsedPhysicalAnalogOutputPairs(used);
    EXPECT_THAT(used, ElementsAre(2, 4));
    fake->SetValue("ZarnGetPhysicalMonoDigitalInputCount", {}, 4);
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"1"}, 1);
    // Of four digital inputs only 1 is free. Pair 0/1 counts through input 0 and pair 2/3 through
    // both, giving 0 and 2.
    doc->GetUsedPhysicalDigitalInputPairs(used);
    EXPECT_THAT(used, ElementsAre(0, 2));
    fake->SetValue("ZarnGetPhysicalMonoDigitalOutputCount", {}, 4);
    for (const char* output : {"0", "1", "2", "3"})
        fake->SetValue("ZarnIsPhysicalMonoDigitalOutputFree", {output}, 1);
    // All outputs are free, so the list comes back empty, with nothing left over from the previous
    // call.
    doc->GetUsedPhysicalDigitalOutputPairs(used);
    EXPECT_TRUE(used.empty());

    // Input 0 of effects 3 and 12 is in use. The scan asks once per effect, 16 times in all, as
    // the count below checks.
    fake->SetValue("ZarnEffectInputInUse", {"3", "0"}, 1);
    fake->SetValue("ZarnEffectInputInUse", {"12", "0"}, 1);
    doc->GetEffectsWithInputInUse(used);
    EXPECT_THAT(used, ElementsAre(3, 12));
    EXPECT_EQ(fake->CountCalls("ZarnEffectInputInUse"), 16);
}

TEST_F(DocWrappersTest, EffectUsageAndOutputsAreAskedAsTheInterfaceSpellsThem)
{
    // Only output 1 of effect 4 is scripted as in use, so output 0 reads false.
    fake->SetValue("ZarnEffectOuputInUse", {"4", "1"}, 1);
    EXPECT_TRUE(doc->EffectOutputInUse(4, 1));
    EXPECT_FALSE(doc->EffectOutputInUse(4, 0));
    fake->SetValue("ZarnGetEffectInputUsageType", {"2", "0"}, 6);
    fake->SetValue("ZarnGetEffectInputUsageTypeIndex", {"2", "0"}, 3);
    fake->SetValue("ZarnGetEffectInputUsageTypeChnlIndex", {"2", "0"}, 1);
    TakeCalls();
    WORD index = 0, channel = 9;
    // With FALSE the channel is not asked. The type comes back as the result and the index through
    // its out-argument.
    EXPECT_EQ(doc->GetEffectInputUsage(2, 0, FALSE, &index, &channel), 6);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(channel, 9) << "asked only with the channel";
    EXPECT_EQ(fake->CountCalls("ZarnGetEffectInputUsageTypeChnlIndex"), 0);
    // With TRUE the channel query runs too and fills channel with 1.
    EXPECT_EQ(doc->GetEffectInputUsage(2, 0, TRUE, &index, &channel), 6);
    EXPECT_EQ(channel, 1);

    std::string tag;
    fake->SetText("ZarnGetStripUserTag", {"4", "1"}, "Guitar");
    TakeCalls();
    // The tag is read into a 20-character buffer, and that size is passed as the third argument.
    doc->GetStripUserTag(4, 1, tag);
    EXPECT_EQ(tag, "Guitar");
    EXPECT_THAT(TakeCalls(), ElementsAre("ZarnGetStripUserTag(4, 1, 20, buf)"));
}

// A failed call hands on nothing it did not fill: values read 0, ids and
// indices 0xFFFF, out-parameters stay as the caller had them.
TEST_F(DocWrappersTest, AFailedCallAnswersNothingItDidNotRead)
{
    // Every engine method answers E_FAIL from here on.
    fake->FailAll(E_FAIL);
    // Plain value reads give 0.
    EXPECT_EQ(doc->GetStripLevel(0, 0), 0);
    EXPECT_EQ(doc->GetStripAuxSendAmount(0, 0, 1), 0);
    EXPECT_EQ(doc->GetEffectParam(0, 0), 0.0);
    EXPECT_EQ(doc->GetEffectCount(), 0u);
    // Calls that answer an id or an index give 0xFFFF.
    EXPECT_EQ(doc->CreateUserInputStrip(), 0xFFFF);
    EXPECT_EQ(doc->GetStripInsertedEffectAt(0, 0, 0, 0), 0xFFFF);
    EXPECT_EQ(doc->GetPhysicalInputToStrip(0, 0, 0), 0xFFFF);
    EXPECT_EQ(doc->GetStripAuxBusSelect(0, 0, 0), 0xFFFF);
    EXPECT_EQ(doc->GetMidiChannelUserSource(0, 0), 0xFFFF);
    EXPECT_EQ(doc->LoadEffectSnapshot(0, "x.fxs"), 0xFFFF);
    // Sentinel values: any out-argument a failed call writes would lose its starting value.
    WORD a = 10, b = 7, index = 5, channel = 6, inputs = 3;
    int variant = 4, aux = 8;
    // GetRecordSelectMode and FindWherePhysicalInputUsed leave all their out-arguments as the
    // caller set them.
    EXPECT_EQ(doc->GetRecordSelectMode(&a, &b, &variant), 0xFFFF);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(variant, 4);
    EXPECT_FALSE(doc->FindWherePhysicalInputUsed(0, 1, &aux, &index));
    EXPECT_EQ(aux, 8);
    EXPECT_EQ(index, 5);
    // GetEffectInputUsage does write its out-arguments on failure, setting both index and channel
    // to 0xFFFF.
    EXPECT_EQ(doc->GetEffectInputUsage(0, 0, TRUE, &index, &channel), 0xFFFF);
    EXPECT_EQ(index, 0xFFFF);
    EXPECT_EQ(channel, 0xFFFF);
    // The availability check reports false and sets the input count to zero.
    EXPECT_FALSE(doc->IsEffectAvailableForMonoInsertion(2, &inputs));
    EXPECT_EQ(inputs, 0);
    double min = -1, max = -2;
    // A failed range read keeps the caller's min and max.
    doc->GetEffectParamRange(0, 0, &min, &max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -2);
    std::string tag = "old";
    // The user tag is emptied rather than kept.
    doc->GetStripUserTag(0, 0, tag);
    EXPECT_EQ(tag, "");
    // With null out-pointers the send routing still answers -1, the code for no routing.
    EXPECT_EQ(doc->GetAuxBusSendRouting(0, nullptr, nullptr), -1);
}

// A control's change goes to the engine by its parameter's tag, quiet, with
// the title marked.
TEST_F(DocWrappersTest, AControlsChangeIsWrittenThroughByItsTag)
{
    // Each row names a document parameter, a value, and the one engine call its write-through must
    // make. Strip kinds 0 mono, 1 stereo digital, 2 wave, 3 MIDI, 4 user and 5 stereo mix go to
    // the strip setters. Effects go to ZarnSetEffectParam with the engine parameter index, so
    // distortion member 0 goes out as parameter 2.
    const struct {
        const char* name;
        std::function<CParameter*(CMixdeskDoc&)> parameter;
        double value;
        const char* call;
    } rows[] = {
        {"mono level", [](CMixdeskDoc& d) { return d.GetMonoAnalogStripParams(1)->GetLevel(); }, 300,
         "ZarnSetStripLevel(0, 1, 300)"},
        {"digital pan", [](CMixdeskDoc& d) { return d.GetStereoDigitalStripParams(0)->GetPan(); }, 32768,
         "ZarnSetStripPan(1, 0, 32768)"},
        {"user send 1", [](CMixdeskDoc& d) { return d.GetUserStripParams(2)->GetAuxSend(1); }, 65535,
         "ZarnSetStripAuxSendAmount(4, 2, 1, 65535)"},
        {"wave level", [](CMixdeskDoc& d) { return d.GetWaveStripParams()->GetLevel(); }, 12,
         "ZarnSetStripLevel(2, 0, 12)"},
        {"MIDI send 0", [](CMixdeskDoc& d) { return d.GetMidiStripParams()->GetAuxSend(0); }, 7,
         "ZarnSetStripAuxSendAmount(3, 0, 0, 7)"},
        {"stereo mix right", [](CMixdeskDoc& d) { return d.GetStereoMixLevelParam(1); }, 50000,
         "ZarnSetStripLevel(5, 1, 50000)"},
        {"aux return 2", [](CMixdeskDoc& d) { return d.GetAuxReturnLevelParam(2); }, 99,
         "ZarnSetAuxBusReturnLevel(2, 99)"},
        {"record level", [](CMixdeskDoc& d) { return d.GetRecordLevelParam(); }, 1000,
         "ZarnSetRecordLevel(1000)"},
        {"analog gain 1", [](CMixdeskDoc& d) { return d.GetAnalogGainParam(1); }, 2000,
         "ZarnSetAnalogInputGain(1, 2000)"},
        {"reverb decay", [](CMixdeskDoc& d) { return d.GetEffectParamSet(0)->GetMember(0); }, 0.75,
         "ZarnSetEffectParam(0, 0, 0.75)"},
        {"distortion member 0", [](CMixdeskDoc& d) { return d.GetEffectParamSet(6)->GetMember(0); }, 550,
         "ZarnSetEffectParam(6, 2, 550)"},
        {"parametric EQ 4 gain", [](CMixdeskDoc& d) { return d.GetEffectParamSet(15)->GetMember(2); }, -3,
         "ZarnSetEffectParam(15, 2, -3)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTitle();
        // Setting the parameter's value alone triggers the write-through; no wrapper is called
        // directly.
        row.parameter(*doc)->SetValue(row.value);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(Quiet(row.call)));
        EXPECT_EQ(Title(), kModifiedTitle);
        // The same value again is written again: the sink does not judge.
        row.parameter(*doc)->SetValue(row.value);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(Quiet(row.call)));
    }
}

TEST_F(DocWrappersTest, TheSinkReadsTheControlWordOnlyWhereTheKindHasOne)
{
    // A bare word parameter is rebound to each tag in turn to show which kinds pass a value to the
    // engine.
    CWordParameter parameter;
    const struct {
        ParamTag tag;
        std::vector<std::string> calls;
    } rows[] = {
        {{8, 0xFFFF, 7, 0xFFFF}, Quiet("ZarnSetRecordLevel(5)")},
        {{9, 1, 3, 0}, Quiet("ZarnSetAnalogInputGain(1, 5)")},
        {{0, 0, 2, 0xFFFF}, Quiet("")},
        {{5, 0, 1, 0xFFFF}, Quiet("")},
        {{6, 1, 4, 0xFFFF}, Quiet("")},
        {{10, 0, 0, 0}, Quiet("")},
    };
    for (const auto& row : rows) {
        // Bind replaces the previous tag, so each row writes only under its own.
        parameter.Bind(doc.get(), row.tag);
        // Assigning 5: kinds 8 and 9 write it as the record level and the analog gain of input 1.
        // Kinds 0, 5, 6 and 10 make only the bracket, with nothing between.
        parameter.Assign(5);
        std::vector<std::string> expected;
        // Quiet("") leaves an empty string between the bracket calls; dropping it leaves just the
        // disable and enable pair.
        for (const std::string& call : row.calls)
            if (!call.empty()) expected.push_back(call);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(expected)) << row.tag.kind;
    }
}

} // namespace
} // namespace mixdesk_tests
