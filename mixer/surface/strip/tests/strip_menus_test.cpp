// The channel strip's menus with the recording fake: each menu's items as a
// person sees them and the engine calls of a choice; record this strip;
// an effect dropped on the insert button; the tool tips and help.

#include "mixer/surface/strip/tests/strip_fixture.h"
#include "mixer/surface/tests/menu_help_probe.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/menu.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell_testing.h"
#include "varimix/varimix_ids.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace strip_tests {
namespace {

namespace ids = strip_ids;

// A fixture over StripTest whose helpers drive a strip's menus through the scripted UI: Choose
// scripts the answer and clicks, Texts reads a popup as shown, NameMenu builds the name button's
// popup directly, and ConnectFrontUnit makes the engine report the drive bay.
class StripMenus : public StripTest {
  protected:
    void SetUp() override
    {
        StripTest::SetUp();
        // Resets the scripted UI after the base setup, so that the menu answers, tracked menus and
        // message boxes a test reads come from that test alone.
        win_script::Reset();
    }
    // The front unit in the drive bay, as the 20 ms refresh finds it.
    void ConnectFrontUnit()
    {
        // The fake must report the drive bay before RefreshHardware(true) runs, or the refresh
        // would read the unit as absent.
        fake->SetValue("ZarnIsDriveBayConnected", {}, 1);
        MixdeskEngine().RefreshHardware(true);
        // 100 ms of fake clock spans five of the 20 ms refresh periods; Pump then delivers the
        // pending timer work so the strips take up the new state.
        clock_.Advance(100);
        Pump();
    }
    // Opens the menu of a strip's control and chooses `command` in it (0:
    // dismisses it); the menu as it was shown.
    win_script::TrackedMenu Choose(WORD type, WORD index, UINT control, UINT command)
    {
        // The answer is scripted before the click, because by the time ClickControl returns the
        // menu has already been tracked and closed; a command of 0 scripts a dismissal instead of
        // a choice.
        if (command)
            win_script::ChooseMenuCommand(command);
        else
            win_script::DismissMenu();
        // The count before the click lets the check below confirm that the click opened exactly
        // one menu; for example, 3 tracked before must become 4.
        const size_t before = win_script::TrackedMenus().size();
        ClickControl(type, index, control);
        const std::vector<win_script::TrackedMenu> menus = win_script::TrackedMenus();
        EXPECT_EQ(menus.size(), before + 1);
        // With no menu tracked at all, the EXPECT above has already failed, so a default
        // TrackedMenu is returned rather than calling back() on an empty vector.
        return menus.empty() ? win_script::TrackedMenu{} : menus.back();
    }
    // A menu's items as the person sees them: text, grey, checked.
    static std::vector<std::string> Texts(HMENU menu)
    {
        std::vector<std::string> texts;
        // Walks every position, separators included; a separator reads as an empty string, which
        // is why the expected lists contain "" entries.
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            // The zeroed buffer leaves "" when nothing is read, and GetMenuString cuts longer
            // texts to fit its 256 bytes.
            char text[256] = {};
            GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
            // The suffixes come in a fixed order, so an item that is both greyed and checked reads
            // "X (grey) (checked)".
            texts.push_back(std::string(text) + ((state & MF_GRAYED) ? " (grey)" : "") +
                            ((state & MF_CHECKED) ? " (checked)" : ""));
        }
        return texts;
    }
    // The name button's menu of a strip as the strip fills it.
    std::vector<std::string> NameMenu(WORD type, WORD index)
    {
        // NameMenuOf returns the menu resource and writes the popup's position and a help value
        // through these out-parameters; only the position is used here.
        int submenu = 0;
        UINT help = 0;
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(Strip(type, index)->NameMenuOf(&submenu, &help)));
        HMENU popup = GetSubMenu(menu.GetSafeHmenu(), submenu);
        // PrepareNameMenu greys, checks and labels the popup as the strip does before showing it,
        // so Texts reads what a person would see.
        Strip(type, index)->PrepareNameMenu(popup);
        return Texts(popup);
    }
};

TEST_F(StripMenus, TheMonoInputMenuNamesWhoUsesEachInputAndMovesTheStrip)
{
    // Only input 3 (index 2) is marked free; the others come out grey with their user's name in
    // brackets, two of those names coming from the scripted ZarnFindWherePhysicalInputUsed
    // replies.
    StartStrips();
    ConnectFrontUnit();
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"2"}, 1);
    fake->SetReply("ZarnFindWherePhysicalInputUsed", {"0", "1"}, {S_OK, {0, 1}, {}});
    fake->SetReply("ZarnFindWherePhysicalInputUsed", {"0", "3"}, {S_OK, {1, 2}, {}});
    const std::string analog1 = LoadResString(IDS_SOURCE_ANALOG_1),
                      aux3 = LoadResString(IDS_AUX_RETURN_USER_1 + 2);
    EXPECT_THAT(NameMenu(StripMonoAnalog, 0),
                ElementsAre("Analog Input &1[" + analog1 + "] (grey)",
                            "Analog Input &2[" + LoadResString(IDS_SOURCE_ANALOG_1 + 1) + "] (grey)",
                            "Analog Input &3", "Analog Input &4[" + aux3 + "] (grey)", "",
                            "&Record This Strip", "Re&move Strip", "", "&Help"));
    // Drains the calls made while the menu was built, so that the next check sees only the calls
    // of the choice.
    TakeCalls();
    const auto menu = Choose(StripMonoAnalog, 0, ids::kNameButton, ID_STRIP_INPUT_3);
    EXPECT_EQ(menu.outcome, win_script::MenuOutcome::Chosen);
    // The 2 in the expected call is the zero-based index of input 3, taken from ID_STRIP_INPUT_3.
    EXPECT_THAT(TakeCallsOf({"ZarnAssignPhysicalInputToStrip"}),
                ElementsAre("ZarnAssignPhysicalInputToStrip(0, 0, 2, 0)"));
    // Input 3 has no gain: the knob goes.
    EXPECT_FALSE(Strip(StripMonoAnalog, 0)->IsGainKnobShown());
}

TEST_F(StripMenus, WithoutTheFrontUnitItsInputsAreGreyAndARefusalChangesNothing)
{
    // No ConnectFrontUnit here, so the drive bay is never reported and the front unit's inputs
    // count as missing.
    StartStrips();
    // The 20 ms refresh finds the front unit missing.
    clock_.Advance(100);
    Pump();
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"2"}, 1);
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"3"}, 1);
    const std::string missing = " [" + LoadResString(IDS_NOT_CONNECTED) + "]";
    const std::vector<std::string> texts = NameMenu(StripMonoAnalog, 1);
    // Inputs 3 and 4 are marked free, yet they are grey and carry the not-connected mark, because
    // the front unit is missing.
    EXPECT_EQ(texts[2], "Analog Input &3" + missing + " (grey)");
    EXPECT_EQ(texts[3], "Analog Input &4" + missing + " (grey)");
    const auto menu = Choose(StripMonoAnalog, 1, ids::kNameButton, ID_STRIP_INPUT_3);
    // The scripted choice landed on a grey item, so the menu reports ItemDisabled and no command
    // runs.
    EXPECT_EQ(menu.outcome, win_script::MenuOutcome::ItemDisabled);
    // The engine refuses input 1 for strip 2: the strip keeps its knob.
    ConnectFrontUnit();
    // The refusal is scripted for exactly the arguments strip 2 sends for input 1 (index 0), so
    // only that assignment fails.
    fake->SetReply("ZarnAssignPhysicalInputToStrip", {"0", "1", "0", "0"}, {E_FAIL, {}, {}});
    fake->SetValue("ZarnIsPhysicalMonoAnalogInputFree", {"0"}, 1);
    Choose(StripMonoAnalog, 1, ids::kNameButton, ID_STRIP_INPUT_1);
    // After the failed assignment the knob stays on input 2's gain (parameter index 1), as it was
    // before the choice.
    EXPECT_TRUE(Strip(StripMonoAnalog, 1)->IsGainKnobShown());
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetGainKnob()->GetParameter(), doc->GetAnalogGainParam(1));
}

TEST_F(StripMenus, TheDigitalMenusChooseThePairAndTheSource)
{
    StartStrips();
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"2"}, 1);
    fake->SetValue("ZarnIsPhysicalMonoDigitalInputFree", {"3"}, 1);
    const std::vector<std::string> pairs = NameMenu(StripStereoDigital, 0);
    // Only indices 2 and 3 are free, so pair 1/2 is in use and greyed while pair 3/4 is offered.
    EXPECT_EQ(pairs[0], "Digital Inputs &1/2[" + LoadResString(IDS_INPUT_IN_USE) + "] (grey)");
    EXPECT_EQ(pairs[1], "Digital Inputs &3/4");
    TakeCalls();
    Choose(StripStereoDigital, 0, ids::kNameButton, ID_STRIP_DIGITAL_34);
    // Choosing pair 3/4 sends 2 and 3, the pair's zero-based inputs.
    EXPECT_THAT(TakeCallsOf({"ZarnAssignPhysicalInputToStrip"}),
                ElementsAre("ZarnAssignPhysicalInputToStrip(1, 0, 2, 3)"));
    // On pair 1/2 the internal source is not offered.
    const UINT button = Strip(StripStereoDigital, 0)->IsWindowVisible() &&
                                IsWindowVisible(Control(StripStereoDigital, 0, ids::kDigitalSource0))
                            ? ids::kDigitalSource0
                            : ids::kDigitalSource1;
    CMenu sourceMenu;
    ASSERT_TRUE(sourceMenu.LoadMenu(IDR_STRIP_SOURCE_MENU));
    // Position 2 of the source menu resource is the digital source popup, which the strip then
    // prepares.
    HMENU sources = GetSubMenu(sourceMenu.GetSafeHmenu(), 2);
    Strip(StripStereoDigital, 0)->PrepareDigitalSourceMenu(sources);
    EXPECT_THAT(Texts(sources), ElementsAre("&Card Input", "&Front Unit Input", "", "&Help"));
    Choose(StripStereoDigital, 0, button, ID_STRIP_DIGITAL_SOURCE_2);
    EXPECT_THAT(TakeCallsOf({"ZarnAssignDigitalSource"}), ElementsAre("ZarnAssignDigitalSource(0, 2)"));
}

TEST_F(StripMenus, TheAuxBusMenuNamesEveryBusAndChoosesOne)
{
    StartStrips();
    CMenu menu;
    // BuildAuxBusMenu fills the menu for send 0: the four buses numbered "1.  " to "4.  ", the
    // current one checked, then a separator and the edit-effect item.
    ASSERT_TRUE(Strip(StripUser, 0)->BuildAuxBusMenu(menu, 0));
    EXPECT_THAT(
        Texts(menu.GetSafeHmenu()),
        ElementsAre("1.  " + LoadResString(IDS_EFFECT_REVERB) + " (checked)",
                    "2.  " + LoadResString(IDS_MENU_ANALOG_OUT_1), "3.  " + LoadResString(IDS_ROUTED_NOWHERE),
                    "4.  " + LoadResString(IDS_ROUTED_NOWHERE), "", LoadResString(IDS_EDIT_BUS_EFFECT)));
    TakeCalls();
    // kFirstAuxBus + 2 picks bus 3, which the call carries as index 2 for send 0.
    Choose(StripUser, 0, ids::kAuxBusButton0, strip_menu_ids::kFirstAuxBus + 2);
    EXPECT_THAT(TakeCallsOf({"ZarnSetStripAuxBusSelect"}),
                ElementsAre("ZarnSetStripAuxBusSelect(4, 0, 0, 2)"));
    // The second send's bus feeds outputs: no effect to edit.
    CMenu second;
    ASSERT_TRUE(Strip(StripUser, 0)->BuildAuxBusMenu(second, 1));
    EXPECT_EQ(Texts(second.GetSafeHmenu()).back(), LoadResString(IDS_EDIT_BUS_EFFECT) + " (grey)");
    // Another client's choice is written back and named.
    fake->SetValue("ZarnGetStripAuxBusSelect", {"4", "0", "1"}, 0);
    // The fake now reports bus index 0 for send 1; the message makes the strip reread that send
    // and name bus 1's effect.
    Strip(StripUser, 0)->SendMessage(WM_MIXDESK_SET_AUX_BUS_SELECT, 0, 1);
    EXPECT_EQ(Strip(StripUser, 0)->GetAuxBusText(1), LoadResString(IDS_EFFECT_REVERB));
}

TEST_F(StripMenus, AUserStripTakesAndGivesBackMidiChannels)
{
    StartStrips();
    // Channel 1 sits in the submix and is taken by the strip; channel 2 already feeds this strip's
    // source (1) and is given back; channel 3 feeds source 2, so its item is disabled.
    fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"0", "0"}, 1);
    fake->SetValue("ZarnGetMidiChannelUserSource", {"0", "1"}, 1);
    fake->SetValue("ZarnGetMidiChannelUserSource", {"0", "2"}, 2);
    TakeCalls();
    Choose(StripUser, 1, ids::kNameButton, ID_MIDI_A_CHANNEL_1);
    Choose(StripUser, 1, ids::kNameButton, ID_MIDI_A_CHANNEL_1 + 1);
    const auto refused = Choose(StripUser, 1, ids::kNameButton, ID_MIDI_A_CHANNEL_1 + 2);
    EXPECT_EQ(refused.outcome, win_script::MenuOutcome::ItemDisabled);
    EXPECT_THAT(
        TakeCallsOf({"ZarnRouteMidiChannelToUserSource", "ZarnRouteMidiChannelToMidiSubmix"}),
        ElementsAre("ZarnRouteMidiChannelToUserSource(0, 0, 1)", "ZarnRouteMidiChannelToMidiSubmix(0, 1)"));
    Choose(StripUser, 1, ids::kNameButton, ID_MIDI_A_ALL_TO_STRIP);
    EXPECT_THAT(TakeCallsOf({"ZarnRouteMidiChannelToUserSource"}),
                ElementsAre("ZarnRouteMidiChannelToUserSource(0, 0, 1)"));
    Choose(StripUser, 1, ids::kNameButton, ID_MIDI_A_ALL_TO_SUBMIX);
    EXPECT_THAT(TakeCallsOf({"ZarnRouteMidiChannelToMidiSubmix"}),
                ElementsAre("ZarnRouteMidiChannelToMidiSubmix(0, 1)"));
}

TEST_F(StripMenus, RecordThisStripTwiceSwitchesRecordingOnAndOff)
{
    StartStrips();
    TakeCalls();
    Choose(StripMonoAnalog, 1, ids::kNameButton, ID_RECORD_THIS_STRIP);
    // The first choice switches recording on and shows the indicator; the second sends mode 0,
    // switching it off and emptying the indicator's text.
    EXPECT_THAT(TakeCallsOf({"ZarnSetRecordSelectMode"}), ElementsAre("ZarnSetRecordSelectMode(5, 1, 1)"));
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetRecordIndicatorText(), LoadResString(IDS_RECORD_INDICATOR));
    // Item 5 is Record This Strip, after the four inputs and a separator.
    EXPECT_EQ(NameMenu(StripMonoAnalog, 1)[5], "&Record This Strip (checked)");
    Choose(StripMonoAnalog, 1, ids::kNameButton, ID_RECORD_THIS_STRIP);
    EXPECT_THAT(TakeCallsOf({"ZarnSetRecordSelectMode"}), ElementsAre("ZarnSetRecordSelectMode(0, 1, 1)"));
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetRecordIndicatorText(), "");
    // The Wave strip's menu has the one item.
    EXPECT_THAT(NameMenu(StripWave, 0), ElementsAre("&Record This Strip"));
    Choose(StripWave, 0, ids::kNameButton, ID_RECORD_THIS_STRIP);
    EXPECT_THAT(TakeCallsOf({"ZarnSetRecordSelectMode"}), ElementsAre("ZarnSetRecordSelectMode(2, 0, 0)"));
}

TEST_F(StripMenus, RemoveAsksTheEngineAndTheStripGoesWithItsEvent)
{
    StartStrips();
    TakeCalls();
    Choose(StripUser, 2, ids::kNameButton, ID_REMOVE_USER_STRIP);
    EXPECT_THAT(TakeCallsOf({"ZarnRemoveUserInputStrip"}), ElementsAre("ZarnRemoveUserInputStrip(2)"));
    // The strip is still there after the call; the call alone does not remove it.
    EXPECT_NE(Strip(StripUser, 2), nullptr);
}

// An effect dropped on the insert button, as the drop target hands it on.
struct DropCase {
    // The case's name, used both for printing and as the instance name.
    const char* name;
    WORD type, index;
    WORD origin, effect, inputs;
    WORD chainEffect; // 0xFFFF: an empty chain
    DropOutcome outcome;
    std::vector<std::string> calls;
    UINT message; // the text of the error shown; 0 none
};

// gtest prints a failing case by its name through this, rather than dumping the struct's bytes.
void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class StripDrops : public StripTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(StripDrops, InsertsRefusesOrSaysWhy)
{
    const DropCase& c = GetParam();
    StartStrips();
    win_script::Reset();
    // With a real effect number, the fake reports a chain of one holding chainEffect; in MonoTwice
    // that chain holds 5, and dropping 5 again gives AlreadyInChain.
    if (c.chainEffect != 0xFFFF) {
        // The strip's type and index as the string keys the fake matches on.
        const std::string t = std::to_string(c.type), i = std::to_string(c.index);
        fake->SetValue("ZarnGetStripInsertCount", {t, i, "0"}, 1);
        fake->SetValue("ZarnGetStripInsertedEffectAt", {t, i, "0", "0"}, c.chainEffect);
    }
    TakeCalls();
    EffectDragRecord record;
    record.origin = c.origin;
    record.effect = c.effect;
    record.detail = c.inputs;
    EXPECT_EQ(Strip(c.type, c.index)->GetInsertButton().DropEffect(record), c.outcome);
    // An empty expected list means neither insert call may be made.
    EXPECT_EQ(TakeCallsOf({"ZarnAddInsertEffect", "ZarnInsertStereoEffect"}), c.calls);
    const auto boxes = win_script::MessageBoxesAsked();
    // A case with a message expects exactly one box, showing that string; a case without one
    // expects none.
    if (c.message) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadResString(c.message));
    } else {
        EXPECT_THAT(boxes, IsEmpty());
    }
}

// The last three cases are refused silently: no call and no message box.
INSTANTIATE_TEST_SUITE_P(
    InsertButton, StripDrops,
    ::testing::Values(
        DropCase{"MonoInput0",
                 StripMonoAnalog,
                 0,
                 0,
                 3,
                 1,
                 0xFFFF,
                 DropOutcome::Inserted,
                 {"ZarnAddInsertEffect(0, 0, 0, 0, 3, 0, 0)"},
                 0},
        DropCase{"MonoInput1",
                 StripMonoAnalog,
                 1,
                 0,
                 3,
                 2,
                 5,
                 DropOutcome::Inserted,
                 {"ZarnAddInsertEffect(0, 1, 0, 1, 3, 1, 1)"},
                 0},
        DropCase{"MonoTwice",
                 StripMonoAnalog,
                 0,
                 0,
                 5,
                 3,
                 5,
                 DropOutcome::AlreadyInChain,
                 {},
                 IDS_EFFECT_ALREADY_INSERTED},
        DropCase{"Stereo",
                 StripUser,
                 1,
                 0,
                 12,
                 3,
                 0xFFFF,
                 DropOutcome::Inserted,
                 {"ZarnInsertStereoEffect(4, 1, 0, 12)"},
                 0},
        DropCase{"StereoOneInput",
                 StripWave,
                 0,
                 0,
                 2,
                 1,
                 0xFFFF,
                 DropOutcome::NeedsBothInputs,
                 {},
                 IDS_EFFECT_NEEDS_BOTH_INPUTS},
        DropCase{"ExistingInsert", StripUser, 0, 1, 4, 0, 0xFFFF, DropOutcome::Refused, {}, 0},
        DropCase{"NoInputNamed", StripMonoAnalog, 0, 0, 4, 0, 0xFFFF, DropOutcome::Refused, {}, 0},
        DropCase{"InputsOutOfRange", StripMonoAnalog, 0, 0, 4, 7, 0xFFFF, DropOutcome::Refused, {}, 0}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(StripMenus, EveryInsertButtonIsADropTargetForItsStrip)
{
    StartStrips();
    // One strip of each kind, the user kind at index 2.
    for (const auto& [type, index] : {std::pair<WORD, WORD>{StripMonoAnalog, 0}, {StripStereoDigital, 0},
                                      {StripWave, 0}, {StripMidi, 0}, {StripUser, 2}}) {
        CInsertSlotButton& button = Strip(type, index)->GetInsertButton();
        ASSERT_NE(button.GetDropTarget(), nullptr) << type << " " << index;
        EXPECT_EQ(button.GetDropTarget()->GetMode(), EffectDropStripInsertButton);
        // The target must be registered on the button's own window, so that drops over the button
        // reach this strip.
        EXPECT_EQ(button.GetDropTarget()->RegisteredWindow(), button.GetSafeHwnd());
    }
}

TEST_F(StripMenus, TipsNameEachControlAndHelpOpensItsContext)
{
    StartStrips();
    // User strip 0's chain holds effects 0 and 7, so the insert tip joins their display names with
    // ", ".
    fake->SetValue("ZarnGetStripInsertCount", {"4", "0", "0"}, 2);
    fake->SetValue("ZarnGetStripInsertedEffectAt", {"4", "0", "0", "0"}, 0);
    fake->SetValue("ZarnGetStripInsertedEffectAt", {"4", "0", "0", "1"}, 7);
    for (WORD channel = 0; channel < 16; ++channel) {
        fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"0", std::to_string(channel)}, 1);
        fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"1", std::to_string(channel)}, 1);
    }
    // Channel index 3 of group "0" is the one left out of the submix, so the name tip shows it as
    // A4.
    fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"0", "3"}, 0);
    for (WORD pair = 0; pair < 6; ++pair)
        fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", {"2", std::to_string(pair)}, pair == 1 ? 0 : 1);
    CMixerStrip* strip = Strip(StripUser, 0);
    // Sends the TTN_NEEDTEXT notification the tool tip control would send; TTF_IDISHWND makes
    // idFrom the control's window handle, and a null lpszText reads as "".
    auto tip = [&](UINT id) {
        TOOLTIPTEXT text;
        text.hdr.hwndFrom = strip->GetToolTipWindow();
        text.hdr.code = TTN_NEEDTEXT;
        text.hdr.idFrom = reinterpret_cast<UINT_PTR>(Control(StripUser, 0, id));
        text.uFlags = TTF_IDISHWND;
        strip->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&text));
        return std::string(text.lpszText ? text.lpszText : "");
    };
    EXPECT_EQ(tip(ids::kInsertButton),
              LoadResString(IDS_EFFECT_DISPLAY_NAME_0) + ", " + LoadResString(IDS_EFFECT_DISPLAY_NAME_0 + 7));
    EXPECT_EQ(tip(ids::kMuteButton), LoadResString(IDS_TIP_MUTE));
    EXPECT_EQ(tip(ids::kPanKnob), LoadResString(IDS_TIP_BALANCE));
    EXPECT_EQ(tip(ids::kAuxBusButton1), LoadResString(IDS_TIP_SEND_B_BUS));
    EXPECT_EQ(tip(ids::kNameButton),
              LoadResString(IDS_TIP_MIDI_CHANNEL) + " A4: " + LoadResString(IDS_TIP_WAVE_CHANNELS) + " 3/4");
    // F1 over the mute button, then the framework's help command.
    HELPINFO help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = ids::kMuteButton;
    strip->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    strip->SendMessage(WM_COMMANDHELP, 0, 0);
    strip->SendMessage(WM_COMMAND, ID_HELP_DIGITAL_SOURCE, 0);
    const auto requests = win_shell::HelpRequests();
    ASSERT_GE(requests.size(), 2u);
    // Only the last two help requests are checked: the second to last is compared with 110 and the
    // last with 212.
    EXPECT_EQ(requests[requests.size() - 2].data, 110u);
    EXPECT_EQ(requests.back().data, 212u);
}

TEST_F(StripMenus, F1InEachMenuAsksForTheMenusContext)
{
    StartStrips();
    // A control of 0 means the digital source menu, whose button is picked at run time.
    const struct {
        const char* name;
        WORD type;
        UINT control, item;
        ULONG_PTR context;
    } rows[] = {
        {"mono strip's inputs", StripMonoAnalog, ids::kNameButton, ID_RECORD_THIS_STRIP, 199},
        {"digital strip's inputs", StripStereoDigital, ids::kNameButton, ID_REMOVE_DIGITAL_STRIP, 198},
        {"user strip's sources", StripUser, ids::kNameButton, ID_RECORD_THIS_STRIP, 213},
        {"user strip's MIDI channels (a submenu)", StripUser, ids::kNameButton, ID_MIDI_B_CHANNEL_1, 213},
        {"first send's buses", StripUser, ids::kAuxBusButton0, strip_menu_ids::kFirstAuxBus + 1, 101},
        {"second send's buses", StripMonoAnalog, ids::kAuxBusButton1, strip_menu_ids::kEditBusEffect, 103},
        {"digital source", StripStereoDigital, 0, ID_STRIP_DIGITAL_SOURCE_2, 212},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The digital source menu opens from whichever of its two buttons shows.
        const UINT control = row.control ? row.control
                             : IsWindowVisible(Control(row.type, 0, ids::kDigitalSource0)) ? ids::kDigitalSource0
                                                                                            : ids::kDigitalSource1;
        // Opens the row's menu through the click, presses F1 with the row's item highlighted, and
        // expects exactly one help context.
        EXPECT_THAT(HelpContextsOfF1(Strip(row.type, 0)->GetSafeHwnd(), row.item,
                                     [&] { ClickControl(row.type, 0, control); }),
                    ElementsAre(row.context));
        // A chosen value of 0 confirms that F1 closed the menu without choosing the highlighted
        // item.
        EXPECT_EQ(win_script::TrackedMenus().back().chosen, 0u); // F1 chooses nothing
    }
}

} // namespace
} // namespace strip_tests
