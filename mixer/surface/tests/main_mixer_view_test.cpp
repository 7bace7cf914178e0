// The main mixer view over the document on the recording fake: the surface
// built from the engine, every hint handed to the window concerned (and an
// index the view does not hold making it rebuild), strips arriving and
// leaving with the frame following, a strip window that cannot be made, the
// focused strip, the section commands, the 20 ms timer and the view flags
// surviving a restart through the registry.

#include "mixer/surface/tests/surface_fixture.h"

#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/owner_draw_menu.h"
#include "controls/registry_settings.h"
#include "controls/source_names.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

namespace surface_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using MainMixerView = SurfaceTest;

TEST_F(MainMixerView, BuildsEveryStripOfTheEngineAndFitsTheFrame)
{
    StartSurface(TypicalMixer()); // 2 mono, 1 digital, 3 user
    EXPECT_EQ(FrameWidth(), 620);
    const int menuRows = GetMenu(frame_->GetSafeHwnd()) ? 1 : 0;
    EXPECT_EQ(FrameRect().bottom - FrameRect().top,
              GetSystemMetrics(SM_CYCAPTION) + 3 * GetSystemMetrics(SM_CYDLGFRAME) + 439 +
                  menuRows * GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(StripPlace(StripMonoAnalog, 1), (RECT{56, 0, 112, 439}));
    EXPECT_EQ(StripPlace(StripStereoDigital, 0), (RECT{122, 0, 178, 439}));
    EXPECT_EQ(StripPlace(StripWave, 0), (RECT{188, 0, 244, 439}));
    EXPECT_EQ(StripPlace(StripMidi, 0), (RECT{244, 0, 300, 439}));
    EXPECT_EQ(StripPlace(StripUser, 2), (RECT{547, 0, 603, 439}));
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripWave, StripMidi, StripUser})
        EXPECT_TRUE(StripShown(type, 0)) << type;
    // The children carry the surface's ids.
    EXPECT_EQ(surface_->GetStripWindow(StripUser, 1)->GetDlgCtrlID(), 27);
    EXPECT_EQ(surface_->GetPanelWindow(surface_ids::kStereoMixStrip)->GetDlgCtrlID(), 18);
    EXPECT_EQ(surface_->GetRequiredWidth(), 620);
}

TEST_F(MainMixerView, EachHintReachesTheWindowItNames)
{
    StartSurface(TypicalMixer());
    fake->SetText("ZarnGetStripUserTag", {"4", "1"}, "Vocals");
    fake->SetValue("ZarnGetStripMute", {"2", "0"}, 1);
    fake->SetValue("ZarnGetStripMute", {"5", "0"}, 1);
    fake->SetValue("ZarnGetStripAuxBusSelect", {"4", "2", "1"}, 3);
    struct Row {
        LPARAM hint;
        DWORD param;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {HintUserTagChanged, VarimixParamWords(4, 1), {"user 1 tag Vocals"}},
        {HintInsertAdded, VarimixParamBytes(0, 1, 1, 0), {"mono 1 insert 13 channel 1"}},
        {HintInsertRemoved, VarimixParamBytes(1, 0, 0, 2), {"digital 0 insert 14 channel 0"}},
        {HintInsertAdded, VarimixParamBytes(3, 0, 0, 0), {"midi insert 13 channel 0"}},
        {HintStereoMixRoutingChanged, 0, {"stereo routing"}},
        {HintAuxBusRoutingChanged, VarimixParamWords(2, 1), {"aux routing 2 1"}},
        {HintStripAttributeChanged, VarimixParamBytes(2, 0, 2, 0), {"wave mute 1"}},
        {HintStripAttributeChanged, VarimixParamBytes(5, 0, 2, 0), {"command mute 1"}},
        {HintStripAttributeChanged, VarimixParamBytes(4, 2, 3, 1), {"user 2 bus 3 send 1"}},
        {HintStripAttributeChanged, VarimixParamBytes(4, 2, 7, 1), {}},
        {HintMixerReset,
         0,
         {"mono 0 release", "mono 1 release", "digital 0 release", "user 0 release", "user 1 release",
          "user 2 release", "midi release", "wave release"}},
        // Hints the surface has nothing to do with, and types outside 0-4.
        {HintEffectSnapshotLoaded, 0, {}},
        {HintEffectParamChanged, VarimixParamWords(3, 1), {}},
        {HintMidiSubmixRoutingChanged, VarimixParamWords(0, 3), {}},
        {HintInsertAdded, VarimixParamBytes(9, 0, 0, 0), {}},
        {HintUserTagChanged, VarimixParamWords(7, 0), {}},
    };
    for (const Row& row : rows) {
        TakeSurfaceLog();
        Hint(row.hint, row.param);
        EXPECT_THAT(TakeSurfaceLog(), ElementsAreArray(row.log)) << "hint " << row.hint << " 0x" << std::hex
                                                                 << row.param;
    }
    InsertLocationHint location{StripStereoDigital, 0, 1};
    doc->UpdateAllViews(nullptr, HintRevealInsertedEffect, &location);
    EXPECT_THAT(TakeSurfaceLog(), ElementsAre("digital 0 reveal 1"));
}

TEST_F(MainMixerView, AnotherProgramsRecordSelectionIsReadBackFromTheEngine)
{
    StartSurface(TypicalMixer()); // nothing recorded
    TakeSurfaceLog();
    // Analog inputs 1/2 recorded to the host pair 3/4: the hint carries the
    // mode 20 and the host pair, the engine the source pair.
    fake->SetReply("ZarnGetRecordSelectMode", {}, {S_OK, {0, 1, 25}, {}});
    Hint(HintRecordSelectChanged, VarimixParamBytes(20, 0, 2, 3));
    EXPECT_THAT(TakeCalls(), Contains("ZarnGetRecordSelectMode(&10, &, &)"));
    const std::string change = " record 0>10";
    EXPECT_THAT(TakeSurfaceLog(),
                ElementsAre("record show 5 0 1 0", "stereo" + change, "mono 0" + change, "mono 1" + change,
                            "digital 0" + change, "user 0" + change, "user 1" + change, "user 2" + change,
                            "midi" + change, "wave" + change));
    // The output moved to the host's record channels: the source stays, so
    // only the record panel hears of it.
    fake->SetReply("ZarnGetRecordSelectMode", {}, {S_OK, {0, 1, 15}, {}});
    Hint(HintRecordSelectChanged, VarimixParamBytes(12, 0, 0, 0));
    EXPECT_THAT(TakeSurfaceLog(), ElementsAre("record show 5 0 1 1"));
}

TEST_F(MainMixerView, AnIndexTheViewDoesNotHoldMakesItRebuildFromTheDocument)
{
    StartSurface(TypicalMixer());
    const std::pair<LPARAM, DWORD> stale[] = {
        {HintUserTagChanged, VarimixParamWords(0, 2)},          {HintStripRemoved, VarimixParamWords(4, 3)},
        {HintInsertAdded, VarimixParamBytes(1, 1, 0, 0)},       {HintInsertRemoved, VarimixParamBytes(4, 9, 0, 0)},
        {HintStripAttributeChanged, VarimixParamBytes(0, 4, 2, 0)}, {HintStripCreated, VarimixParamWords(0, 5)},
        {HintStripCreated, VarimixParamWords(1, 0)}, // already held
    };
    for (const auto& [hint, param] : stale) {
        TakeSurfaceLog();
        Hint(hint, param);
        EXPECT_THAT(TakeSurfaceLog(), Contains("create mono 0 id 20")) << hint;
        EXPECT_EQ(surface_->State().Counts(), (SurfaceCounts{2, 1, 3})) << hint;
        EXPECT_EQ(FrameWidth(), 620);
    }
    InsertLocationHint location{StripUser, 5, 0};
    doc->UpdateAllViews(nullptr, HintRevealInsertedEffect, &location);
    EXPECT_THAT(TakeSurfaceLog(), Contains("create user 2 id 28"));
}

TEST_F(MainMixerView, StripsArriveAndLeaveAndTheFrameFollows)
{
    StartSurface(TypicalMixer(), 300);
    // A third mono strip: the frame grows by a strip to the left, the digital
    // strips, the Wave and MIDI strips, the panel and the user strips move.
    ASSERT_EQ(doc->AddMonoAnalogStripParams(), 2);
    Hint(HintStripCreated, VarimixParamWords(0, 2));
    EXPECT_EQ(StripPlace(StripMonoAnalog, 2), (RECT{112, 0, 168, 439}));
    EXPECT_EQ(StripPlace(StripStereoDigital, 0).left, 178);
    EXPECT_EQ(StripPlace(StripUser, 0).left, 491);
    EXPECT_EQ(FrameWidth(), 676);
    EXPECT_EQ(FrameRect().left, 244);

    // The first mono strip goes: the others are renumbered, the frame's left
    // edge moves back.
    Hint(HintStripRemoved, VarimixParamWords(0, 0));
    doc->RemoveMonoAnalogStripParams(0);
    EXPECT_EQ(surface_->State().Counts(), (SurfaceCounts{2, 1, 3}));
    EXPECT_EQ(surface_->GetStripWindow(StripMonoAnalog, 1)->GetDlgCtrlID(), 21);
    auto* strip = dynamic_cast<IMixerStripWindow*>(surface_->GetStripWindow(StripMonoAnalog, 1));
    EXPECT_EQ(strip->GetParams()->GetIndex(), 1);
    EXPECT_EQ(FrameWidth(), 620);
    EXPECT_EQ(FrameRect().left, 300);

    // The last digital strip goes while mono strips remain: 66 pixels go.
    Hint(HintStripRemoved, VarimixParamWords(1, 0));
    doc->RemoveStereoDigitalStripParams(0);
    EXPECT_EQ(StripPlace(StripWave, 0).left, 122);
    EXPECT_EQ(FrameWidth(), 554);

    // Every user strip gone hides the section.
    for (int i = 0; i < 3; ++i) {
        Hint(HintStripRemoved, VarimixParamWords(4, 0));
        doc->RemoveUserStripParams(0);
    }
    EXPECT_FALSE(surface_->State().Flags().showUser);
    EXPECT_EQ(FrameWidth(), 56 * 2 + 254 + 10);
}

TEST_F(MainMixerView, AStripWindowThatCannotBeMadeKeepsTheArraysInStep)
{
    StartSurface(TypicalMixer());
    FailStripCreation(StripUser, 3);
    ASSERT_EQ(doc->AddUserStripParams(), 3);
    Hint(HintStripCreated, VarimixParamWords(4, 3));
    EXPECT_EQ(surface_->GetStripWindow(StripUser, 3), nullptr);
    ASSERT_EQ(doc->AddUserStripParams(), 4);
    Hint(HintStripCreated, VarimixParamWords(4, 4));
    // The next strip takes its own index and place; the empty slot keeps its room.
    EXPECT_EQ(StripPlace(StripUser, 4).left, 435 + 4 * 56);
    EXPECT_EQ(FrameWidth(), 620 + 2 * 56);
    TakeSurfaceLog();
    Hint(HintUserTagChanged, VarimixParamWords(4, 3)); // held, but without a window
    Hint(HintUserTagChanged, VarimixParamWords(4, 4));
    EXPECT_THAT(TakeSurfaceLog(), ElementsAre("user 4 tag "));
    Hint(HintStripRemoved, VarimixParamWords(4, 3));
    EXPECT_EQ(surface_->GetStripWindow(StripUser, 3)->GetDlgCtrlID(), 29);
}

TEST_F(MainMixerView, RemovingTheFocusedStripFollowsItsRenumbering)
{
    StartSurface(TypicalMixer());
    ASSERT_EQ(doc->AddMonoAnalogStripParams(), 2);
    Hint(HintStripCreated, VarimixParamWords(0, 2));
    surface_->SendMessage(WM_MIXDESK_STRIP_FOCUSED, 2, StripMonoAnalog);
    Hint(HintStripRemoved, VarimixParamWords(0, 0));
    doc->RemoveMonoAnalogStripParams(0);
    TakeCalls();
    EXPECT_TRUE(surface_->RemoveEngineStrip(0xFFFF, 0));
    EXPECT_THAT(TakeCalls(), Contains("ZarnRemoveMonoAnalogInputStrip(1)"));

    // The focused strip itself gone: nothing is removed on its behalf.
    Hint(HintStripRemoved, VarimixParamWords(0, 1));
    doc->RemoveMonoAnalogStripParams(1);
    EXPECT_FALSE(surface_->RemoveEngineStrip(0xFFFF, 0));
    // A focus message naming a strip the view does not hold is not taken.
    surface_->SendMessage(WM_MIXDESK_STRIP_FOCUSED, 7, StripUser);
    EXPECT_FALSE(surface_->State().Focused());
    // A hidden section's strips are not removed.
    Command(ID_VIEW_USER);
    EXPECT_FALSE(surface_->RemoveEngineStrip(StripUser, 0));
}

TEST_F(MainMixerView, SectionCommandsHideShowAndCollapse)
{
    StartSurface(TypicalMixer());
    Command(ID_VIEW_INPUTS);
    EXPECT_FALSE(StripShown(StripMonoAnalog, 0));
    EXPECT_EQ(StripPlace(StripWave, 0).left, 0);
    EXPECT_EQ(FrameWidth(), 432);
    Command(ID_OPTION_INPUTS);
    EXPECT_TRUE(StripShown(StripStereoDigital, 0));
    EXPECT_EQ(FrameWidth(), 620);
    Command(ID_VIEW_WAVE);
    Command(ID_OPTION_MIDI);
    EXPECT_EQ(surface_->GetPanelWindow(surface_ids::kAuxBusPanel)->GetDlgCtrlID(), 19);
    EXPECT_EQ(FrameWidth(), 620 - 122);
    Command(ID_VIEW_COLLAPSE);
    EXPECT_TRUE(surface_->State().Flags().collapsed);
    EXPECT_FALSE(StripShown(StripUser, 0));
    EXPECT_EQ(FrameWidth(), 132);
    Command(ID_OPTION_COLLAPSE);
    EXPECT_EQ(surface_->State().Flags(), (SurfaceFlags{true, true, true, true, false}));
    EXPECT_EQ(FrameWidth(), 620);
}

TEST_F(MainMixerView, ThePopupsTheViewOwnsArePreparedThenDrawnInTheSkinsLook)
{
    StartSurface(TypicalMixer());
    Command(ID_VIEW_MIDI); // hides the MIDI strip: its option is then unchecked
    // Loaded as the command button panel loads it: the menu object frees the
    // item records the view attaches.
    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_VIEW_OPTIONS_MENU));
    HMENU options = GetSubMenu(menu.GetSafeHmenu(), 0);
    ASSERT_NE(options, nullptr);
    surface_->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(options), 0);
    EXPECT_TRUE(GetMenuState(options, ID_OPTION_INPUTS, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(options, ID_OPTION_MIDI, MF_BYCOMMAND) & MF_CHECKED);
    for (int position = 0, count = GetMenuItemCount(options); position < count; ++position) {
        EXPECT_TRUE(GetMenuState(options, static_cast<UINT>(position), MF_BYPOSITION) & MF_OWNERDRAW)
            << "item " << position;
    }
    // The view measures the items it made owner-drawn.
    MENUITEMINFO info{};
    info.fMask = MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfo(options, ID_OPTION_INPUTS, FALSE, &info));
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = ID_OPTION_INPUTS;
    measure.itemData = info.dwItemData;
    surface_->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_GT(measure.itemHeight, 0u);
    EXPECT_GT(measure.itemWidth, 0u);
}

TEST_F(MainMixerView, AnAddCommandWithoutRoomSaysSo)
{
    StartSurface(TypicalMixer());
    fake->SetValue("ZarnCreateUserInputStrip", {}, 0xFFFF);
    win_script::AnswerMessageBox(IDOK);
    Command(ID_ADD_USER_STRIP);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].text, "No more user input strips can be added.");
}

// The framework's print commands reach the view, which prepares printing
// through the framework; with no printer on the system the framework says
// so, and nothing else happens.
TEST_F(MainMixerView, PrintCommandsGoToTheFrameworkWhichSaysThereIsNoPrinter)
{
    StartSurface(TypicalMixer());
    TakeCalls();
    TakeSurfaceLog();
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        Command(id);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "No printers are installed on this system.");
        EXPECT_EQ(box.caption, "Zarn Mixer");
        EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(TakeSurfaceLog().empty());
}

TEST_F(MainMixerView, AnAuxBusTakenAsRecordSourceStopsFeedingItsSendFirst)
{
    StartSurface(TypicalMixer());
    const int previous = GetRecordSourceIndex(*doc);
    ASSERT_NE(previous, 3);
    TakeSurfaceLog();
    Command(32811); // the recording panel's source 3: aux bus 1
    std::vector<std::string> writes;
    for (const std::string& call : TakeCalls())
        if (call.rfind("ZarnAssignAuxBus", 0) == 0 || call.rfind("ZarnSetRecordSelectMode", 0) == 0)
            writes.push_back(call);
    EXPECT_THAT(writes, ElementsAre("ZarnAssignAuxBusToNothing(1)", "ZarnSetRecordSelectMode(43, 1, 2)"));
    const std::string change = " record " + std::to_string(previous) + ">3";
    EXPECT_THAT(TakeSurfaceLog(),
                ElementsAre("mono 0" + change, "mono 1" + change, "digital 0" + change, "user 0" + change,
                            "user 1" + change, "user 2" + change, "midi" + change, "wave" + change,
                            "stereo" + change));

    // A record output: the host pair 3/4 with the source mode (43 read as 3) kept.
    Command(ID_RECORD_TO_HOST_34);
    EXPECT_THAT(TakeCalls(), Contains("ZarnSetRecordSelectMode(23, 2, 3)"));
    EXPECT_THAT(TakeSurfaceLog(), ElementsAre(::testing::StartsWith("record show")));
}

TEST_F(MainMixerView, TheTimerPollsTheEngineEveryTwentyMilliseconds)
{
    StartSurface(TypicalMixer());
    auto polls = [this] {
        int count = 0;
        for (const std::string& call : TakeCalls())
            if (call.rfind("ZarnTriggerAndGetPeakMeterValues", 0) == 0) ++count;
        return count;
    };
    polls();
    for (int tick = 0; tick < 3; ++tick) {
        clock_.Advance(kRefreshPeriodMs);
        Pump();
    }
    EXPECT_EQ(polls(), 3);
    // Minimised, only the meters fall back.
    ShowWindow(frame_->GetSafeHwnd(), SW_MINIMIZE);
    clock_.Advance(kRefreshPeriodMs);
    Pump();
    EXPECT_EQ(polls(), 0);
}

TEST_F(MainMixerView, TheViewFlagsSurviveARestartThroughTheRegistry)
{
    StartSurface(TypicalMixer());
    Command(ID_VIEW_USER);
    Command(ID_VIEW_WAVE);
    CloseSurface();
    const CRegistrySettings settings;
    DWORD user = 7, wave = 7, inputs = 7;
    settings.GetDword("Settings", "View Shows User Strips", &user);
    settings.GetDword("Settings", "View Shows Wave", &wave);
    settings.GetDword("Settings", "View Shows Inputs", &inputs);
    EXPECT_EQ(user, 0u);
    EXPECT_EQ(wave, 0u);
    EXPECT_EQ(inputs, 1u);

    // A value outside 0/1 is ignored.
    settings.SetDword("Settings", "View Shows MIDI", 2);
    StartSurface(TypicalMixer());
    EXPECT_EQ(surface_->State().Flags(), (SurfaceFlags{true, false, true, false, false}));
    EXPECT_FALSE(StripShown(StripUser, 0));
    EXPECT_FALSE(StripShown(StripWave, 0));
    EXPECT_EQ(StripPlace(StripMidi, 0).left, 188);
    EXPECT_EQ(FrameWidth(), 620 - 56 - 56 * 3 - 10);
}

} // namespace
} // namespace surface_tests
