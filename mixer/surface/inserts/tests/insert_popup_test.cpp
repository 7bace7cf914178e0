// The insert popup: its panels built from the chain and kept in step with
// the engine's insert events (also reports that disagree with the panels),
// moves within a chain and between strips, the errors of impossible drops,
// the menus, help, sizing, and its place and reopening across a restart.
// Pictures of popups with one, two and several inserts.
#include "mixer/surface/inserts/tests/insert_popup_fixture.h"

#include "mixer/surface/inserts/insert_controls.h"
#include "mixer/surface/inserts/inserted_effect_help.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

namespace inserts_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InsertPopupBuild : public InsertPopupTest {};

TEST_F(InsertPopupBuild, AnEmptyChainShowsTheHeaderAndTheAppendAreaRightBelow)
{
    ScriptChain(StripUser, 1, {});
    ASSERT_NE(Open(StripUser, 1, TRUE), nullptr);
    EXPECT_THAT(PanelEffects(), IsEmpty());
    EXPECT_EQ(View()->ContentHeight(), 38);
    RECT chain{};
    View()->GetChainRect(&chain, FALSE);
    EXPECT_EQ(chain, (RECT{0, 18, 100, 38}));
    Look("insert_popup_empty");
}

TEST_F(InsertPopupBuild, OnePanelPerInsertStackedInChainOrderOfTheRightClass)
{
    ScriptChain(StripUser, 1, {12, 0, 8, 4});
    ASSERT_NE(Open(StripUser, 1, TRUE), nullptr);
    EXPECT_THAT(PanelPlaces(), ElementsAre("12@18", "0@167", "8@190", "4@317"));
    const auto& panels = View()->Panels();
    EXPECT_TRUE(panels[0]->IsKindOf(CParametricEqInsertControls::Class()));
    EXPECT_TRUE(panels[1]->IsKindOf(CEffectInsertControls::Class()));
    EXPECT_TRUE(panels[2]->IsKindOf(CShelvingEqInsertControls::Class()));
    EXPECT_EQ(View()->ContentHeight(), 18 + 149 + 23 + 127 + 23 + 20);
    EXPECT_EQ(View()->InsertCount(), 4);
    // The frame shows the whole chain: the view's client is the content's height.
    RECT client{};
    View()->GetClientRect(&client);
    EXPECT_EQ(client.bottom, View()->ContentHeight());
    EXPECT_EQ(client.right, 100);
    Look("insert_popup_several");
}

TEST_F(InsertPopupBuild, PicturesOfOneAndTwoInserts)
{
    ScriptChain(StripMonoAnalog, 0, {0}, {1});
    ASSERT_NE(Open(StripMonoAnalog, 0, FALSE), nullptr);
    Look("insert_popup_one");
    Close();
    ScriptChain(StripUser, 0, {13, 5});
    ASSERT_NE(Open(StripUser, 0, TRUE), nullptr);
    EXPECT_THAT(PanelEffects(), ElementsAre(13, 5));
    Look("insert_popup_two");
}

TEST_F(InsertPopupBuild, TitlesNameTheEffectAndOnAMonoStripItsInput)
{
    ScriptChain(StripMonoAnalog, 0, {12, 7}, {1, 0});
    ASSERT_NE(Open(StripMonoAnalog, 0, FALSE), nullptr);
    const auto& panels = View()->Panels();
    EXPECT_EQ(panels[0]->GetTitle(), LoadResString(11316) + "[" + LoadResString(IDS_INSERT_INPUT_2) + "]");
    EXPECT_EQ(panels[1]->GetTitle(), LoadResString(3108) + "[" + LoadResString(IDS_INSERT_INPUT_1) + "]");
    // Auto-Wah, Distortion and Compressor have no knob; Reverb has one.
    EXPECT_EQ(static_cast<CEffectInsertControls*>(panels[1])->GetKnob(), nullptr);
    Close();
    ScriptChain(StripUser, 1, {12, 0});
    ASSERT_NE(Open(StripUser, 1, TRUE), nullptr);
    EXPECT_EQ(View()->Panels()[0]->GetTitle(), LoadResString(11316));
    EXPECT_NE(static_cast<CEffectInsertControls*>(View()->Panels()[1])->GetKnob(), nullptr);
}

TEST_F(InsertPopupBuild, TheKnobsShowAndTurnTheDocumentsEffectParameters)
{
    ScriptChain(StripUser, 1, {12, 0});
    ASSERT_NE(Open(StripUser, 1, TRUE), nullptr);
    auto* eq = static_cast<CParametricEqInsertControls*>(View()->Panels()[0]);
    CDoubleParameter* gain = doc->GetEffectParamSet(12)->GetMember(2);
    EXPECT_EQ(eq->Knob(2).GetParameter(), gain);
    EXPECT_EQ(eq->Display(2).GetParameter(), gain);
    auto* reverb = static_cast<CEffectInsertControls*>(View()->Panels()[1]);
    EXPECT_EQ(reverb->GetKnob()->GetParameter(), doc->GetEffectParamSet(0)->GetMember(2));
    // A change through the parameter is written to the engine by the document.
    TakeCalls();
    gain->SetValue(3.0);
    EXPECT_THAT(TakeCalls(), ::testing::Contains("ZarnSetEffectParam(12, 2, 3)"));
}

class InsertPopupEvents : public InsertPopupTest {
  protected:
    void SetUp() override
    {
        InsertPopupTest::SetUp();
        ScriptChain(StripUser, 1, {8});
        ASSERT_NE(Open(StripUser, 1, TRUE), nullptr);
    }
};

TEST_F(InsertPopupEvents, InsertsAddedAndRemovedByAnotherClientComeAndGo)
{
    ScriptChain(StripUser, 1, {0, 8});
    InsertEvent(HintInsertAdded, StripUser, 1, 0, 0);
    EXPECT_THAT(PanelPlaces(), ElementsAre("0@18", "8@41"));
    ScriptChain(StripUser, 1, {0, 8, 13});
    InsertEvent(HintInsertAdded, StripUser, 1, 0, 2);
    EXPECT_THAT(PanelEffects(), ElementsAre(0, 8, 13));
    ScriptChain(StripUser, 1, {0, 13});
    InsertEvent(HintInsertRemoved, StripUser, 1, 0, 1);
    EXPECT_THAT(PanelPlaces(), ElementsAre("0@18", "13@41"));
    EXPECT_EQ(View()->InsertCount(), 2);
    EXPECT_EQ(View()->ContentHeight(), 18 + 23 + 149 + 20);
}

TEST_F(InsertPopupEvents, EventsThatDisagreeWithThePanelsReadTheChainAgain)
{
    // A stereo insert reported for both channels: one panel.
    ScriptChain(StripUser, 1, {5, 8});
    InsertEvent(HintInsertAdded, StripUser, 1, 0, 0);
    InsertEvent(HintInsertAdded, StripUser, 1, 1, 0);
    EXPECT_THAT(PanelEffects(), ElementsAre(5, 8));
    // Position 0xFF (a drag's 0xFFFF cut to a byte) and a position past the chain.
    ScriptChain(StripUser, 1, {5, 8, 1});
    InsertEvent(HintInsertAdded, StripUser, 1, 0, 0xFF);
    EXPECT_THAT(PanelEffects(), ElementsAre(5, 8, 1));
    ScriptChain(StripUser, 1, {8, 1});
    InsertEvent(HintInsertRemoved, StripUser, 1, 0, 7);
    EXPECT_THAT(PanelEffects(), ElementsAre(8, 1));
    // A removal reported where nothing changed removes nothing.
    InsertEvent(HintInsertRemoved, StripUser, 1, 0, 0);
    EXPECT_THAT(PanelEffects(), ElementsAre(8, 1));
    // Another strip's events and other events are not this popup's.
    ScriptChain(StripUser, 1, {});
    InsertEvent(HintInsertRemoved, StripUser, 2, 0, 0);
    InsertEvent(HintEffectParamChanged, StripUser, 1, 0, 0);
    EXPECT_THAT(PanelEffects(), ElementsAre(8, 1));
}

class InsertPopupDrops : public InsertPopupTest {
  protected:
    void SetUp() override
    {
        InsertPopupTest::SetUp();
        ScriptChain(StripMonoAnalog, 0, {12, 0}, {0, 0});
        ScriptChain(StripMonoAnalog, 1, {3}, {1});
        ScriptChain(StripUser, 1, {8, 1, 5});
        for (WORD effect = 0; effect < 16; ++effect)
            ScriptFreeInputs(effect, 3);
        ScriptInputUser(12, 0, StripMonoAnalog, 0);
        ScriptInputUser(0, 0, StripMonoAnalog, 0);
        ScriptInputUser(3, 1, StripMonoAnalog, 1);
    }
    std::vector<std::string> Drop(WORD type, WORD index, BOOL stereo, const EffectDragRecord& record,
                                  WORD position)
    {
        if (!strip_.popup) Open(type, index, stereo);
        TakeCalls();
        View()->InsertDroppedEffect(record, position);
        Pump();
        return TakeChainCalls();
    }
};

TEST_F(InsertPopupDrops, MovesWithinAChain)
{
    struct Move {
        WORD from, to;
        std::vector<std::string> calls;
    };
    const std::vector<Move> moves = {
        {1, 0, {"ZarnRemoveStereoEffect(4, 1, 1)", "ZarnInsertStereoEffect(4, 1, 0, 1)"}},
        {0, 3, {"ZarnRemoveStereoEffect(4, 1, 0)", "ZarnInsertStereoEffect(4, 1, 2, 8)"}},
        {0, 2, {"ZarnRemoveStereoEffect(4, 1, 0)", "ZarnInsertStereoEffect(4, 1, 1, 8)"}},
        {2, 0, {"ZarnRemoveStereoEffect(4, 1, 2)", "ZarnInsertStereoEffect(4, 1, 0, 5)"}},
        {1, 1, {}}, // its own place
        {1, 2, {}}, // directly below itself
    };
    const WORD chain[3] = {8, 1, 5};
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        EXPECT_EQ(Drop(StripUser, 1, TRUE, MakeInsertDragRecord(chain[m.from], m.from, StripUser, 1), m.to),
                  m.calls);
    }
}

TEST_F(InsertPopupDrops, MovesBetweenStrips)
{
    // Mono strip 0's parametric EQ onto mono strip 1 (input 0 free again once it left).
    ScriptFreeInputs(12, 1);
    EXPECT_EQ(Drop(StripMonoAnalog, 1, FALSE, MakeInsertDragRecord(12, 0, StripMonoAnalog, 0), 0),
              (std::vector<std::string>{"ZarnRemoveInsertEffect(0, 0, 0, 0)",
                                        "ZarnAddInsertEffect(0, 1, 0, 0, 12, 0, 0)"}));
    Close();
    // A user strip's chorus onto a mono strip, on input 1 (the one free).
    ScriptFreeInputs(1, 2);
    EXPECT_EQ(Drop(StripMonoAnalog, 0, FALSE, MakeInsertDragRecord(1, 1, StripUser, 1), 2),
              (std::vector<std::string>{"ZarnRemoveStereoEffect(4, 1, 1)",
                                        "ZarnAddInsertEffect(0, 0, 0, 2, 1, 1, 1)"}));
    Close();
    // A mono strip's reverb onto the digital strip: both inputs free once it left.
    ScriptChain(StripStereoDigital, 0, {});
    EXPECT_EQ(Drop(StripStereoDigital, 0, TRUE, MakeInsertDragRecord(0, 1, StripMonoAnalog, 0), 0),
              (std::vector<std::string>{"ZarnRemoveInsertEffect(0, 0, 0, 1)",
                                        "ZarnInsertStereoEffect(1, 0, 0, 0)"}));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

TEST_F(InsertPopupDrops, AMonoInsertSharedWithAnotherStripMovesToAStereoStripOnlyWhenTheUserAgrees)
{
    // Stereo Echo: input 1 on mono strip 1, input 0 on mono strip 0; nothing free.
    ScriptChain(StripMonoAnalog, 0, {3}, {0});
    ScriptInputUser(3, 0, StripMonoAnalog, 0);
    ScriptFreeInputs(3, 0);
    win_script::AnswerMessageBox(IDNO);
    EXPECT_THAT(Drop(StripUser, 1, TRUE, MakeInsertDragRecord(3, 0, StripMonoAnalog, 0), 0), IsEmpty());
    win_script::AnswerMessageBox(IDYES);
    // The other user (mono strip 1) gives it up, then its own strip does.
    EXPECT_EQ(Drop(StripUser, 1, TRUE, MakeInsertDragRecord(3, 0, StripMonoAnalog, 0), 0),
              (std::vector<std::string>{"ZarnRemoveInsertEffect(0, 1, 0, 0)",
                                        "ZarnRemoveInsertEffect(0, 0, 0, 0)"}));
    const auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, LoadResString(IDS_MOVE_FROM_OTHER_STRIP));
}

TEST_F(InsertPopupDrops, ImpossibleDropsSayWhyAndChangeNothing)
{
    // One free input is not enough for a stereo strip.
    ScriptFreeInputs(6, 2);
    EXPECT_THAT(Drop(StripUser, 1, TRUE, MakeEffectsListDragRecord(6, 2, "Distortion"), 0), IsEmpty());
    Close();
    // The reverb is already on this mono strip.
    ScriptFreeInputs(0, 2);
    EXPECT_THAT(Drop(StripMonoAnalog, 0, FALSE, MakeEffectsListDragRecord(0, 2, "Reverb"), 0), IsEmpty());
    // Moving it from mono strip 1 to mono strip 0, which uses it already.
    ScriptInputUser(3, 0, StripMonoAnalog, 0);
    EXPECT_THAT(Drop(StripMonoAnalog, 0, FALSE, MakeInsertDragRecord(3, 0, StripMonoAnalog, 1), 0),
                IsEmpty());
    // Nothing free at all: nothing happens, nothing is said.
    ScriptFreeInputs(7, 0);
    EXPECT_THAT(Drop(StripMonoAnalog, 0, FALSE, MakeEffectsListDragRecord(7, 1, "Compressor"), 0), IsEmpty());
    std::vector<std::string> texts;
    for (const auto& box : win_script::MessageBoxesAsked())
        texts.push_back(box.text);
    EXPECT_THAT(texts, ElementsAre(LoadResString(IDS_EFFECT_NEEDS_BOTH_INPUTS),
                                   LoadResString(IDS_EFFECT_ALREADY_INSERTED),
                                   LoadResString(IDS_EFFECT_ALREADY_INSERTED)));
}

TEST_F(InsertPopupDrops, TheMenusAppendAndRemove)
{
    Open(StripUser, 1, TRUE);
    TakeCalls();
    // The append area's menu appends the chosen effect.
    win_script::ChooseMenuCommand(ID_EFFECT_CHORUS);
    RECT chain{};
    View()->GetChainRect(&chain, TRUE);
    POINT at{50, chain.top + 5};
    View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump();
    // The panel's menu removes the insert under the click.
    win_script::ChooseMenuCommand(ID_REMOVE_INSERT);
    View()->Panels()[1]->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 10));
    Pump();
    EXPECT_THAT(TakeChainCalls(),
                ElementsAre("ZarnInsertStereoEffect(4, 1, 3, 1)", "ZarnRemoveStereoEffect(4, 1, 1)"));
    // A click elsewhere opens no menu.
    const std::size_t menus = win_script::TrackedMenus().size();
    View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
    Pump();
    EXPECT_EQ(win_script::TrackedMenus().size(), menus);
}

TEST(InsertedEffectHelpTest, EachEffectOpensItsEditorsPage)
{
    const int expected[16] = {132, 133, 135, 134, 136, 137, 138, 139, 204, 204, 204, 204, 203, 203, 203, 203};
    for (WORD effect = 0; effect < 16; ++effect)
        EXPECT_EQ(HelpIdForInsertedEffect(effect), expected[effect]) << effect;
    EXPECT_EQ(HelpIdForInsertedEffect(16), 114);
    EXPECT_EQ(HelpIdForEffect(16, -1), -1);
}

TEST_F(InsertPopupDrops, HelpOnAPanelOpensItsEffectsPage)
{
    Open(StripUser, 1, TRUE);
    HELPINFO info;
    info.iCtrlId = 8;
    View()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(View()->HelpId(), 204);
    View()->SendMessage(WM_COMMANDHELP, 0, 0);
    ASSERT_FALSE(win_shell::HelpRequests().empty());
    EXPECT_EQ(win_shell::HelpRequests().back().data, 204u);
    info.iCtrlId = 20; // an effect panel's knob
    View()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(View()->HelpId(), -1);
    const std::size_t asked = win_shell::HelpRequests().size();
    View()->SendMessage(WM_COMMANDHELP, 0, 0);
    EXPECT_EQ(win_shell::HelpRequests().size(), asked);
    win_script::ChooseMenuCommand(ID_HELP_INSERTED_EFFECT);
    View()->Panels()[1]->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 10));
    Pump();
    const auto requests = win_shell::HelpRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().data, 133u); // the chorus
    EXPECT_EQ(requests.back().command, HELP_CONTEXT);
}

class InsertPopupPlace : public InsertPopupTest {
  protected:
    DWORD Stored(const std::string& name)
    {
        DWORD value = CRegistrySettings::kMissingDword;
        CRegistrySettings().GetDword(LoadResString(IDS_SETTINGS_SECTION).c_str(), name.c_str(), &value);
        return value;
    }
    RECT PopupRect()
    {
        RECT r{};
        strip_.popup->GetWindowRect(&r);
        return r;
    }
};

TEST_F(InsertPopupPlace, AClosingMixerReopensThePopupWhereItWasAtTheNextStart)
{
    CreateMainWindow(); // hidden: the mixer is closing
    ScriptChain(StripMonoAnalog, 0, {0});
    Open(StripMonoAnalog, 0, FALSE, 400, 200);
    strip_.popup->SetWindowPos(nullptr, 520, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Close();
    EXPECT_EQ(strip_.forgotten, 1);
    EXPECT_EQ(Stored("Mono Analog 0 Inserts Open"), 1u); // the strip's prefix + " Inserts Open"
    EXPECT_EQ(Stored("Mono Analog 0 Inserts Left"), 520u);
    EXPECT_EQ(Stored("Mono Analog 0 Inserts Top"), 310u);

    // The next start: the strip finds its flag under its own prefix and opens the popup.
    Open(StripMonoAnalog, 0, FALSE, 10, 10);
    EXPECT_EQ(PopupRect().left, 520);
    EXPECT_EQ(PopupRect().top, 310);
}

TEST_F(InsertPopupPlace, APopupClosedWhileTheMixerRunsIsNotReopened)
{
    CreateMainWindow();
    ::ShowWindow(MainWindow(), SW_SHOW);
    Open(StripMonoAnalog, 0, FALSE);
    Close();
    EXPECT_EQ(Stored("Mono Analog 0 Inserts Open"), CRegistrySettings::kMissingDword);
}

TEST_F(InsertPopupPlace, APlaceOffTheScreenIsNotUsed)
{
    const CRegistrySettings settings;
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    settings.SetDword(section.c_str(), "Mono Analog 0 Inserts Left",
                      static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)));
    settings.SetDword(section.c_str(), "Mono Analog 0 Inserts Top", 0xFFFFFFF0u); // a negative top
    Open(StripMonoAnalog, 0, FALSE, 400, 200);
    EXPECT_EQ(PopupRect().left, 400);
    EXPECT_EQ(PopupRect().top, 200);
}

// A stored place on the screen that would leave part of the popup off the
// work area (dragged to the screen's corner, then the mixer closed) opens
// whole on it.
TEST_F(InsertPopupPlace, APlaceAtTheScreensBottomRightOpensWholeOnTheWorkArea)
{
    const CRegistrySettings settings;
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    settings.SetDword(section.c_str(), "Mono Analog 0 Inserts Left",
                      static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN) - 10));
    settings.SetDword(section.c_str(), "Mono Analog 0 Inserts Top",
                      static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN) - 10));
    ScriptChain(StripMonoAnalog, 0, {0});
    Open(StripMonoAnalog, 0, FALSE, 400, 200);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(PopupRect().right, work.right);
    EXPECT_EQ(PopupRect().bottom, work.bottom);
}

TEST_F(InsertPopupPlace, AnOpenPopupIsFocusedNotMadeAgain)
{
    CInsertPopupFrameWnd* first = Open(StripMonoAnalog, 0, FALSE);
    EXPECT_EQ(Open(StripMonoAnalog, 0, FALSE), first);
}

TEST_F(InsertPopupPlace, OnlyTheBottomEdgeSizesThePopupBetween70AndTheWholeChain)
{
    ScriptChain(StripUser, 1, {12, 8});
    Open(StripUser, 1, TRUE);
    const RECT before = PopupRect();
    RECT proposed{before.left - 20, before.top, before.right, before.bottom + 300};
    strip_.popup->SendMessage(WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed, before); // no taller than the chain
    proposed = RECT{before.left, before.top, before.right, before.top + 20};
    strip_.popup->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.bottom - proposed.top, 70);
    proposed = RECT{before.left - 5, before.top - 5, before.right, before.bottom};
    strip_.popup->SendMessage(WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed, before);
}

TEST_F(InsertPopupPlace, AChainTallerThanTheWorkAreaGetsTheWorkAreasHeight)
{
    ScriptChain(StripUser, 1, {12, 13, 14, 15, 8, 9, 10});
    Open(StripUser, 1, TRUE, 400, 200);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(PopupRect().bottom - PopupRect().top, work.bottom - work.top);
    EXPECT_GE(PopupRect().top, work.top);
    // The chain keeps its width; the scroll bar stands beside it.
    EXPECT_TRUE(strip_.popup->IsScrolling());
    RECT client{};
    View()->GetClientRect(&client);
    EXPECT_EQ(client.right, 100);
    Look("insert_popup_scrolling");
    // The wheel moves the chain by a panel's height, the bar's lower arrow by a line.
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(View()->GetScrollPosition().y, 23);
    RECT frameClient{};
    strip_.popup->GetClientRect(&frameClient);
    POINT arrow{frameClient.right - 5, frameClient.bottom - 5};
    ::ClientToScreen(strip_.popup->GetSafeHwnd(), &arrow);
    win_input::MoveMouse(arrow);
    win_input::PressButton(win_input::Button::Left);
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(View()->GetScrollPosition().y, 43);
    // A chain that fits again needs no bar.
    ScriptChain(StripUser, 1, {12});
    InsertEvent(HintInsertRemoved, StripUser, 1, 0, 1);
    EXPECT_FALSE(strip_.popup->IsScrolling());
}

} // namespace
} // namespace inserts_tests

namespace inserts_tests {
namespace {

TEST_F(InsertPopupDrops, APanelDraggedWithTheMouseMovesItsInsertUpTheChain)
{
    Open(StripUser, 1, TRUE);
    TakeCalls();
    const auto& panels = View()->Panels();
    auto screenOf = [](CWnd* wnd, int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(wnd->GetSafeHwnd(), &p);
        return p;
    };
    // Pressed on the pitch shifter's panel (third), moved: the drag starts; let go over the first panel.
    win_input::MoveMouse(screenOf(panels[2], 60, 10));
    win_input::PressButton(win_input::Button::Left);
    win_input::MoveMouse(screenOf(panels[2], 62, 11));
    win_input::MoveMouse(screenOf(panels[0], 60, 40));
    win_input::MoveMouse(screenOf(panels[0], 61, 41));
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_THAT(TakeChainCalls(),
                ElementsAre("ZarnRemoveStereoEffect(4, 1, 2)", "ZarnInsertStereoEffect(4, 1, 0, 5)"));
}

} // namespace
} // namespace inserts_tests
