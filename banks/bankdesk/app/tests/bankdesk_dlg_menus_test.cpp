// The main dialog's menus: the menu bar and the system menu drawn over the
// skin, each menu pictured open, the Launch menu's Media Player item grayed
// while the Windows folder has no MPLAYER.EXE, the two Restore buttons'
// clear menus tracked at the button's lower-left corner with their commands
// reaching the slots, and Always On Top.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/testing/menu_owner_window.h"
#include "platform/os/system_paths.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu.h"
#include "platform/win/windows/window_geometry.h"

#include <filesystem>
#include <fstream>

namespace bankdesk_dialog_tests {
namespace {

// What a person sees with a menu open: the dialog and the popup over it.
RECT AroundDialogAnd(HWND dialog, HWND popup)
{
    RECT area{}, menu{};
    ::GetWindowRect(dialog, &area);
    ::GetWindowRect(popup, &menu);
    // UnionRect gives the smallest rectangle holding both, in screen coordinates: a dialog at
    // {100,100,500,400} and a popup at {120,130,300,600} give {100,100,500,600}, so a picture of a
    // menu hanging below the dialog is not cut off.
    UnionRect(&area, &area, &menu);
    return area;
}

TEST_F(BankdeskDialogTest, TheMenuBarAndTheSystemMenuAreDrawnOverTheSkin)
{
    std::vector<bool> titles, popups;
    std::vector<UINT> systemTail;
    bool aboutRecord = false;
    Run({[&](HWND) {
        HMENU bar = Dialog().GetMenu();
        ASSERT_EQ(bar, Dialog().MenuBar()->GetSafeHmenu());
        // For each title of the bar, its own record must be a menu-bar item, and the first item of
        // its popup must have a record that is not one.
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            COwnerDrawMenuItem* title = MenuItemRecord(bar, static_cast<UINT>(i));
            titles.push_back(title && title->IsMenuBarItem());
            COwnerDrawMenuItem* first = MenuItemRecord(GetSubMenu(bar, i), 0);
            popups.push_back(first && !first->IsMenuBarItem());
        }
        HMENU system = GetSystemMenu(Dialog().GetSafeHwnd(), FALSE);
        const int count = GetMenuItemCount(system);
        // Reads the last four entries of the window's system menu, which are expected to be
        // separator (id 0), Always On Top, separator, About.
        for (int i = count - 4; i < count; ++i)
            systemTail.push_back(GetMenuItemID(system, i));
        // The About entry, the last one, must carry an owner-draw record so it is drawn over the
        // skin like the rest.
        aboutRecord = MenuItemRecord(system, static_cast<UINT>(count - 1)) != nullptr;
    }});
    EXPECT_EQ(titles, std::vector<bool>(5, true));
    EXPECT_EQ(popups, std::vector<bool>(5, true));
    EXPECT_EQ(systemTail, (std::vector<UINT>{0, ID_ALWAYS_ON_TOP, 0, ID_SYSTEM_ABOUT}));
    EXPECT_TRUE(aboutRecord);
}

// Each menu of the bar opened by a click on its title, pictured, closed.
TEST_F(BankdeskDialogTest, EachMenuOfTheBarOpensOnTheSkin)
{
    const char* names[] = {"file", "edit", "launch", "view", "help"};
    std::vector<Step> steps;
    int opened = 0;
    for (UINT position = 0; position < 5; ++position) {
        // Each step queues a menu-idle action before clicking the title, so the action runs once
        // the popup is open and waiting; dismissing it there lets the dialog's loop move on to the
        // next step.
        steps.push_back([&, position](HWND) {
            Dialog().atMenuIdle.push_back([&, position](HWND popup) {
                ++opened;
                const RECT area = AroundDialogAnd(Dialog().GetSafeHwnd(), popup);
                Look((std::string("bankdesk_main_dialog_menu_") + names[position]).c_str(), &area);
                win_script::DismissMenu();
            });
            ClickMenuTitle(position);
        });
    }
    Run(steps);
    EXPECT_EQ(opened, 5);
    // Every menu the run tracked is recorded: five, each opened from the bar, each with an
    // owner-drawn first item.
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 5u);
    for (const win_script::TrackedMenu& menu : menus) {
        EXPECT_TRUE(menu.menuBar);
        ASSERT_FALSE(menu.items.empty());
        EXPECT_NE(menu.items[0].type & MFT_OWNERDRAW, 0u);
    }
}

// The Launch menu's Media Player is asked for once a run: grayed without
// MPLAYER.EXE in the Windows folder, enabled with it.
TEST_F(BankdeskDialogTest, MediaPlayerIsGrayedWithoutMplayerInTheWindowsFolder)
{
    auto mediaPlayerState = [&]() -> UINT {
        // Reset clears what earlier runs recorded, so each call sees only its own two openings of
        // Launch, the bar's third title (position 2).
        win_script::Reset();
        Run({[&](HWND) {
                 win_script::DismissMenu();
                 ClickMenuTitle(2);
             },
             [&](HWND) {
                 win_script::DismissMenu();
                 ClickMenuTitle(2);
             }});
        const auto menus = win_script::TrackedMenus();
        EXPECT_EQ(menus.size(), 2u);
        // 0xFFFF marks that no Media Player item has been seen yet; each later sighting must show
        // the same gray state as the first, since the item is asked for once a run.
        UINT state = 0xFFFF;
        for (const win_script::TrackedMenu& menu : menus) {
            for (const win_script::MenuItemSeen& item : menu.items) {
                if (item.id != ID_LAUNCH_MEDIA_PLAYER) continue;
                if (state != 0xFFFF) {
                    EXPECT_EQ(item.state & MF_GRAYED, state);
                }
                state = item.state & MF_GRAYED;
            }
        }
        return state;
    };
    EXPECT_EQ(mediaPlayerState(), static_cast<UINT>(MF_GRAYED));
    char windows[260] = {};
    ASSERT_GT(GetWindowsDirectory(windows, sizeof windows), 0u);
    // Once a file named MPLAYER.EXE exists in the Windows folder, the next run is expected to
    // leave the item enabled (state 0).
    std::ofstream(std::filesystem::path(windows) / "MPLAYER.EXE") << "player";
    EXPECT_EQ(mediaPlayerState(), 0u);
}

// Restore opens its clear menu below itself; the chosen item clears.
TEST_F(BankdeskDialogTest, TheRestoreButtonsOpenTheirClearMenus)
{
    // One preset in the bank and one wave, so each slot starts with exactly one record to clear.
    const std::string bank = WriteTestBank("Strings.sf2", {{"Strings", 0, 48}});
    const std::string wave = WriteTestWave("Snare.wav");
    RECT bankButton{}, presetButton{};
    std::size_t banksBefore = 0, banksAfter = 0, presetsBefore = 0, presetsAfter = 0;
    bool modified = false;
    Run({[&](HWND) {
             Dialog().VariationSlot().DropFile(bank);
             Dialog().UserPresetSlot().DropFile(wave);
             banksBefore = Dialog().VariationSlot().GetRecords().size();
             presetsBefore = Dialog().UserPresetSlot().GetRecords().size();
             bankButton = ScreenPlace(IDC_VARIATION_RESTORE);
             // The first clear menu is answered before the click opens it; the second uses a
             // menu-idle action so the open menu can be pictured before its command is chosen.
             win_script::ChooseMenuCommand(ID_CLEAR_ALL_BANKS);
             Click(IDC_VARIATION_RESTORE);
         },
         [&](HWND) {
             banksAfter = Dialog().VariationSlot().GetRecords().size();
             presetButton = ScreenPlace(IDC_USER_PRESET_RESTORE);
             Dialog().atMenuIdle.push_back([&](HWND popup) {
                 const RECT area = AroundDialogAnd(Dialog().GetSafeHwnd(), popup);
                 Look("bankdesk_main_dialog_clear_instrument", &area);
                 win_script::ChooseMenuCommand(ID_CLEAR_ALL_PRESETS);
             });
             Click(IDC_USER_PRESET_RESTORE);
         },
         [&](HWND) {
             presetsAfter = Dialog().UserPresetSlot().GetRecords().size();
             // Clearing either list must mark the configuration modified.
             modified = Dialog().IsModified() != FALSE;
         }});
    EXPECT_EQ(banksBefore, 1u);
    EXPECT_EQ(banksAfter, 0u);
    EXPECT_EQ(presetsBefore, 1u);
    EXPECT_EQ(presetsAfter, 0u);
    EXPECT_TRUE(modified);
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 2u);
    // Each clear menu is tracked at its button's lower-left corner: the x of its left side and the
    // y of its bottom, both in screen coordinates.
    EXPECT_EQ(menus[0].at.x, bankButton.left);
    EXPECT_EQ(menus[0].at.y, bankButton.bottom);
    EXPECT_EQ(menus[0].chosen, static_cast<UINT>(ID_CLEAR_ALL_BANKS));
    EXPECT_EQ(menus[1].at.x, presetButton.left);
    EXPECT_EQ(menus[1].at.y, presetButton.bottom);
    // The instrument's clear menu has two items, the first clearing only the current preset.
    ASSERT_EQ(menus[1].items.size(), 2u);
    EXPECT_EQ(menus[1].items[0].id, static_cast<UINT>(ID_CLEAR_CURRENT_PRESET));
    EXPECT_NE(menus[1].items[0].type & MFT_OWNERDRAW, 0u);
}

TEST_F(BankdeskDialogTest, AlwaysOnTopTogglesTheFlagTheCheckAndTheStacking)
{
    std::vector<int> flags;
    std::vector<bool> checks, topmost;
    // Records the three places the setting shows: the dialog's flag, the check on the system
    // menu's item, and the window's topmost ex-style.
    auto look = [&] {
        flags.push_back(Dialog().IsAlwaysOnTop());
        HMENU system = GetSystemMenu(Dialog().GetSafeHwnd(), FALSE);
        checks.push_back((GetMenuState(system, ID_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED) != 0);
        topmost.push_back((Dialog().GetExStyle() & WS_EX_TOPMOST) != 0);
    };
    Run({[&](HWND) {
             look();
             // The item sits on the system menu, so it arrives as WM_SYSCOMMAND, not WM_COMMAND.
             Dialog().SendMessage(WM_SYSCOMMAND, ID_ALWAYS_ON_TOP, 0);
             look();
         },
         [&](HWND) {
             Dialog().SendMessage(WM_SYSCOMMAND, ID_ALWAYS_ON_TOP, 0);
             look();
         }});
    // Off at start, on after the first toggle, off again after the second, in all three views
    // alike.
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(topmost, (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace bankdesk_dialog_tests
