// Command routing and CCmdUI in the "Notes" program.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/win/input_injector.h"
#include "platform/win/menu.h"
#include "platform/win/message_queue.h"
#include "platform/win/system_metrics.h"
#include "platform/win/ui_script.h"
#include "platform/win/window_geometry.h"

namespace afx_tests {
namespace {

using ::testing::ElementsAre;

HMENU EditPopup(CFrameWnd* frame)
{
    return GetSubMenu(frame->GetMenu(), 1);
}

UINT StateOf(HMENU menu, UINT id)
{
    return GetMenuState(menu, id, MF_BYCOMMAND);
}

TEST_F(NotesTest, CommandsGoToTheViewThenTheDocumentThenTheFrameThenTheApp)
{
    // Each command is handled by the first target of the routing order that has it.
    for (UINT id : {ID_CMD_VIEW, ID_CMD_DOC, ID_CMD_FRAME, ID_CMD_APP, ID_CMD_NOBODY})
        Frame()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_THAT(notes::Trail(), ElementsAre("view:32771", "doc:32772", "frame:32773", "app:32774"));
}

TEST_F(NotesTest, AcceleratorKeysCommandUnlessTheCommandIsDisabled)
{
    auto ctrlD = [] {
        win_input::PressKey(VK_CONTROL);
        win_input::PressAndReleaseKey('D');
        win_input::ReleaseKey(VK_CONTROL);
    };
    ctrlD();
    Pump();
    EXPECT_THAT(notes::Trail(), ElementsAre("doc:32772"));

    // The document's update handler disables its command: the key does nothing.
    Doc()->docCommandEnabled = false;
    ctrlD();
    Pump();
    EXPECT_EQ(notes::Trail().size(), 1u);
}

TEST_F(NotesTest, UpdateHandlersSetTheMenuItemsAsThePopupOpens)
{
    HMENU edit = EditPopup(Frame());
    Doc()->docCommandEnabled = false;
    View()->radioChoice = 1;
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);

    EXPECT_EQ(StateOf(edit, ID_CMD_VIEW) & (MF_CHECKED | MF_GRAYED), MF_CHECKED);
    EXPECT_EQ(StateOf(edit, ID_CMD_DOC) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(StateOf(edit, ID_CMD_FRAME) & (MF_CHECKED | MF_GRAYED), 0u);
    EXPECT_EQ(StateOf(edit, ID_CMD_APP) & MF_CHECKED, MF_CHECKED);
    // Nobody handles this command: disabled.
    EXPECT_EQ(StateOf(edit, ID_CMD_NOBODY) & MF_GRAYED, MF_GRAYED);
    MENUITEMINFO radio;
    radio.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfo(edit, ID_CMD_RADIO, FALSE, &radio));
    EXPECT_EQ(radio.fType & MFT_RADIOCHECK, MFT_RADIOCHECK);
    EXPECT_EQ(radio.fState & MFS_CHECKED, MFS_CHECKED);
    char label[64] = {};
    GetMenuString(edit, ID_CMD_LABEL, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "&Label 1");

    // The next opening reflects the new state.
    Doc()->docCommandEnabled = true;
    View()->radioChoice = 0;
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(StateOf(edit, ID_CMD_DOC) & MF_GRAYED, 0u);
    EXPECT_EQ(StateOf(edit, ID_CMD_RADIO) & MF_CHECKED, 0u);
}

TEST_F(NotesTest, AClickOnTheMenuBarShowsTheStateAndRoutesTheChoice)
{
    RECT frame{};
    Frame()->GetWindowRect(&frame);
    int barY = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
               GetSystemMetrics(SM_CYMENU) / 2;
    // "&File" then "&Edit" on the bar: walk right until the Edit popup opens.
    std::vector<win_script::TrackedMenu> tracked;
    for (int x = frame.left + 8; x < frame.left + 160 && tracked.empty(); x += 8) {
        win_script::Reset();
        win_script::ChooseMenuCommand(ID_CMD_FRAME);
        win_input::Click(POINT{x, barY});
        Pump();
        auto seen = win_script::TrackedMenus();
        if (!seen.empty() && !seen[0].items.empty() && seen[0].items[0].id == ID_CMD_VIEW)
            tracked = seen;
        else
            notes::Trail().clear();
    }
    ASSERT_EQ(tracked.size(), 1u);
    const auto& items = tracked[0].items;
    EXPECT_EQ(items[0].state & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(items[4].id, static_cast<UINT>(ID_CMD_NOBODY));
    EXPECT_EQ(items[4].state & MF_GRAYED, MF_GRAYED);
    EXPECT_THAT(notes::Trail(), ElementsAre("frame:32773"));
}

TEST_F(NotesTest, HintsReachEveryViewButTheSender)
{
    // A second view of the same document in the same frame.
    CCreateContext context;
    context.m_pNewViewClass = notes::CNotesView::Class();
    context.m_pCurrentDoc = Doc();
    auto* second = dynamic_cast<notes::CNotesView*>(Frame()->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Doc()->Views().size(), 2u);
    View()->hints.clear();

    // A click in the first view adds a line; only the second one hears of it.
    RECT place{};
    View()->GetWindowRect(&place);
    win_input::Click(POINT{place.left + 20, place.top + 30});
    Pump();
    ASSERT_EQ(Doc()->lines.size(), 2u);
    EXPECT_TRUE(View()->hints.empty());
    ASSERT_EQ(second->hints.size(), 1u);
    EXPECT_EQ(second->hints[0].first, 1);
    EXPECT_EQ(second->hints[0].second, Doc()->lines[1]);
    EXPECT_TRUE(Doc()->IsModified());

    // Without a sender every view hears it.
    Doc()->UpdateAllViews(nullptr, 5);
    EXPECT_EQ(View()->hints.size(), 1u);
    EXPECT_EQ(second->hints.size(), 2u);

    // A view that goes leaves the document.
    second->DestroyWindow();
    EXPECT_EQ(Doc()->Views().size(), 1u);
}

} // namespace
} // namespace afx_tests
