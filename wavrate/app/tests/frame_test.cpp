// The program's frame: caption, menu, toolbar, status bar, the about box, the
// window values it records, and the pictures of its windows.
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/os/thread.h"
#include "platform/testing/file_faults.h"
#include "platform/testing/patience.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"

namespace wavrate_window_test {
namespace {

namespace fs = std::filesystem;

// Reads each item of a menu by position as its text followed by its command id, or "-" where the
// id is 0, as it is for separators; text longer than the 128-character buffer is cut short.
std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[128] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT id = GetMenuItemID(menu, i);
        texts.push_back(id == 0 ? "-" : std::string(text) + " " + std::to_string(id));
    }
    return texts;
}

TEST_F(WavrateWindowTest, TheFrameHasItsCaptionMenuToolbarAndStatusBar)
{
    EXPECT_EQ(Frame().GetWindowText(), "Qor Systems Sample Rate Converter");
    HMENU bar = Frame().GetMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 0)), (Texts{"&Add... 32771", "&Remove\tDel 32772", "-", "E&xit 57665"}));
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 1)), (Texts{"&Select All\tCtrl+A 57642", "&Reset Selected 32780"}));
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 2)), (Texts{"&Start 32773"}));
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 3)), (Texts{"&About Wavrate... 57664"}));

    CToolBar& tools = Frame().ToolBar();
    std::vector<UINT> ids;
    for (int i = 0; i < tools.GetCount(); ++i)
        ids.push_back(tools.GetItemID(i));
    // The toolbar buttons carry the menu command ids for Add, Remove, Select All, Start and About,
    // with 0 for the separators between them.
    EXPECT_EQ(ids, (std::vector<UINT>{32771, 32772, 0, 57642, 0, 32773, 0, 57664}));
    CStatusBar& status = Frame().StatusBar();
    // The status bar has four panes; pane 1 is the Caps Lock indicator and pane 3 the Scroll Lock
    // indicator.
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(status.GetItemID(3), ID_INDICATOR_SCRL);
}

TEST_F(WavrateWindowTest, TheToolbarTipsPromptsAndDocksOnAnySide)
{
    CToolBar& tools = Frame().ToolBar();
    EXPECT_EQ(tools.DockedSide(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(tools.GetDockingSides(), CBRS_ALIGN_ANY);
    // Turns a point in the toolbar's client area into screen coordinates, which is what the
    // injected mouse moves expect.
    auto onBar = [&](int x, int y) {
        POINT at{x, y};
        ClientToScreen(tools.GetSafeHwnd(), &at);
        return at;
    };
    // Resting on Add: its prompt in the status bar, then its tip.
    RECT add{};
    // Button 0 is Add; the mouse rests 4 pixels inside its corner.
    tools.SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&add));
    win_input::MoveMouse(onBar(add.left + 4, add.top + 4));
    Pump();
    EXPECT_EQ(Frame().StatusBar().GetPaneText(0), "Add files to the list.");
    // Advancing the test clock by 1000 lets the tip's delay pass without waiting in real time.
    Clock().Advance(1000);
    Pump();
    HWND tips = reinterpret_cast<HWND>(tools.SendMessage(TB_GETTOOLTIPS));
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(IsWindowVisible(tips));
    char text[80] = {};
    GetWindowText(tips, text, sizeof text);
    EXPECT_STREQ(text, "Add");

    // Dragged by its grip to the frame's left side, it stands there and the
    // batch window takes the rest.
    RECT frame{};
    Frame().GetWindowRect(&frame);
    // Client point (3, 10) lies on the grip at the toolbar's left end.
    win_input::MoveMouse(onBar(3, 10));
    win_input::PressButton(win_input::Button::Left);
    Pump();
    // The drop point is 6 pixels inside the frame's left edge, halfway down it.
    win_input::MoveMouse(POINT{frame.left + 6, (frame.top + frame.bottom) / 2});
    Pump();
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(tools.DockedSide(), AFX_IDW_DOCKBAR_LEFT);
    RECT bar{}, view{};
    tools.GetWindowRect(&bar);
    View().GetWindowRect(&view);
    // The bar ends at or before the view's left edge, so the two do not overlap.
    EXPECT_LE(bar.right, view.left);
    EXPECT_GT(view.bottom - view.top, bar.bottom - bar.top - 40) << "the view spans the frame's height";
}

TEST_F(WavrateWindowTest, CommandsAreOnOnlyWhenTheyCanAct)
{
    // Reads the enabled state of the toolbar button for a command.
    const auto enabled = [&](UINT id) {
        return Frame().ToolBar().SendMessage(TB_ISBUTTONENABLED, id, 0) != 0;
    };
    // An empty list: nothing to start.
    EXPECT_TRUE(enabled(ID_FILE_ADD));
    // Remove stays enabled even with an empty list, while Start stays off until a file is listed.
    EXPECT_TRUE(enabled(ID_FILE_REMOVE));
    EXPECT_FALSE(enabled(ID_CONVERT_START));
    EXPECT_TRUE(enabled(ID_APP_ABOUT));
    Start({Wav("long.wav", 44100.0f, 2, 44100 * 4).string()});
    EXPECT_TRUE(enabled(ID_CONVERT_START));

    // While a batch runs, the list and the modes stay as they are.
    testing_support::FileFaults faults;
    const CConversionJob* job = &View().Job();
    // Before writing the job's temporary output, the hook waits with Eventually until the job
    // reports a stop request, so the batch is still running through every check below.
    faults.Before(testing_support::FileCall::Write, job_test::CasePath("long_48.wav.tmp-"),
                  [job] { testing_support::Eventually([&] { return job->StopRequested(); }); });
    Click(IDC_START);
    // The timer message is sent directly, so the batch starts without waiting for the real timer.
    View().SendMessage(WM_TIMER, CWavrateView::kBatchTimer, 0);
    Pump();
    EXPECT_TRUE(View().Job().IsRunning());
    for (UINT id : {ID_FILE_ADD, ID_FILE_REMOVE, ID_CONVERT_START})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {IDC_START, IDC_MODE_OVERWRITE, IDC_MODE_BACKUP, IDC_PATTERN, IDC_BROWSE})
        EXPECT_FALSE(Enabled(id)) << id;
    // Remove is ignored while the batch runs, so the single row stays.
    Command(ID_FILE_REMOVE);
    EXPECT_EQ(Rows().size(), 1u);
    Look(Frame().GetSafeHwnd(), "wavrate_converting");
    Look(View().ProcessingDialog().GetSafeHwnd(), "wavrate_processing");
    // Closing the window while the job runs waits for the job to stop.
    Close();
    // The hook ran, so the job did reach its write; afterwards the folder holds only long.wav,
    // with no output or temporary file left.
    EXPECT_TRUE(faults.Triggered());
    EXPECT_EQ(job_test::Entries(job_test::CasePath("x").parent_path()), std::vector<std::string>{"long.wav"});
}

TEST_F(WavrateWindowTest, AboutShowsTheVersionAndTheBrowseButtonFillsTheFolder)
{
    // The callback acts on the About dialog while it is shown, and ends it with IDOK so that the
    // modal command returns.
    win_script::ActInDialog([](HWND dialog) {
        char text[128] = {};
        GetDlgItemText(dialog, IDC_ABOUT_VERSION, text, sizeof text);
        EXPECT_STREQ(text, "Sample Rate Converter Version 1.0");
        GetWindowText(dialog, text, sizeof text);
        EXPECT_STREQ(text, "About Wavrate");
        Look(dialog, "wavrate_about");
        EndDialog(dialog, IDOK);
    });
    Command(ID_APP_ABOUT);
    // Every scripted dialog step was used.
    EXPECT_EQ(win_script::DialogStepsLeft(), 0u);

    // Browse acts in output-folder mode, where the chosen folder fills the pattern box and the
    // example line.
    Click(IDC_MODE_OUTPUT_FOLDER);
    const std::string chosen = job_test::CasePath("converted/x").parent_path().string();
    fs::create_directories(chosen);
    win_script::AnswerFolderBrowser(chosen);
    Click(IDC_BROWSE);
    EXPECT_EQ(ControlText(IDC_PATTERN), chosen);
    EXPECT_EQ(ControlText(IDC_EXAMPLE), "Example: test.wav will be converted to " + chosen + "/test.wav");
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, win_script::FileDialogKind::Folder);
    EXPECT_EQ(asked[0].title, "Choose output folder");
}

TEST_F(WavrateWindowTest, TheFrameRecordsItsClientAreaAndTheListFollowsItsWidth)
{
    Frame().MoveWindow(50, 60, 1000, 700);
    Pump();
    RECT client{};
    Frame().GetClientRect(&client);
    // The app records the client area's size and its top-left corner in screen coordinates, not
    // the outer window rectangle.
    EXPECT_EQ(App().windowWidth, client.right);
    EXPECT_EQ(App().windowHeight, client.bottom);
    POINT corner{0, 0};
    ClientToScreen(Frame().GetSafeHwnd(), &corner);
    EXPECT_EQ(App().windowLeft, corner.x);
    EXPECT_EQ(App().windowTop, corner.y);

    RECT view{}, list{};
    View().GetClientRect(&view);
    View().FileList().GetWindowRect(&list);
    // The list is the view's width less 20, but never under 625, and always 275 high.
    EXPECT_EQ(list.right - list.left, std::max<int>(view.right - 20, 625));
    EXPECT_EQ(list.bottom - list.top, 275);
    CListCtrl& l = View().FileList();
    EXPECT_EQ(l.GetColumnWidth(1), 175);
    EXPECT_EQ(l.GetColumnWidth(2), 100);
    EXPECT_EQ(l.GetColumnWidth(3), 150);
    // Columns 1 to 3 have fixed widths, 175 + 100 + 150 = 445, and column 0 takes the rest of the
    // list's width.
    EXPECT_EQ(l.GetColumnWidth(0), list.right - list.left - 445);
}

TEST_F(WavrateWindowTest, PicturesOfTheWindowWithFilesListed)
{
    const fs::path folder = job_test::CasePath("x").parent_path();
    Start({Wav("Bass Loop 01.wav").string(), Wav("Drum Kit Snare.wav", 48000.0f, 1).string(),
           Wav("Pad Strings C3.wav", 44100.0f, 2).string(), Wav("Vocal Take 4.wav", 48000.0f, 2).string()});
    // Item 1 is marked done and item 2 is selected, so the pictures show both states.
    View().FileList().SetItemText(1, CWavrateView::kColumnStatus, "Done!");
    SelectOnly({2});
    Pump();
    Look(Frame().GetSafeHwnd(), "wavrate_main");
    Click(IDC_MODE_OUTPUT_FOLDER);
    Look(Frame().GetSafeHwnd(), "wavrate_output_folder");
    EXPECT_EQ(Rows().size(), 4u);
}

} // namespace
} // namespace wavrate_window_test
