// The send and return menus made ready for a bus: which items are marked
// with their users and disabled, what missing hardware does, and the items
// that depend on the bus's own routing.

#include "mixer/surface/aux_bus/aux_routing_menus.h"
#include "mixer/surface/aux_bus/tests/aux_bus_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/owner_draw_menu.h"

namespace surface_tests {
namespace {

class AuxMenus : public AuxBusTest {
  protected:
    // The panel is started for every test, so the document the menus read is loaded.
    void SetUp() override
    {
        AuxBusTest::SetUp();
        StartPanel();
    }
    // The item's text and whether it can be chosen.
    static std::string Item(CMenu& menu, UINT item, UINT by = MF_BYPOSITION)
    {
        CString text;
        // The text, with " (off)" when greyed and " (checked)" when checked: for example "&Record
        // Source (checked)".
        menu.GetMenuString(item, text, by);
        const UINT state = menu.GetMenuState(item, by);
        return std::string(text.c_str()) + ((state & MF_GRAYED) ? " (off)" : "") +
               ((state & MF_CHECKED) ? " (checked)" : "");
    }
    void UseAnalogOutputs(std::initializer_list<int> firsts)
    {
        // Six mono analog outputs, all free except each listed first channel. {0, 4} makes pairs
        // 1/2 and 5/6 busy.
        fake->SetValue("ZarnGetPhysicalMonoAnalogOutputCount", {}, 6);
        for (int output = 0; output < 6; ++output)
            fake->SetValue("ZarnIsPhysicalMonoAnalogOutputFree", Keys({output}), 1);
        for (int first : firsts)
            fake->SetValue("ZarnIsPhysicalMonoAnalogOutputFree", Keys({first}), 0);
    }
};

TEST_F(AuxMenus, TheSendMenuMarksUsedEffectsAndOutputsAndMissingHardware)
{
    // Reverb is inserted on mono strip 2; the flanger is another bus's send.
    fake->SetValue("ZarnGetEffectCount", {}, 16);
    for (int effect = 0; effect < 16; ++effect)
        fake->SetValue("ZarnEffectInputInUse", Keys({effect, 0}), 0);
    fake->SetValue("ZarnEffectInputInUse", Keys({0, 0}), 1);
    // Usage type 0 with index 1 reads "[Mono 2]". Type 6 with index 3 below reads "[Aux 4]": the
    // index is shown one-based.
    fake->SetValue("ZarnGetEffectInputUsageType", Keys({0, 0}), 0);
    fake->SetValue("ZarnGetEffectInputUsageTypeIndex", Keys({0, 0}), 1);
    fake->SetValue("ZarnEffectInputInUse", Keys({2, 0}), 1);
    fake->SetValue("ZarnGetEffectInputUsageType", Keys({2, 0}), 6);
    fake->SetValue("ZarnGetEffectInputUsageTypeIndex", Keys({2, 0}), 3);
    // Analog outputs 0/1 carry the stereo mix, 4/5 aux bus 2.
    UseAnalogOutputs({0, 4});
    // A reply of {0, 0} names the stereo mix. {1, 1} names aux bus 1, shown one-based as "[Aux
    // 2]".
    fake->SetReply("ZarnFindWherePhysicalOutputUsed", Keys({0, 0}), {S_OK, {0, 0}, {}});
    fake->SetReply("ZarnFindWherePhysicalOutputUsed", Keys({0, 4}), {S_OK, {1, 1}, {}});
    SendToEffect(1, 2);

    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_AUX_SEND_MENU));
    CMenu& send = *menu.GetSubMenu(0);
    PrepareSendMenu(send, *doc, AuxMenuFacts{1, FALSE, FALSE});
    CMenu& effects = *send.GetSubMenu(0);
    // Sixteen effects give seven send items.
    ASSERT_EQ(effects.GetMenuItemCount(), 7) << "the compressor and the equalisers are dropped only";
    // An effect already used by another strip or bus is greyed and names its user. Chorus is free
    // and can be chosen.
    EXPECT_EQ(Item(effects, 0), "&Reverb [Mono 2] (off)");
    EXPECT_EQ(Item(effects, 1), "&Chorus");
    EXPECT_EQ(Item(effects, 2), "&Flanger [Aux 4] (off)");
    CMenu& outputs = *send.GetSubMenu(1);
    // Of the outputs, only digital 1/2 can be chosen here. Busy pairs name their user, and the
    // others read "[Not Connected]".
    EXPECT_EQ(Item(outputs, 0), "&Analog Out 1/2 [Stereo Mix] (off)");
    EXPECT_EQ(Item(outputs, 1), "&Front Unit Digital Out 3/4 [Not Connected] (off)");
    EXPECT_EQ(Item(outputs, 2), "Analog Out &3/4 [Not Connected] (off)");
    EXPECT_EQ(Item(outputs, 3), "Analog Out &5/6 [Aux 2] [Not Connected] (off)");
    EXPECT_EQ(Item(outputs, 4), "&Digital Out 1/2");
    EXPECT_EQ(Item(send, ID_SEND_EDIT_EFFECT, MF_BYCOMMAND), "E&dit Effect...");
    EXPECT_EQ(Item(send, ID_SEND_RECORD_SOURCE, MF_BYCOMMAND), "&Record Source");
}

TEST_F(AuxMenus, EditEffectAndRecordSourceFollowTheBussOwnRouting)
{
    // One routing of bus 0 each, with the texts expected of Edit Effect and Record Source.
    struct Case {
        const char* name;
        void (*script)(AuxMenus&);
        const char* edit;
        const char* record;
    };
    const Case cases[] = {
        {"nothing", [](AuxMenus& t) { t.SendNowhere(0); }, "E&dit Effect... (off)", "&Record Source"},
        {"effect", [](AuxMenus& t) { t.SendToEffect(0, 4); }, "E&dit Effect...", "&Record Source"},
        {"outputs", [](AuxMenus& t) { t.SendToOutputs(0, true, 0); }, "E&dit Effect... (off)",
         "&Record Source"},
        {"recorded",
         [](AuxMenus& t) {
             t.SendNowhere(0);
             t.Record(4, 0);
         },
         "E&dit Effect... (off)", "&Record Source (checked)"},
    };
    // Record(0, 0) at the end of each case keeps a recording from leaking into the next case. Edit
    // Effect is enabled only for the effect send, and Record Source is checked only when mode 4
    // names bus 0.
    for (const Case& c : cases) {
        c.script(*this);
        CQorOwnerDrawMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_AUX_SEND_MENU));
        CMenu& send = *menu.GetSubMenu(0);
        PrepareSendMenu(send, *doc, AuxMenuFacts{0, TRUE, TRUE});
        EXPECT_EQ(Item(send, ID_SEND_EDIT_EFFECT, MF_BYCOMMAND), c.edit) << c.name;
        EXPECT_EQ(Item(send, ID_SEND_RECORD_SOURCE, MF_BYCOMMAND), c.record) << c.name;
        Record(0, 0);
    }
}

TEST_F(AuxMenus, TheReturnMenuNamesWhoUsesEachInputPair)
{
    // Analog inputs 0 and 1 feed mono strips 0 and 2; 2/3 are aux bus 1's
    // return; digital 0/1 a digital strip. No front unit.
    fake->SetValue("ZarnGetPhysicalMonoAnalogInputCount", {}, 4);
    fake->SetValue("ZarnGetPhysicalMonoDigitalInputCount", {}, 4);
    for (int input = 0; input < 4; ++input)
        fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", Keys({input}), 0);
    fake->SetReply("ZarnFindWherePhysicalInputUsed", Keys({0, 0}), {S_OK, {0, 0}, {}});
    // Inputs 0 and 1 of one pair feed mono strips 0 and 2, so the pair reads "[Analog 1+3]"
    // one-based.
    fake->SetReply("ZarnFindWherePhysicalInputUsed", Keys({0, 1}), {S_OK, {0, 2}, {}});
    fake->SetReply("ZarnFindWherePhysicalInputUsed", Keys({0, 2}), {S_OK, {1, 1}, {}});
    // Both inputs of pair 3/4 answer {1, 1} and the item names aux bus 1 once, as "[Aux 2
    // Return]".
    fake->SetReply("ZarnFindWherePhysicalInputUsed", Keys({0, 3}), {S_OK, {1, 1}, {}});
    for (int input = 0; input < 4; ++input)
        fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", Keys({input}), input < 2 ? 0 : 1);
    // Digital input 0's user, {0, 0}, is shown only as "[In Use]".
    fake->SetReply("ZarnFindWherePhysicalInputUsed", Keys({1, 0}), {S_OK, {0, 0}, {}});

    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_AUX_RETURN_MENU));
    CMenu& returns = *menu.GetSubMenu(0);
    PrepareReturnMenu(returns, *doc, AuxMenuFacts{0, FALSE, FALSE});
    EXPECT_EQ(Item(returns, 0), "&Analog Inputs 1/2 [Analog 1+3] (off)");
    EXPECT_EQ(Item(returns, 1), "Analog Inputs &3/4 [Aux 2 Return] [Not Connected] (off)");
    EXPECT_EQ(Item(returns, 2), "&Digital Inputs 1/2 [In Use] (off)");
    EXPECT_EQ(Item(returns, 3), "Digital Inputs 3/&4 [Not Connected] (off)");
    // The check skips position 4 and reads "&Not Connected" at position 5.
    EXPECT_EQ(Item(returns, 5), "&Not Connected");
}

} // namespace
} // namespace surface_tests
