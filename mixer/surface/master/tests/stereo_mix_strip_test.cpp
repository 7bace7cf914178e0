// The stereo-mix strip in the main mixer view over the document on the
// recording fake: its controls and what they show, the routing menu's items
// and the engine calls of its commands, record mix, the link of its faders
// and its registry value, the master meters against the engine's full
// scale, another program's changes, tips and help.

#include "mixer/surface/master/tests/master_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "mixer/frame/command_button_panel.h"
#include "mixer/frame/command_buttons.h"

#include "controls/registry_settings.h"
#include "platform/afx/command_ids.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "varimix/varimix_events.h"

#include <cstring>

namespace master_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The routing button shows analog 1/2; the levels are apart.
ScriptedMixer StereoMixer()
{
    // Starting from the typical mixer, left 0xC000 and right 0x4000 put the two faders and
    // read-outs at different levels.
    ScriptedMixer mixer = TypicalMixer();
    mixer.stereoMix[0] = 0xC000;
    mixer.stereoMix[1] = 0x4000;
    return mixer;
}

class StereoMixStrip : public MasterTest {
  protected:
    void Start()
    {
        // Routed, not digital and left output 0 together make the routing button read Analog 1/2.
        fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, 1);
        fake->SetValue("ZarnIsStereoMixRoutedToDigitalOutputs", {}, 0);
        fake->SetValue("ZarnGetStereoMixLeftPhysicalOutput", {}, 0);
        // Stored mode 11 records the mix, so the record indicator starts as R.
        StoredRecordSelection(11, 0, 0); // record mix to the host's record channels
        StartSurface(StereoMixer());
        ASSERT_NE(Strip(), nullptr);
        // Only the surface log is drained here, so start-up engine calls remain until a test takes
        // them.
        TakeSurfaceLog();
    }

    // A drag of the fader's thumb by `rows` pixels (negative: up).
    void DragThumb(CBitmapFader& fader, int rows)
    {
        // The thumb's row is derived from the position: x is 7 pixels right of kFaderThumbX and y
        // is 126 - position + 12. Position 0 grabs row 138 and position 50 row 88, so a higher
        // position sits higher.
        const int position = fader.GetPosition();
        POINT thumb{stereo_layout::kFaderThumbX + 7, 126 - position + 12};
        ClientToScreen(fader.GetSafeHwnd(), &thumb);
        // Each step is pumped so that the fader handles press, move and release in order. A
        // negative rows moves the mouse up, which raises the position.
        win_input::MoveMouse(thumb);
        win_input::PressButton(win_input::Button::Left);
        Pump();
        win_input::MoveMouse(POINT{thumb.x, thumb.y + rows});
        Pump();
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    }

    DWORD SavedLink()
    {
        // kMissingDword stays in value when the registry holds no "Stereo Mix Link", so a missing
        // value cannot be taken for 0 or 1.
        DWORD value = CRegistrySettings::kMissingDword;
        CRegistrySettings().GetDword("Settings", "Stereo Mix Link", &value);
        return value;
    }
};

TEST_F(StereoMixStrip, ShowsTheEnginesLevelsRoutingAndRecordSelection)
{
    Start();
    CStereoMixStrip* strip = Strip();
    RECT place = ScreenRectOf(strip);
    // The strip is 116 pixels wide and 216 high.
    EXPECT_EQ(place.right - place.left, 116);
    EXPECT_EQ(place.bottom - place.top, 216);
    EXPECT_EQ(strip->GetDlgCtrlID(), static_cast<int>(surface_ids::kStereoMixStrip));
    EXPECT_TRUE(strip->IsWindowVisible());
    // Left 0xC000 sits above right 0x4000; each read-out shows its level.
    EXPECT_GT(strip->Fader(0).GetPosition(), strip->Fader(1).GetPosition());
    // Each fader is bound to the document's level parameter for its channel, and the left one
    // holds the 0xC000 set up by StereoMixer.
    EXPECT_EQ(strip->Fader(0).GetParameter(), doc->GetStereoMixLevelParam(0));
    EXPECT_EQ(strip->Fader(1).GetParameter(), doc->GetStereoMixLevelParam(1));
    EXPECT_EQ(doc->GetStereoMixLevelParam(0)->GetWord(), 0xC000);
    // Different levels must give different read-outs.
    EXPECT_NE(strip->LevelDisplay(0).ValueText(), strip->LevelDisplay(1).ValueText());
    EXPECT_TRUE(strip->LevelDisplay(0).IsDisabled()) << "a read-out, not an input";
    EXPECT_EQ(strip->RoutingButton().GetText(), "Analog 1/2");
    EXPECT_EQ(strip->RecordIndicator().GetText(), "R");
    // The controls at their places and ids.
    const struct {
        UINT id;
        POINT at;
    } controls[] = {{5, {22, 4}},  {6, {70, 4}},  {2, {31, 32}},  {1, {71, 32}},
                    {3, {52, 42}}, {4, {61, 42}}, {9, {21, 195}}, {100, {90, 195}}};
    // By the tips test, ids 1 and 2 are the right and left faders, 5 and 6 their dB read-outs and
    // 9 the routing button. Each must sit at its point in the strip's client area.
    for (const auto& control : controls) {
        CWnd* child = strip->GetDlgItem(control.id);
        ASSERT_NE(child, nullptr) << control.id;
        RECT rect = ScreenRectOf(child);
        POINT corner{rect.left, rect.top};
        ScreenToClient(strip->GetSafeHwnd(), &corner);
        EXPECT_EQ(corner.x, control.at.x) << control.id;
        EXPECT_EQ(corner.y, control.at.y) << control.id;
    }
}

TEST_F(StereoMixStrip, TheRoutingMenuSaysWhoUsesAnOutputAndWhatIsMissing)
{
    Start();
    // Analog 1/2 feed the stereo mix, digital 3/4 aux bus 2's send; no
    // front unit, no multi-out card.
    Hardware(false, false);
    // The two lists are outputs in use. The two replies give the users of those outputs, which the
    // menu shows as [Stereo Mix] and [Aux 2].
    OutputsInUse({0, 1}, {2, 3});
    fake->SetReply("ZarnFindWherePhysicalOutputUsed", {"0", "0"}, {S_OK, {0, 5}, {}});
    fake->SetReply("ZarnFindWherePhysicalOutputUsed", {"1", "2"}, {S_OK, {1, 1}, {}});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_STEREO_MIX_MENU));
    HMENU outputs = GetSubMenu(menu, 0);
    // PrepareRoutingMenu changes only texts, grays and checks of the loaded submenu.
    Strip()->PrepareRoutingMenu(outputs);
    // The item's state is appended to its text as " (grayed)" and " (checked)", so one comparison
    // checks all three.
    auto item = [&](int position) {
        char text[256] = {};
        GetMenuString(outputs, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(outputs, static_cast<UINT>(position), MF_BYPOSITION);
        return std::string(text) + ((state & MF_GRAYED) ? " (grayed)" : "") +
               ((state & MF_CHECKED) ? " (checked)" : "");
    };
    // Analog 1/2 is grayed because it is in use. The pairs of the missing hardware read [Not
    // Connected] and are grayed, while digital 1/2 stays free. Record Mix is checked because the
    // stored selection records the mix.
    EXPECT_EQ(item(0), "&Analog Out 1/2 [Stereo Mix] (grayed)");
    EXPECT_EQ(item(1), "&Front Unit Digital Out 3/4 [Aux 2] [Not Connected] (grayed)");
    EXPECT_EQ(item(2), "Analog Out &3/4 [Not Connected] (grayed)");
    EXPECT_EQ(item(3), "Analog Out &5/6 [Not Connected] (grayed)");
    EXPECT_EQ(item(4), "&Digital Out 1/2");
    EXPECT_EQ(item(5), "Digital Out 3/&4 [Aux 2] [Not Connected] (grayed)");
    EXPECT_EQ(item(7), "&Not Routed");
    EXPECT_EQ(item(9), "&Record Mix (checked)");
    // The ids stay with their items.
    EXPECT_EQ(GetMenuItemID(outputs, 1), static_cast<UINT>(ID_STEREO_DIGITAL_34));
    EXPECT_EQ(GetMenuItemID(outputs, 5), static_cast<UINT>(ID_STEREO_MULTI_DIGITAL_34));
}

TEST_F(StereoMixStrip, WithEverythingFreeAndPresentNothingIsMarked)
{
    Start();
    Hardware(true, true);
    OutputsInUse({}, {});
    // Stored mode 15 does not record the mix, so Record Mix must not be checked either.
    StoredRecordSelection(15, 0, 1);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_STEREO_MIX_MENU));
    HMENU outputs = GetSubMenu(menu, 0);
    Strip()->PrepareRoutingMenu(outputs);
    // With all hardware present and no output in use, no item may be grayed, checked or carry a
    // bracketed note.
    for (int position : {0, 1, 2, 3, 4, 5, 7, 9}) {
        EXPECT_EQ(
            GetMenuState(outputs, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u)
            << position;
        char text[256] = {};
        GetMenuString(outputs, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(std::string(text).find('['), std::string::npos) << text;
    }
}

TEST_F(StereoMixStrip, EachMenuCommandRoutesTheStereoMixAndTheButtonRereadsIt)
{
    Start();
    Hardware(true, true);
    OutputsInUse({}, {});
    const struct {
        UINT command;
        const char* call;
    } rows[] = {
        {ID_STEREO_ANALOG_12, "ZarnRouteStereoMixPhysicalOutput(0, 0, 1)"},
        {ID_STEREO_DIGITAL_12, "ZarnRouteStereoMixPhysicalOutput(1, 0, 1)"},
        {ID_STEREO_DIGITAL_34, "ZarnRouteStereoMixPhysicalOutput(1, 2, 3)"},
        {ID_STEREO_MULTI_DIGITAL_34, "ZarnRouteStereoMixPhysicalOutput(1, 2, 3)"},
        {ID_STEREO_ANALOG_34, "ZarnRouteStereoMixPhysicalOutput(0, 2, 3)"},
        {ID_STEREO_ANALOG_56, "ZarnRouteStereoMixPhysicalOutput(0, 4, 5)"},
        {ID_STEREO_NOWHERE, "ZarnRouteStereoToNothing()"},
    };
    // Clearing the calls before each choice lets the search below see only this command's calls.
    for (const auto& row : rows) {
        TakeCalls();
        win_script::ChooseMenuCommand(row.command);
        // The menu is tracked while the routing button's WM_COMMAND is handled, so the scripted
        // choice must be set before it.
        Strip()->SendMessage(WM_COMMAND, CStereoMixStrip::kRoutingButtonId, 0);
        Pump();
        const std::vector<win_script::TrackedMenu> menus = win_script::TrackedMenus();
        ASSERT_FALSE(menus.empty());
        EXPECT_EQ(menus.back().outcome, win_script::MenuOutcome::Chosen) << row.command;
        EXPECT_EQ(menus.back().owner, Strip()->GetSafeHwnd());
        // Tracked at the strip's lower-left corner.
        const RECT strip = ScreenRectOf(Strip());
        EXPECT_EQ(menus.back().at.x, strip.left);
        EXPECT_EQ(menus.back().at.y, strip.bottom);
        const std::vector<std::string> calls = TakeCalls();
        // The search for the reread starts at the routing call, so the reread must come after the
        // route.
        auto routed = std::find(calls.begin(), calls.end(), row.call);
        ASSERT_NE(routed, calls.end()) << row.call;
        // The button reads the routing back afterwards.
        EXPECT_NE(std::find(routed, calls.end(), "ZarnIsStereoMixRoutedToAnything()"), calls.end())
            << row.call;
    }
    // What the engine now reports is what the button says.
    const struct {
        BOOL routed, digital;
        WORD left;
        const char* text;
    } answers[] = {{TRUE, TRUE, 2, "Digital 3/4"}, {TRUE, FALSE, 4, "Analog 5/6"}, {FALSE, FALSE, 0, "None"}};
    // Each answer is put into the fake and the same analog 1/2 command is sent directly. The
    // button's text comes from the engine's answers, not from the command that was sent.
    for (const auto& answer : answers) {
        fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, answer.routed);
        fake->SetValue("ZarnIsStereoMixRoutedToDigitalOutputs", {}, answer.digital);
        fake->SetValue("ZarnGetStereoMixLeftPhysicalOutput", {}, answer.left);
        Strip()->SendMessage(WM_COMMAND, ID_STEREO_ANALOG_12, 0);
        EXPECT_EQ(Strip()->RoutingButton().GetText(), answer.text);
    }
}

TEST_F(StereoMixStrip, AMissingPairCannotBeChosen)
{
    Start();
    Hardware(false, false);
    OutputsInUse({}, {});
    TakeCalls();
    for (UINT command :
         {ID_STEREO_DIGITAL_34, ID_STEREO_MULTI_DIGITAL_34, ID_STEREO_ANALOG_34, ID_STEREO_ANALOG_56}) {
        win_script::ChooseMenuCommand(command);
        Strip()->SendMessage(WM_COMMAND, CStereoMixStrip::kRoutingButtonId, 0);
        Pump();
        EXPECT_EQ(win_script::TrackedMenus().back().outcome, win_script::MenuOutcome::ItemDisabled)
            << command;
    }
    EXPECT_THAT(CallsStartingWith("ZarnRouteStereo"), IsEmpty());
}

TEST_F(StereoMixStrip, RecordMixTwiceSwitchesToRecordMixAndBackEverywhere)
{
    // Stored mode 10 records nothing, and with nothing routed the indicator starts empty.
    StoredRecordSelection(10, 0, 0); // nothing recorded
    fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, 0);
    StartSurface(StereoMixer());
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "");
    TakeSurfaceLog();
    TakeCalls();
    // The first record-mix command sets mode 1, so the indicator shows R, the panel shows the
    // mix's three pictures and the log records source 0 to 1.
    Strip()->SendMessage(WM_COMMAND, ID_STEREO_RECORD_MIX, 0);
    EXPECT_THAT(CallsStartingWith("ZarnSetRecordSelectMode"),
                ElementsAre("ZarnSetRecordSelectMode(1, 0, 0)"));
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "R");
    EXPECT_EQ(Panel()->ShownPictures(),
              (RecordSourcePictures{IDB_RECORD_MIX, IDB_RECORD_MIX_PRESSED, IDB_RECORD_MIX_DISABLED}));
    EXPECT_THAT(TakeSurfaceLog(), ::testing::Contains("wave record 0>1"));

    // The same command again sets mode 0 and brings back the none pictures and an empty indicator.
    Strip()->SendMessage(WM_COMMAND, ID_STEREO_RECORD_MIX, 0);
    EXPECT_THAT(CallsStartingWith("ZarnSetRecordSelectMode"),
                ElementsAre("ZarnSetRecordSelectMode(0, 0, 0)"));
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "");
    EXPECT_EQ(Panel()->ShownPictures(), (RecordSourcePictures{IDB_RECORD_NONE, IDB_RECORD_NONE_PRESSED, 0}));
    EXPECT_THAT(TakeSurfaceLog(), ::testing::Contains("wave record 1>0"));
}

TEST_F(StereoMixStrip, LinkedFadersMoveByTheSameStepAndKeepTheirDistance)
{
    Start();
    CStereoMixStrip* strip = Strip();
    CBitmapFader& left = strip->Fader(0);
    CBitmapFader& right = strip->Fader(1);
    // Start uses the recording command panel, which restores no link, so the strip starts
    // unlinked.
    ASSERT_FALSE(strip->IsLinked());
    const int leftBefore = left.GetPosition(), rightBefore = right.GetPosition();
    surface_->ToggleStereoMixLink();
    EXPECT_TRUE(strip->IsLinked());
    EXPECT_EQ(left.GetPosition(), leftBefore) << "linking moves nothing";
    EXPECT_EQ(right.GetPosition(), rightBefore);

    TakeCalls();
    // The left thumb goes up 10 pixels. The right fader must move by the same number of positions,
    // keeping their distance, and a level call starting with 5, 1 must reach the engine.
    DragThumb(left, -10);
    const int moved = left.GetPosition() - leftBefore;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(right.GetPosition() - rightBefore, moved);
    EXPECT_FALSE(CallsStartingWith("ZarnSetStripLevel(5, 1, ").empty())
        << "the right channel follows in the engine";

    surface_->ToggleStereoMixLink();
    EXPECT_FALSE(strip->IsLinked());
    const int rightNow = right.GetPosition();
    // Unlinked, dragging the left thumb down 8 lowers only the left fader.
    DragThumb(left, 8);
    EXPECT_LT(left.GetPosition(), leftBefore + moved);
    EXPECT_EQ(right.GetPosition(), rightNow);
}

TEST_F(StereoMixStrip, TheLinkStateIsWrittenWhenTheStripGoes)
{
    Start();
    surface_->ToggleStereoMixLink();
    // The link value is written when the surface closes, as 1 after the toggle.
    CloseSurface();
    EXPECT_EQ(SavedLink(), 1u);
    Start();
    EXPECT_FALSE(Strip()->IsLinked()) << "the recording command panel restores nothing";
    // The second start did not restore the link, so closing now writes 0.
    CloseSurface();
    EXPECT_EQ(SavedLink(), 0u);
}

TEST_F(StereoMixStrip, TheCommandPanelsLinkButtonAndTheRegistryKeepTheLink)
{
    // Registering CCommandButtonPanel makes the surface create the real command panel, and unlike
    // the recording one it restores the link.
    RegisterCreatableClass<CCommandButtonPanel>();
    StartSurface(StereoMixer());
    auto* panel = dynamic_cast<CCommandButtonPanel*>(surface_->GetPanelWindow(surface_ids::kCommandPanel));
    ASSERT_NE(panel, nullptr);
    COwnerDrawButton* link = panel->GetButton(command_buttons::kStereoMixLink);
    ASSERT_NE(link, nullptr);
    // First start: nothing stored, so the faders start linked.
    EXPECT_TRUE(Strip()->IsLinked());
    // The panel's link button shows the link as pressed.
    EXPECT_TRUE(link->IsPressed());
    // The user unlinks them with the panel's button; the next start keeps that.
    RECT button = ScreenRectOf(link);
    // Clicking the middle of the link button unlinks the faders through the panel.
    win_input::Click(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    Pump();
    EXPECT_FALSE(Strip()->IsLinked());
    CloseSurface();
    EXPECT_EQ(SavedLink(), 0u);
    // The 0 written at close is read back at the next start, so the faders stay unlinked, and the
    // 1 written later links them again.
    StartSurface(StereoMixer());
    EXPECT_FALSE(Strip()->IsLinked());
    surface_->ToggleStereoMixLink();
    CloseSurface();
    EXPECT_EQ(SavedLink(), 1u);
    StartSurface(StereoMixer());
    EXPECT_TRUE(Strip()->IsLinked());
}

TEST_F(StereoMixStrip, TheMasterMetersReachTheTopAtTheEnginesFullScaleOnly)
{
    Start();
    // kMeterSegments - 1 is the top segment, and -1 means no segment lit.
    const int top = stereo_layout::kMeterSegments - 1;
    const struct {
        double peak;
        int level;
    } rows[] = {{0, top}, {1, 30}, {12, 25}, {31, 15}, {62, -1}, {186, -1}};
    for (const auto& row : rows) {
        // A new meter each time, so that no fall-back time is left over.
        CloseSurface();
        Start();
        // The reply gives the left peak as row.peak and the right as 186, so the right meter stays
        // at -1 in every row.
        fake->SetReply("ZarnTriggerAndGetPeakMeterValues", {}, {S_OK, {row.peak, 186}, {}});
        // The document's timer with id 2 fetches the peaks from the fake and the strip's meters
        // show them.
        doc->OnTimer(2);
        EXPECT_EQ(Strip()->Meter(0).GetLevel(), row.level) << row.peak << " dB below full scale";
        EXPECT_EQ(Strip()->Meter(1).GetLevel(), -1);
    }
}

TEST_F(StereoMixStrip, TheViewsTimerLetsBothMetersFall)
{
    Start();
    // Both peaks at 0 put both meters at the top, the precondition for watching them fall.
    fake->SetReply("ZarnTriggerAndGetPeakMeterValues", {}, {S_OK, {0, 0}, {}});
    doc->OnTimer(2);
    ASSERT_EQ(Strip()->Meter(0).GetLevel(), stereo_layout::kMeterSegments - 1);
    // One DecayMeters call must lower both meters below the top.
    Strip()->DecayMeters();
    EXPECT_LT(Strip()->Meter(0).GetLevel(), stereo_layout::kMeterSegments - 1);
    EXPECT_LT(Strip()->Meter(1).GetLevel(), stereo_layout::kMeterSegments - 1);
}

TEST_F(StereoMixStrip, AnotherProgramsRoutingAndRecordChangesReachTheStrip)
{
    Start();
    fake->SetValue("ZarnIsStereoMixRoutedToDigitalOutputs", {}, 1);
    fake->SetValue("ZarnGetStereoMixLeftPhysicalOutput", {}, 0);
    // On the routing hint the strip rereads the engine, and digital left 0 reads Digital 1/2.
    Hint(HintStereoMixRoutingChanged, 0);
    EXPECT_EQ(Strip()->RoutingButton().GetText(), "Digital 1/2");

    // Another program records analog inputs 1/2 to the host channels 3/4.
    StoredRecordSelection(25, 0, 1);
    // Hint mode 20 with host pair 2/3 does not record the mix, so the indicator is empty. Mode 1
    // with stored 21 brings R back.
    Hint(HintRecordSelectChanged, VarimixParamBytes(20, 0, 2, 3));
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "");
    StoredRecordSelection(21, 0, 0);
    Hint(HintRecordSelectChanged, VarimixParamBytes(1, 0, 0, 0));
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "R");
}

TEST_F(StereoMixStrip, TipsAndHelpNameEachControl)
{
    Start();
    EXPECT_EQ(TipOf(Strip(), 1), "Right level");
    EXPECT_EQ(TipOf(Strip(), 2), "Left level");
    EXPECT_EQ(TipOf(Strip(), 5), "Left level in dB");
    EXPECT_EQ(TipOf(Strip(), 6), "Right level in dB");
    EXPECT_EQ(TipOf(Strip(), 9), "Outputs of the stereo mix");
    // Controls 3 and 100 have no tip.
    EXPECT_EQ(TipOf(Strip(), 3), "");
    EXPECT_EQ(TipOf(Strip(), 100), "");
    // A menu item's request carries its menu's context id (here 133, not the routing menu's).
    const struct {
        // Window requests map ids 1 and 2 to 122, 9 to 123 and 5 to -1. A menu item's request
        // reports the context id it carries, 133.
        int type, id;
        DWORD context;
    } rows[] = {{HELPINFO_WINDOW, 1, 122},
                {HELPINFO_WINDOW, 2, 122},
                {HELPINFO_WINDOW, 9, 123},
                {HELPINFO_WINDOW, 5, static_cast<DWORD>(-1)},
                {HELPINFO_MENUITEM, ID_STEREO_ANALOG_12, 133}};
    for (const auto& row : rows) {
        HELPINFO info;
        info.iContextType = row.type;
        info.iCtrlId = row.id;
        // Only a menu-item request has dwContextId filled in, and the strip must take its context
        // from there.
        if (row.type == HELPINFO_MENUITEM) info.dwContextId = 133;
        Strip()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(Strip()->HelpContext(), row.context) << row.id;
    }
}

TEST_F(StereoMixStrip, AClickTakesTheFocusAndMarksIt)
{
    Start();
    EXPECT_FALSE(Strip()->HasFocusMark());
    RECT strip = ScreenRectOf(Strip());
    // A click inside the strip must set its focus mark. Moving the focus to the surface must clear
    // it again.
    win_input::Click(POINT{strip.left + 5, strip.top + 100});
    Pump();
    EXPECT_TRUE(Strip()->HasFocusMark());
    surface_->SetFocus();
    Pump();
    EXPECT_FALSE(Strip()->HasFocusMark());
}

} // namespace
} // namespace master_tests
