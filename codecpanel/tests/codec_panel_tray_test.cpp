// The tray, the system menu's About, the about box and the auto-exit timer,
// worked through the platform's tray, menus and input.
#include "codecpanel/codec_about_dlg.h"
#include "codecpanel/codecpanel_ids.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/testing/patience.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/windows/window_geometry.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace codecpanel_tests {
namespace {

bool WaitForFile(const std::filesystem::path& path)
{
    // Polls until the file appears; false means it never did within the allowed wait.
    return testing_support::Eventually([&] { return std::filesystem::exists(path); });
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    // Reads the whole file as it stands, trailing newline included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Shown(HWND dialog)
{
    return IsWindowVisible(dialog) != FALSE;
}

std::vector<win_shell::TrayIcon> PanelIcons()
{
    return win_shell::TrayIcons();
}

void ExpectPanelIcon(HWND dialog)
{
    std::vector<win_shell::TrayIcon> icons = PanelIcons();
    // Exactly one tray icon must exist; a failure here returns from this helper before the
    // remaining fields are checked.
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hwnd, dialog);
    EXPECT_EQ(icons[0].id, kPanelTrayIconId);
    EXPECT_EQ(icons[0].callbackMessage, kPanelTrayMessage);
    EXPECT_EQ(icons[0].icon, Panel(dialog).Icon());
    EXPECT_EQ(icons[0].tip, "Orvane Mixer");
}

TEST_F(CodecPanelTest, ATrayStartHidesAtTheFirstPaintAndADoubleClickBringsItBack)
{
    CCodecPanelDlg dlg;
    // A nonzero trayStart makes the first paint hide the panel into the tray.
    dlg.trayStart = 1;
    INT_PTR result = RunPanel(dlg, {
                                       [](HWND d) {
                                           EXPECT_FALSE(Shown(d));
                                           ExpectPanelIcon(d);
                                           // trayStart is cleared once it has acted, which is what
                                           // keeps a later paint from hiding the panel again.
                                           EXPECT_EQ(Panel(d).trayStart, 0);
                                           // The double-click is delivered as the tray icon's
                                           // callback message, as the shell would send it.
                                           EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId,
                                                                                WM_LBUTTONDBLCLK));
                                       },
                                       [](HWND d) {
                                           EXPECT_TRUE(Shown(d));
                                           // The icon is removed once the panel is back on screen.
                                           EXPECT_TRUE(PanelIcons().empty());
                                           // Painting again does not send it back.
                                           InvalidateRect(d, nullptr, TRUE);
                                           UpdateWindow(d);
                                           EXPECT_TRUE(Shown(d));
                                           PostMessage(d, WM_CLOSE, 0, 0);
                                       },
                                   });
    // WM_CLOSE ends the dialog as a cancel.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CodecPanelTest, MinimizeGoesToTheTrayAndTheTrayMenuRestoresAndExits)
{
    CCodecPanelDlg dlg;
    // Menu choices are consumed in order, one per tracked menu: system menu minimise, tray menu
    // Restore, system menu minimise, tray menu Exit.
    win_script::ChooseMenuCommand(SC_MINIMIZE); // in the system menu
    win_script::ChooseMenuCommand(ID_TRAY_RESTORE);
    win_script::ChooseMenuCommand(SC_MINIMIZE);
    win_script::ChooseMenuCommand(ID_TRAY_EXIT);
    INT_PTR result = RunPanel(dlg, {
                                       [](HWND) { OpenSystemMenu(); },
                                       [](HWND d) {
                                           EXPECT_FALSE(Shown(d));
                                           // Going to the tray hides the window without making it
                                           // iconic.
                                           EXPECT_FALSE(IsIconic(d));
                                           ExpectPanelIcon(d);
                                           // A right-button release on the icon opens the tray
                                           // menu, which takes the next scripted choice.
                                           EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId, WM_RBUTTONUP));
                                       },
                                       [](HWND d) {
                                           EXPECT_TRUE(Shown(d));
                                           EXPECT_TRUE(PanelIcons().empty());
                                           OpenSystemMenu();
                                       },
                                       [](HWND d) {
                                           ExpectPanelIcon(d);
                                           EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId, WM_RBUTTONUP));
                                       },
                                   });
    // The tray menu's Exit ends the dialog as OK and removes the icon.
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(PanelIcons().empty());
    std::vector<win_script::TrackedMenu> menus = win_script::TrackedMenus();
    // Four menus were tracked, in the order of the choices above; menus[1] is the first tray menu.
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_TRUE(menus[0].systemMenu);
    ASSERT_EQ(menus[1].items.size(), 3u);
    EXPECT_EQ(menus[1].items[0].text, "Restore");
    EXPECT_EQ(menus[1].items[0].id, UINT(ID_TRAY_RESTORE));
    EXPECT_EQ(menus[1].items[1].text, "About");
    EXPECT_EQ(menus[1].items[1].id, UINT(ID_TRAY_ABOUT));
    EXPECT_EQ(menus[1].items[2].text, "Exit");
    EXPECT_EQ(menus[1].items[2].id, UINT(ID_TRAY_EXIT));
}

TEST_F(CodecPanelTest, TheSystemMenuAndTheTrayMenuOpenTheAboutBox)
{
    // An opener that writes down what it was asked to open.
    const std::filesystem::path folder = ::testing::TempDir() + "codecpanel_opener_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::filesystem::path opener = folder / "opener", opened = folder / "opened";
    // A file left by an earlier run would satisfy the wait below, so it is removed first.
    std::filesystem::remove(opened);
    {
        std::ofstream script(opener);
        // The script writes a .part file and then renames it, so the wait sees the output only
        // once it is complete.
        script << "#!/bin/sh\necho \"$1\" > '" << opened.string() << ".part' && mv '" << opened.string()
               << ".part' '" << opened.string() << "'\n";
    }
    // The script must be executable to run as the opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    win_shell::SetOpenerForTesting(opener.string());
    CCodecPanelDlg dlg;
    // Two choices: About from the system menu, then About from the tray menu.
    win_script::ChooseMenuCommand(IDM_ABOUTBOX);
    win_script::ChooseMenuCommand(ID_TRAY_ABOUT);
    HWND panel = nullptr;
    // Steps 1, 4, 5 and 7 run in the panel's loop; steps 2, 3 and 6 run in the about boxes' nested
    // loops.
    INT_PTR result = RunPanel(
        dlg, {
                 [&](HWND d) {
                     panel = d;
                     Look(d, "codecpanel_dialog.png");
                     OpenSystemMenu();
                 },
                 // Inside the about box.
                 [&](HWND about) {
                     char title[64] = {};
                     GetWindowText(about, title, sizeof title);
                     EXPECT_STREQ(title, "About Codecpanel");
                     EXPECT_EQ(GetWindow(about, GW_OWNER), panel);
                     Look(about, "codecpanel_about.png");
                     // The contact control starts the opener with the contact address.
                     ClickItem(about, IDC_CONTACT);
                 },
                 [&](HWND about) {
                     // The opener got the address as its one argument.
                     EXPECT_TRUE(WaitForFile(opened));
                     EXPECT_EQ(ReadText(opened), std::string(kCodecPanelContact) + "\n");
                     // Closing the about box returns to the panel's loop, which takes the next
                     // step.
                     ClickItem(about, IDOK);
                 },
                 [](HWND d) {
                     // Minimises through a posted system command rather than the menu, leaving the
                     // scripted tray About for the tray menu.
                     PostMessage(d, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                 },
                 [](HWND d) { EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId, WM_RBUTTONUP)); },
                 [](HWND) { win_input::PressAndReleaseKey(VK_RETURN); }, // the about box's OK
                 [](HWND d) {
                     EXPECT_FALSE(Shown(d)); // the about box from the tray leaves the panel in the tray
                     EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId, WM_LBUTTONDBLCLK));
                 },
                 [](HWND d) {
                     EXPECT_TRUE(Shown(d));
                     win_input::PressAndReleaseKey(VK_ESCAPE);
                 },
             });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CodecPanelTest, TheAutoExitTimerLeavesTheTrayAndEndsTheDialogWithOk)
{
    TestClock clock;
    CCodecPanelDlg dlg;
    dlg.trayStart = 1;
    // Three seconds means 3000 ms on the test clock.
    dlg.autoExitSeconds = 3;
    INT_PTR result = RunPanel(dlg, {
                                       [&](HWND d) {
                                           ExpectPanelIcon(d);
                                           // At 2999 ms the timer has not fired, so the next step
                                           // still finds the window.
                                           clock.Advance(2999);
                                       },
                                       [&](HWND d) {
                                           EXPECT_TRUE(IsWindow(d));
                                           // The last millisecond reaches exactly 3000 ms and
                                           // fires the timer.
                                           clock.Advance(1);
                                       },
                                   });
    EXPECT_EQ(result, IDOK);
    // The timer's exit also removes the icon.
    EXPECT_TRUE(PanelIcons().empty());
}

TEST_F(CodecPanelTest, TheGreyedMaximiseBoxLeavesThePanelAndTheMinimiseBoxTakesItToTheTray)
{
    CCodecPanelDlg dlg;
    RECT place{};
    INT_PTR result =
        RunPanel(dlg, {
                          [&](HWND d) {
                              GetWindowRect(d, &place);
                              // Maps caption hit-test codes to screen points inside those buttons.
                              const auto parts = win_testing::CaptionParts(d);
                              ASSERT_TRUE(parts.count(HTMAXBUTTON) && parts.count(HTMINBUTTON));
                              win_input::Click(parts.at(HTMAXBUTTON));
                              // Handles the click before checking, so a zoom would already be
                              // visible.
                              Settle(d);
                              EXPECT_FALSE(IsZoomed(d));
                              RECT now{};
                              GetWindowRect(d, &now);
                              // The greyed maximise box leaves both the state and the rectangle as
                              // they were.
                              EXPECT_TRUE(EqualRect(&now, &place));
                              win_input::Click(parts.at(HTMINBUTTON));
                          },
                          [](HWND d) {
                              EXPECT_FALSE(Shown(d));
                              EXPECT_EQ(PanelIcons().size(), 1u);
                              EXPECT_TRUE(win_shell::ActOnTrayIcon(d, kPanelTrayIconId, WM_LBUTTONDBLCLK));
                          },
                          [&](HWND d) {
                              EXPECT_TRUE(Shown(d));
                              RECT now{};
                              GetWindowRect(d, &now);
                              // Coming back from the tray restores the same rectangle as before
                              // minimising.
                              EXPECT_TRUE(EqualRect(&now, &place));
                              PostMessage(d, WM_CLOSE, 0, 0);
                          },
                      });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CodecPanelTest, TheDragIconIsTheProgramIcon)
{
    CCodecPanelDlg dlg;
    RunPanel(dlg, {
                      [](HWND d) {
                          // WM_QUERYDRAGICON must return the handle of the panel's icon; the
                          // dialog result is not checked here.
                          EXPECT_EQ(SendMessage(d, WM_QUERYDRAGICON, 0, 0),
                                    reinterpret_cast<LRESULT>(Panel(d).Icon()));
                          PostMessage(d, WM_CLOSE, 0, 0);
                      },
                  });
}

} // namespace
} // namespace codecpanel_tests
