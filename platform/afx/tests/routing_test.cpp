// Command routing and CCmdUI in the "Notes" program.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <functional>
#include <string>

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

TEST_F(NotesTest, ToolbarButtonsFollowTheUpdateHandlersWhenIdleAndSendTheirCommands)
{
    CToolBar& bar = static_cast<notes::CNotesFrame*>(Frame())->toolBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_NE(bar.SendMessage(TB_ISBUTTONCHECKED, ID_CMD_VIEW), 0);
    EXPECT_NE(bar.SendMessage(TB_ISBUTTONENABLED, ID_CMD_DOC), 0);
    EXPECT_EQ(bar.SendMessage(TB_ISBUTTONENABLED, ID_CMD_NOBODY), 0);
    // A toolbar resource that is not there leaves the buttons as they are.
    EXPECT_FALSE(bar.LoadToolBar(4242));
    EXPECT_EQ(bar.GetCount(), 4);

    Doc()->docCommandEnabled = false;
    Pump();
    EXPECT_EQ(bar.SendMessage(TB_ISBUTTONENABLED, ID_CMD_DOC), 0);

    // A click on the first button runs the view's command.
    RECT button{};
    bar.SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
    RECT place{};
    bar.GetWindowRect(&place);
    win_input::Click(
        POINT{place.left + (button.left + button.right) / 2, place.top + (button.top + button.bottom) / 2});
    Pump();
    EXPECT_THAT(notes::Trail(), ElementsAre("view:32771"));
}

TEST_F(NotesTest, TheStatusBarShowsPromptsAndTheLockKeys)
{
    CStatusBar& bar = static_cast<notes::CNotesFrame*>(Frame())->statusBar;
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    bool capsOn = (GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_EQ(bar.GetPaneText(1), capsOn ? "CAP" : "");
    win_input::PressAndReleaseKey(VK_CAPITAL);
    Pump();
    EXPECT_EQ(bar.GetPaneText(1), capsOn ? "" : "CAP");

    Frame()->SendMessage(WM_MENUSELECT, MAKELONG(ID_CMD_VIEW, 0),
                         reinterpret_cast<LPARAM>(EditPopup(Frame())));
    EXPECT_EQ(bar.GetPaneText(0), "Runs the view's command");
    Frame()->SendMessage(WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
    EXPECT_EQ(bar.GetPaneText(0), "Ready");

    // The bars sit above and below the view.
    RECT top{};
    RECT view{};
    RECT bottom{};
    static_cast<notes::CNotesFrame*>(Frame())->toolBar.GetWindowRect(&top);
    View()->GetWindowRect(&view);
    bar.GetWindowRect(&bottom);
    EXPECT_LE(top.bottom, view.top);
    EXPECT_LE(view.bottom, bottom.top);
}

TEST_F(NotesTest, AListViewShowsTheDocumentAndHearsItsHints)
{
    CCreateContext context;
    context.m_pNewViewClass = notes::CNotesListView::Class();
    context.m_pCurrentDoc = Doc();
    auto* list = dynamic_cast<notes::CNotesListView*>(Frame()->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetDocument(), Doc());
    char className[32] = {};
    GetClassName(list->GetSafeHwnd(), className, sizeof className);
    EXPECT_STREQ(className, "SysListView32");
    list->OnInitialUpdate();
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 1);
    // The control object only borrows the window: the view stays its object.
    EXPECT_EQ(CWnd::FromHandlePermanent(list->GetListCtrl().GetSafeHwnd()), list);

    Doc()->AddLine(View(), "second");
    EXPECT_EQ(list->updates, 2);
    EXPECT_EQ(list->SendMessage(LVM_GETITEMCOUNT), 2);
    // Commands reach the document through the list view as through any view.
    list->OnCmdMsg(ID_CMD_DOC, CN_COMMAND, nullptr, nullptr);
    EXPECT_THAT(notes::Trail(), ElementsAre("doc:32772"));
}

TEST_F(NotesTest, HelpRequestsReachTheFocusWindowsHelpThroughTheApplication)
{
    // A help request in the view climbs to the frame, which runs ID_HELP;
    // the view, holding the focus, opens its own topic.
    View()->SetFocus();
    View()->SendMessage(WM_HELP, 0, 0);
    auto requests = win_shell::HelpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].data, 77u);
    EXPECT_EQ(requests[0].file, app->HelpFilePath());
    // The F1 key itself asks the same way.
    win_input::PressAndReleaseKey(VK_F1);
    Pump();
    requests = win_shell::HelpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(requests[1].data, 77u);

    Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    EXPECT_EQ(win_shell::HelpRequests().back().command, HELP_FINDER);
}

// Without its help file every help the program asks for is told in the
// program's own box, over the window the person is in: there is no help
// file, and where to read instead. Closing the help says nothing, nor does
// help with the file there.
TEST_F(NotesTest, WithoutItsHelpFileEachHelpRequestSaysSoInTheProgramsBox)
{
    View()->SetFocus();
    const struct {
        const char* what;
        std::function<void()> ask;
        bool told;
    } cases[] = {
        {"Help Topics", [&] { Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER, 0); }, true},
        {"Help", [&] { Frame()->SendMessage(WM_COMMAND, ID_HELP, 0); }, true},
        {"F1 in the view", [&] { View()->SendMessage(WM_HELP, 0, 0); }, true},
        {"the help closed", [&] { app->WinHelp(0, HELP_QUIT); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win_script::Reset();
        c.ask();
        const auto boxes = win_script::MessageBoxesAsked();
        if (!c.told) {
            EXPECT_THAT(boxes, ::testing::IsEmpty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Notes");
        EXPECT_EQ(boxes[0].owner, Frame()->GetSafeHwnd());
        EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
        EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("without a help file"));
        EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("README"));
    }

    const std::string helpFile = (testing_support::CurrentPlaces().root() / "Notes.hlp").string();
    testing_support::WriteFileText(helpFile, "help");
    app->SetHelpFilePath(helpFile);
    win_script::Reset();
    Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    EXPECT_THAT(win_script::MessageBoxesAsked(), ::testing::IsEmpty());
    EXPECT_EQ(win_shell::HelpRequests().back().file, helpFile);
}

} // namespace
} // namespace afx_tests
