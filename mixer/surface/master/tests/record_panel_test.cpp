// The record panel in the main mixer view over the document on the
// recording fake: every source command through the view (the engine's new
// selection and the button's pictures), another program's selection read
// back from the engine, the source menu the view prepares, the title, lamp,
// knob, tips, help and keyboard.

#include "mixer/surface/master/tests/master_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "platform/afx/command_ids.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/window_picture.h"
#include "varimix/varimix_events.h"

namespace master_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Each test calls Start, or sets up the engine itself, before it touches Panel().
class RecordPanel : public MasterTest {
  protected:
    // The selection is stored in the fake engine before the surface starts, so the panel reads it
    // while it is made. By the later tests, the default stored mode 11 records the mix to the
    // host's record channels.
    void Start(WORD storedMode = 11, WORD a = 0, WORD b = 0)
    {
        StoredRecordSelection(storedMode, a, b);
        StartSurface(TypicalMixer());
        ASSERT_NE(Panel(), nullptr);
        // Draining the surface log and the engine calls made at start-up leaves later checks with
        // only what the test itself causes.
        TakeSurfaceLog();
        TakeCalls();
    }

    // These are areas of the panel's client area where the tests count pixels by colour: the lamp
    // below and the title at the top.
    static constexpr RECT kLamp{18, 39, 43, 46};
    static constexpr RECT kTitle{18, 1, 43, 9};
};

TEST_F(RecordPanel, IsMadeAtItsPlaceAndShowsTheEnginesSelection)
{
    // With a 2 and b 3, the panel shows source 11, the index the table gives for mode 5 with 2 and
    // 3, and it reports the host-record variant.
    Start(15, 2, 3); // analog inputs 3/4 to the host's record channels
    RECT place = ScreenRectOf(Panel());
    POINT corner{place.left, place.top};
    ScreenToClient(surface_->GetSafeHwnd(), &corner);
    // The panel is 43 pixels wide and 65 high.
    EXPECT_EQ(place.right - place.left, 43);
    EXPECT_EQ(place.bottom - place.top, 65);
    EXPECT_EQ(Panel()->GetDlgCtrlID(), static_cast<int>(surface_ids::kRecordPanel));
    EXPECT_TRUE(Panel()->GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_EQ(Panel()->SourceIndex(), 11);
    EXPECT_EQ(Panel()->ShownPictures(),
              (RecordSourcePictures{IDB_RECORD_INPUTS_34, IDB_RECORD_INPUTS_34_PRESSED, 0}));
    EXPECT_TRUE(Panel()->IsHostRecordVariant());
    // The knob is bound to the document's record level parameter itself, the same object that the
    // knob test reads back.
    EXPECT_EQ(Panel()->Knob().GetParameter(), doc->GetRecordLevelParam());
    // By the tips test, control 40 is the record source and 41 the record level. Each must sit at
    // the given point of the panel's client area.
    for (const auto& [id, x, y] : {std::tuple{40, 19, 50}, std::tuple{41, 23, 16}}) {
        RECT rect = ScreenRectOf(Panel()->GetDlgItem(id));
        POINT at{rect.left, rect.top};
        ScreenToClient(Panel()->GetSafeHwnd(), &at);
        EXPECT_EQ(at.x, x) << id;
        EXPECT_EQ(at.y, y) << id;
    }
}

TEST_F(RecordPanel, EachSourceCommandSetsTheEngineAndShowsItsPictures)
{
    Start(10, 0, 0);
    const struct {
        UINT command;
        const char* call;
        int index;
    } rows[] = {
        {32808, "ZarnSetRecordSelectMode(1, 0, 0)", 1},  {32810, "ZarnSetRecordSelectMode(4, 0, 0)", 2},
        {32811, "ZarnSetRecordSelectMode(4, 1, 0)", 3},  {32812, "ZarnSetRecordSelectMode(4, 2, 0)", 4},
        {32813, "ZarnSetRecordSelectMode(4, 3, 0)", 5},  {32814, "ZarnSetRecordSelectMode(0, 0, 0)", 0},
        {33032, "ZarnSetRecordSelectMode(5, 0, 0)", 6},  {33033, "ZarnSetRecordSelectMode(5, 1, 1)", 7},
        {33034, "ZarnSetRecordSelectMode(5, 2, 2)", 8},  {33035, "ZarnSetRecordSelectMode(5, 3, 3)", 9},
        {33036, "ZarnSetRecordSelectMode(5, 0, 1)", 10}, {33037, "ZarnSetRecordSelectMode(5, 2, 3)", 11},
        {33038, "ZarnSetRecordSelectMode(6, 0, 0)", 12}, {33039, "ZarnSetRecordSelectMode(6, 1, 0)", 13},
        {33040, "ZarnSetRecordSelectMode(3, 0, 0)", 15}, {33041, "ZarnSetRecordSelectMode(2, 0, 0)", 14},
        {33042, "ZarnSetRecordSelectMode(7, 0, 0)", 16}, {33043, "ZarnSetRecordSelectMode(7, 1, 0)", 17},
        {33044, "ZarnSetRecordSelectMode(7, 2, 0)", 18}, {33045, "ZarnSetRecordSelectMode(7, 3, 0)", 19},
        {33046, "ZarnSetRecordSelectMode(7, 4, 0)", 20},
    };
    // Each command goes through the view. The rows hold the same commands, selections and indices
    // as the table test, so a change to one table shows up in both tests.
    for (const auto& row : rows) {
        Command(row.command);
        const std::vector<std::string> calls = CallsStartingWith("ZarnSet");
        // The prefix "ZarnSet" can match more than the record call, so the row's call only has to
        // be among the returned ones.
        EXPECT_THAT(calls, Contains(row.call)) << row.command;
        EXPECT_EQ(Panel()->SourceIndex(), row.index) << row.command;
        // The shown pictures must be exactly the table's row for the new index.
        EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(row.index)) << row.command;
    }
}

TEST_F(RecordPanel, AnotherProgramsSelectionIsReadBackFromTheEngine)
{
    Start(11, 0, 0); // record mix to the host's record channels
    // Analog inputs 1/2 chosen elsewhere: the hint's mode is the plain source.
    StoredRecordSelection(15, 0, 1);
    // The hint carries mode 5 with a 0 and b 1, which the table maps to source 10, while the
    // stored selection is 15.
    Hint(HintRecordSelectChanged, VarimixParamBytes(5, 0, 0, 1));
    EXPECT_EQ(Panel()->SourceIndex(), 10);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(10));
    EXPECT_TRUE(Panel()->IsHostRecordVariant());
    // The log entry records the move from source 1 to 10, so the start-up selection 11 showed
    // source 1, the mix.
    EXPECT_THAT(TakeSurfaceLog(), Contains("mono 0 record 1>10"));

    // Then the output moves to host channels 5/6: the hint carries mode 20
    // and the host pair, the engine still records inputs 1/2.
    StoredRecordSelection(25, 0, 1);
    // Mode 20 is not a source mode in the table, so the panel keeps index 10. The engine's
    // record-selection getter appears in the calls, as checked below, and stored mode 25 turns the
    // host-record variant off.
    Hint(HintRecordSelectChanged, VarimixParamBytes(20, 0, 4, 5));
    EXPECT_EQ(Panel()->SourceIndex(), 10);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(10));
    EXPECT_FALSE(Panel()->IsHostRecordVariant());
    // No log entry is written when the index stays the same.
    EXPECT_TRUE(TakeSurfaceLog().empty()) << "the source did not change";
    EXPECT_THAT(CallsStartingWith("ZarnGetRecordSelectMode"), Contains("ZarnGetRecordSelectMode(&10, &, &)"));

    // The Wave submix chosen elsewhere while recording to the host pair.
    StoredRecordSelection(22, 0, 0);
    // Mode 2 maps to source 14, and the log shows the move from 10 to 14.
    Hint(HintRecordSelectChanged, VarimixParamBytes(2, 0, 0, 0));
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(14));
    EXPECT_THAT(TakeSurfaceLog(), Contains("wave record 10>14"));
}

TEST_F(RecordPanel, ReChoosingTheSourceFromAStripShowsNone)
{
    Start(15, 1, 1);
    ASSERT_EQ(Panel()->SourceIndex(), 7);
    // A report of the panel's own index 7 as the new source shows the none pictures, not source
    // 7's.
    surface_->OnRecordSourceChanged(7, 7);
    EXPECT_EQ(Panel()->ShownPictures(), (RecordSourcePictures{IDB_RECORD_NONE, IDB_RECORD_NONE_PRESSED, 0}));
    // A move to 15 then shows source 15's row again.
    surface_->OnRecordSourceChanged(0, 15);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(15));
    // An index outside the table changes nothing.
    surface_->OnRecordSourceChanged(15, 21);
    surface_->OnRecordSourceChanged(15, -1);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(15));
}

TEST_F(RecordPanel, ASelectionTheTableDoesNotCoverLeavesTheButton)
{
    Start(15, 0, 0);
    ASSERT_EQ(Panel()->SourceIndex(), 6);
    // None of these three selections has a row in the table, so the index stays at 6, the index
    // that stored mode 15 with 0 and 0 gave at start.
    Panel()->ShowRecordSelection(5, 1, 3, 1);
    Panel()->ShowRecordSelection(9, 0, 0, 1);
    Panel()->ShowRecordSelection(4, 7, 0, 1);
    EXPECT_EQ(Panel()->SourceIndex(), 6);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(6));
}

TEST_F(RecordPanel, TheLampAndTitleFollowTheSelection)
{
    Start(11, 0, 0);
    // Counting pixels by colour checks what is drawn rather than the panel's state. At start the
    // lamp is bright green with no dark red, and the title's green count is kept for comparison
    // later.
    EXPECT_GT(CountPixels(Panel(), kLamp, IsBrightGreen), 0);
    EXPECT_EQ(CountPixels(Panel(), kLamp, IsDarkRed), 0);
    const int hostTitle = CountPixels(Panel(), kTitle, IsBrightGreen);

    StoredRecordSelection(20, 0, 0);
    // The hint's mode 0 records nothing, and stored mode 20 points the output at the host pair.
    Hint(HintRecordSelectChanged, VarimixParamBytes(0, 0, 0, 0));
    EXPECT_EQ(CountPixels(Panel(), kLamp, IsBrightGreen), 0);
    EXPECT_GT(CountPixels(Panel(), kLamp, IsDarkRed), 0) << "nothing recorded: the lamp is dark red";
    EXPECT_NE(CountPixels(Panel(), kTitle, IsBrightGreen), hostTitle)
        << "the title names the host pair's output";

    // A record output command: the title follows the engine.
    StoredRecordSelection(10, 0, 0);
    // After the record output command, the host-record variant is back on and the title's green
    // count matches the one at start.
    Command(ID_RECORD_TO_HOST_RECORD);
    EXPECT_TRUE(Panel()->IsHostRecordVariant());
    EXPECT_EQ(CountPixels(Panel(), kTitle, IsBrightGreen), hostTitle);
}

TEST_F(RecordPanel, TheSourceButtonOpensTheViewsMenu)
{
    Start(11, 0, 0);
    // Hardware(false, false) reports the front unit as missing, which grays its inputs in the loop
    // below.
    Hardware(false, false);
    // The choice is scripted before the button's command is sent, because the menu is tracked
    // while that WM_COMMAND is being handled.
    win_script::ChooseMenuCommand(ID_RECORD_WAVE);
    Panel()->SendMessage(WM_COMMAND, CRecordPanel::kSourceButtonId, 0);
    Pump();
    std::vector<win_script::TrackedMenu> menus = win_script::TrackedMenus();
    ASSERT_FALSE(menus.empty());
    // The menu is owned by the surface, not the panel, and is tracked at the source button's
    // lower-left corner.
    EXPECT_EQ(menus.back().owner, surface_->GetSafeHwnd());
    const RECT button = ScreenRectOf(Panel()->GetDlgItem(CRecordPanel::kSourceButtonId));
    EXPECT_EQ(menus.back().at.x, button.left);
    EXPECT_EQ(menus.back().at.y, button.bottom);
    EXPECT_EQ(menus.back().outcome, win_script::MenuOutcome::Chosen);
    // ID_RECORD_WAVE sets mode 2, which the table maps to source 14.
    EXPECT_THAT(CallsStartingWith("ZarnSetRecordSelectMode"),
                ElementsAre("ZarnSetRecordSelectMode(2, 0, 0)"));
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(14));

    // Without the front unit its inputs cannot be chosen.
    for (UINT command : {ID_RECORD_INPUT_3, ID_RECORD_INPUT_4, ID_RECORD_INPUTS_34, ID_RECORD_DIGITAL_34}) {
        // Each front-unit item must be found grayed, so the scripted choice ends as ItemDisabled.
        win_script::ChooseMenuCommand(command);
        Panel()->SendMessage(WM_COMMAND, CRecordPanel::kSourceButtonId, 0);
        Pump();
        EXPECT_EQ(win_script::TrackedMenus().back().outcome, win_script::MenuOutcome::ItemDisabled)
            << command;
    }
    // The calls read by the earlier check are not seen again, so an empty list here means none of
    // the four disabled items reached the engine.
    EXPECT_TRUE(CallsStartingWith("ZarnSetRecordSelectMode").empty());
}

TEST_F(RecordPanel, TheKnobMovesTheRecordLevel)
{
    Start();
    const WORD before = doc->GetRecordLevelParam()->GetWord();
    // One MoveBy(5) must raise the document's record level word and send exactly one level setter
    // carrying the new word.
    Panel()->Knob().MoveBy(5);
    EXPECT_GT(doc->GetRecordLevelParam()->GetWord(), before);
    const std::vector<std::string> calls = CallsStartingWith("ZarnSetRecordLevel");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "ZarnSetRecordLevel(" + std::to_string(doc->GetRecordLevelParam()->GetWord()) + ")");
}

TEST_F(RecordPanel, TipsNameTheOutputAndHelpTheControl)
{
    Start(11, 0, 0);
    // The output part of the tip follows the stored selection each time the tip is read. Mode 11
    // gives Host Record, and mode 25 with 4 and 5 gives Host 5/6, with no hint in between.
    EXPECT_EQ(TipOf(Panel(), 40), "Record source, recorded to Host Record");
    StoredRecordSelection(25, 4, 5);
    EXPECT_EQ(TipOf(Panel(), 40), "Record source, recorded to Host 5/6");
    EXPECT_EQ(TipOf(Panel(), 41), "Record level");
    // Ids 40 and 41 have contexts 120 and 121. Any other id, here 7, gives ~0u. The context must
    // appear both in the panel's HelpContext and in the HELPINFO it was sent.
    for (const auto& [id, context] : {std::pair{40, 120u}, std::pair{41, 121u}, std::pair{7, ~0u}}) {
        // Only iCtrlId is filled in, so dwContextId here can only have come from the panel.
        HELPINFO info;
        info.iCtrlId = id;
        Panel()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(Panel()->HelpContext(), context) << id;
        EXPECT_EQ(info.dwContextId, context) << id;
    }
}

TEST_F(RecordPanel, TabStaysAmongItsControlsAndCtrlTabIsLeftToTheView)
{
    Start();
    HWND button = Panel()->GetDlgItem(CRecordPanel::kSourceButtonId)->GetSafeHwnd();
    ::SetFocus(surface_->GetSafeHwnd());
    MSG tab{};
    tab.hwnd = Panel()->GetSafeHwnd();
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    // A plain Tab sent to the panel is handled by PreTranslateMessage, which moves the focus to
    // the source button although the focus was on the surface.
    EXPECT_TRUE(Panel()->PreTranslateMessage(&tab));
    EXPECT_EQ(GetFocus(), button) << "the source button is the panel's tab stop";
    // Ctrl is pressed through injected input so that the key state includes it. The same Tab is
    // then left unhandled, so Ctrl+Tab goes to the view.
    win_input::PressKey(VK_CONTROL);
    Pump();
    EXPECT_FALSE(Panel()->PreTranslateMessage(&tab));
    // Ctrl is released so that later tests do not start with it held.
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
}

} // namespace
} // namespace master_tests
