// Effects dropped on an aux bus's send button: from the effects list on a
// bus of every routing kind, and inserts taken out of their chains, put
// back when the bus refuses the effect, as is the recording of a recorded
// bus. The drop target has checked each record against the engine before
// the button is handed it.

#include "mixer/surface/aux_bus/aux_bus_button.h"
#include "mixer/surface/aux_bus/tests/aux_bus_fixture.h"

#include "varimix/varimix_ids.h"

namespace surface_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AuxBusDrops : public AuxBusTest {
  protected:
    void SetUp() override
    {
        AuxBusTest::SetUp();
        StartPanel();
    }
    // The engine's answer about the effect's free inputs (0: none).
    void FreeInputs(int effect, int inputs)
    {
        fake->SetReply("ZarnIsEffectAvailableForMonoInsertion", Keys({effect}),
                       {inputs ? S_OK : S_FALSE, {double(inputs)}, {}});
    }
    void Drop(int bus, const EffectDragRecord& record)
    {
        auto* button = dynamic_cast<CAuxBusButton*>(Panel()->GetSendButton(bus));
        ASSERT_NE(button, nullptr);
        button->OnEffectDropped(&record);
        Pump();
    }
    // The calls that change the engine's routing or chains, in order.
    std::vector<std::string> Edits()
    {
        std::vector<std::string> edits;
        for (const std::string& call : TakeCalls())
            for (const char* prefix :
                 {"ZarnAssign", "ZarnSetRecordSelectMode", "ZarnRemove", "ZarnAdd", "ZarnInsert"})
                if (call.rfind(prefix, 0) == 0) edits.push_back(call);
        return edits;
    }
};

TEST_F(AuxBusDrops, AnEffectFromTheListIsSentToFromABusOfEveryKind)
{
    SendToEffect(1, 0);
    SendToOutputs(2, true, 0);
    SendNowhere(3);
    Record(4, 3); // bus 3 is the record source
    for (int bus = 0; bus < 3; ++bus) {
        Drop(bus, MakeEffectsListDragRecord(5, 3, "Pitch Shifter"));
        EXPECT_THAT(Edits(), ElementsAre("ZarnAssignAuxBusToStereoEffect(" + std::to_string(bus) + ", 5)"))
            << bus;
    }
    // The recorded bus stops being recorded before it sends.
    Drop(3, MakeEffectsListDragRecord(5, 3, "Pitch Shifter"));
    EXPECT_THAT(Edits(),
                ElementsAre("ZarnSetRecordSelectMode(0, 3, 0)", "ZarnAssignAuxBusToStereoEffect(3, 5)"));
}

TEST_F(AuxBusDrops, TheCompressorIsTakenTheEqualisersAreNot)
{
    Drop(0, MakeEffectsListDragRecord(EffectCompressor, 3, "Compressor"));
    EXPECT_THAT(Edits(), ElementsAre("ZarnAssignAuxBusToStereoEffect(0, 7)"));
    Drop(0, MakeEffectsListDragRecord(8, 3, "Shelving EQ 1"));
    Drop(0, MakeEffectsListDragRecord(15, 3, "Parametric EQ 4"));
    EXPECT_THAT(Edits(), IsEmpty());
}

TEST_F(AuxBusDrops, AnInsertIsTakenOutOfItsChainForTheBus)
{
    // Chorus inserted on input 1 of mono strip 1, its input 0 free.
    FreeInputs(1, 1);
    fake->SetValue("ZarnGetStripInsertedEffectInput", Keys({0, 1, 0, 2}), 1);
    Drop(2, MakeInsertDragRecord(1, 2, StripMonoAnalog, 1));
    EXPECT_THAT(Edits(),
                ElementsAre("ZarnRemoveInsertEffect(0, 1, 0, 2)", "ZarnAssignAuxBusToStereoEffect(2, 1)"));
    // Reverb on a user strip (stereo): always taken out.
    FreeInputs(0, 0);
    Drop(1, MakeInsertDragRecord(0, 0, StripUser, 3));
    EXPECT_THAT(Edits(),
                ElementsAre("ZarnRemoveStereoEffect(4, 3, 0)", "ZarnAssignAuxBusToStereoEffect(1, 0)"));
}

TEST_F(AuxBusDrops, AMonoInsertWhoseEffectServesAnotherStripStays)
{
    // Both inputs of the flanger are in use by mono strips.
    FreeInputs(2, 0);
    Drop(0, MakeInsertDragRecord(2, 0, StripMonoAnalog, 0));
    EXPECT_THAT(Edits(), IsEmpty());
}

TEST_F(AuxBusDrops, AnInsertGoesBackWhereItWasWhenTheBusRefusesTheEffect)
{
    fake->SetReply("ZarnAssignAuxBusToStereoEffect", Keys({3, 4}), {E_FAIL, {}, {}});
    FreeInputs(4, 2);
    fake->SetValue("ZarnGetStripInsertedEffectInput", Keys({0, 0, 0, 1}), 0);
    Drop(3, MakeInsertDragRecord(4, 1, StripMonoAnalog, 0));
    EXPECT_THAT(Edits(),
                ElementsAre("ZarnRemoveInsertEffect(0, 0, 0, 1)", "ZarnAssignAuxBusToStereoEffect(3, 4)",
                            "ZarnAddInsertEffect(0, 0, 0, 1, 4, 0, 0)"));
    Drop(3, MakeInsertDragRecord(4, 0, StripStereoDigital, 1));
    EXPECT_THAT(Edits(),
                ElementsAre("ZarnRemoveStereoEffect(1, 1, 0)", "ZarnAssignAuxBusToStereoEffect(3, 4)",
                            "ZarnInsertStereoEffect(1, 1, 0, 4)"));
}

TEST_F(AuxBusDrops, ARecordedBusThatRefusesTheEffectIsRecordedAgain)
{
    Record(4, 3); // bus 3 is the record source
    fake->SetReply("ZarnAssignAuxBusToStereoEffect", Keys({3, 4}), {E_FAIL, {}, {}});
    FreeInputs(4, 2);
    fake->SetValue("ZarnGetStripInsertedEffectInput", Keys({0, 0, 0, 1}), 0);
    Drop(3, MakeInsertDragRecord(4, 1, StripMonoAnalog, 0));
    EXPECT_THAT(Edits(), ElementsAre("ZarnRemoveInsertEffect(0, 0, 0, 1)", "ZarnSetRecordSelectMode(0, 3, 0)",
                                     "ZarnAssignAuxBusToStereoEffect(3, 4)", "ZarnSetRecordSelectMode(4, 3, 0)",
                                     "ZarnAddInsertEffect(0, 0, 0, 1, 4, 0, 0)"));
    EXPECT_EQ(SendText(3), "Record");
    EXPECT_TRUE(Panel()->GetLevelBar(3)->IsActive());
    // From the effects list too.
    Drop(3, MakeEffectsListDragRecord(4, 3, "Auto-Wah"));
    EXPECT_THAT(Edits(), ElementsAre("ZarnSetRecordSelectMode(0, 3, 0)", "ZarnAssignAuxBusToStereoEffect(3, 4)",
                                     "ZarnSetRecordSelectMode(4, 3, 0)"));
    EXPECT_EQ(SendText(3), "Record");
}

TEST_F(AuxBusDrops, ARefusedRemovalLeavesTheBusAlone)
{
    fake->SetReply("ZarnRemoveStereoEffect", Keys({4, 0, 0}), {E_FAIL, {}, {}});
    Drop(0, MakeInsertDragRecord(3, 0, StripUser, 0));
    EXPECT_THAT(Edits(), ElementsAre("ZarnRemoveStereoEffect(4, 0, 0)"));
}

TEST_F(AuxBusDrops, EverySendButtonIsADropTargetForTheAuxBusPanel)
{
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        auto* button = dynamic_cast<CAuxBusButton*>(Panel()->GetSendButton(bus));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->GetDropTarget(), nullptr);
        EXPECT_EQ(button->GetDropTarget()->GetMode(), EffectDropAuxBusPanel);
        EXPECT_EQ(button->GetDropTarget()->RegisteredWindow(), button->GetSafeHwnd());
    }
}

} // namespace
} // namespace surface_tests
