/*
 * Tests the menu layer, where each TrackPopupMenu call is driven by a win_script step queued
 * before it: a chosen command, a typed character, a help request or a dismissal. Each tracked menu
 * is then recorded with its outcome, flags, position, items and picture, read back through
 * TrackedMenus. ContextMenu and OwnerHandler give most tests the same popup and the same owner
 * replies to WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR. Other tests cover the system menu, menu
 * bars, menu data edits and items made owner-drawn after creation.
 */
#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>

using namespace win_tests;
using win_script::MenuOutcome;

namespace {

using Menus = WinTest;

// Item data for the owner-drawn item; the tracked record hands it back as items[2].data.
constexpr ULONG_PTR kDrawnData = 0x55;

// A context menu: "&Open" (100), a separator, an owner-drawn item (101), and
// "&Effects" holding "Reverb" (200, checked) and "Chorus" (201, grayed).
struct ContextMenu {
    // Only popup is destroyed below; effects is attached to popup as a submenu, and
    // MenuDataEditsAndQueries shows a submenu going away with its item.
    HMENU popup = CreatePopupMenu();
    HMENU effects = CreatePopupMenu();
    ContextMenu()
    {
        AppendMenu(effects, MF_STRING | MF_CHECKED, 200, "Reverb");
        AppendMenu(effects, MF_STRING | MF_GRAYED, 201, "Chorus");
        AppendMenu(popup, MF_STRING, 100, "&Open");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        // For MF_OWNERDRAW the last argument carries item data rather than text, so kDrawnData is
        // passed through the string pointer.
        AppendMenu(popup, MF_OWNERDRAW, 101, reinterpret_cast<const char*>(kDrawnData));
        // "&Effects" lands at position 3 (Open 0, separator 1, owner-drawn 2), which is the
        // position reported when the submenu is announced.
        AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(effects), "&Effects");
    }
    ~ContextMenu() { DestroyMenu(popup); }
};

// The owner answers WM_MEASUREITEM (40 x 12), draws owner-drawn items in
// blue, and answers WM_MENUCHAR 'x' by executing position 2.
std::optional<LRESULT> OwnerHandler(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->itemWidth = 40;
        mis->itemHeight = 12;
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dis->hDC, &dis->rcItem, blue);
        DeleteObject(blue);
        return TRUE;
    }
    if (msg == WM_MENUCHAR) {
        // The low word is a position: 2 is the owner-drawn item, so typing 'x' makes
        // TrackPopupMenu return 101.
        if (LOWORD(static_cast<DWORD>(wParam)) == 'x') return MAKELRESULT(2, MNC_EXECUTE);
        // MNC_CLOSE ends tracking with no choice, so the result is 0 and the outcome is Dismissed.
        if (LOWORD(static_cast<DWORD>(wParam)) == 'q') return MAKELRESULT(0, MNC_CLOSE);
        // Zero is MNC_IGNORE: the character is dropped and the menu stays open.
        return 0;
    }
    // Any other message is left unhandled by this handler.
    return std::nullopt;
}

TEST_F(Menus, AScriptedChoiceIsReturnedAfterTheInitMeasureAndDrawMessages)
{
    WindowLog log;
    log.handler = OwnerHandler;
    HWND owner = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 50, 50});
    ContextMenu menu;
    // The choice is queued before tracking starts; tracking runs with it and returns on its own.
    win_script::ChooseMenuCommand(200);
    // Drops the creation messages so that only those sent during tracking are compared.
    log.messages.clear();
    // TPM_RETURNCMD makes the return value the chosen command id (200) rather than TRUE.
    EXPECT_EQ(TrackPopupMenu(menu.popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 30, 40, 0, owner, nullptr), 200);

    std::vector<UINT> sequence;
    for (const auto& m : log.messages)
        if (m.message != WM_NCHITTEST) sequence.push_back(m.message);
    // The outer popup is initialized, then its owner-drawn item is measured and drawn; reaching
    // "Reverb" opens the submenu, which gets a second WM_INITMENUPOPUP, and each of the two popups
    // gets its own WM_UNINITMENUPOPUP.
    EXPECT_EQ(sequence, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM,
                                           WM_MENUSELECT, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                                           WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP}));
    // The submenu is announced with its position in the popup.
    EXPECT_EQ(log.messages[5].wParam, reinterpret_cast<WPARAM>(menu.effects));
    // Low word 3 is the position of "&Effects" in the popup; high word 0 marks it as not a system
    // menu.
    EXPECT_EQ(log.messages[5].lParam, MAKELPARAM(3, 0));

    auto tracked = win_script::TrackedMenus();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].outcome, MenuOutcome::Chosen);
    EXPECT_EQ(tracked[0].flags, TPM_RETURNCMD | TPM_RIGHTBUTTON);
    EXPECT_EQ(tracked[0].at.x, 30);
    // Only the popup's four top-level items are recorded; the submenu's items are not counted.
    ASSERT_EQ(tracked[0].items.size(), 4u);
    EXPECT_EQ(tracked[0].items[2].data, kDrawnData);
    // The owner-drawn item (below "&Open" and the separator) is blue in the picture.
    const auto& picture = tracked[0].picture;
    ASSERT_GT(picture.width, 40);
    // The y offset assumes a 3-pixel top edge, a row of SM_CYMENU for "&Open" and an 8-pixel
    // separator, landing 5 pixels into the 12-pixel item; x = 10 lies inside its 40-pixel width.
    EXPECT_EQ(picture.ColorAt(10, 3 + GetSystemMetrics(SM_CYMENU) + 8 + 5), RGB(0, 0, 255));
    // Nothing is posted with TPM_RETURNCMD.
    MSG m;
    // The choice was handed back through the return value, so no WM_COMMAND is waiting in the
    // queue.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

// One row per scripted step: the script runs before tracking, and result and outcome are what
// tracking must give back.
struct ScriptCase {
    const char* name;
    std::function<void()> script;
    UINT result;
    MenuOutcome outcome;
};

// Global so that the capture-less handler below can copy the HELPINFO out of WM_HELP.
HELPINFO g_menuHelp;

TEST_F(Menus, F1OnAnItemAsksTheOwnerForHelpAboutItAndTheMenuStaysOpen)
{
    WindowLog log;
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_HELP) return std::nullopt;
        g_menuHelp = *reinterpret_cast<const HELPINFO*>(lParam);
        return TRUE;
    };
    HWND owner = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 50, 50});
    ContextMenu menu;
    SetMenuContextHelpId(menu.popup, 55); // the submenu has none: it takes its parent's
    // "Reverb" (200) is in the submenu, so the help request names effects as the item handle and
    // gets the context id 55 inherited from the parent.
    win_script::AskHelpInMenu(200);
    win_script::ChooseMenuCommand(200); // still open, in the submenu help was asked in
    EXPECT_EQ(TrackPopupMenu(menu.popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 200);
    EXPECT_EQ(g_menuHelp.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(g_menuHelp.iContextType, HELPINFO_MENUITEM);
    EXPECT_EQ(g_menuHelp.iCtrlId, 200);
    EXPECT_EQ(g_menuHelp.hItemHandle, reinterpret_cast<HANDLE>(menu.effects));
    EXPECT_EQ(g_menuHelp.dwContextId, 55u);
}

TEST_F(Menus, ScriptedStepsAndTheirOutcomes)
{
    const ScriptCase cases[] = {
        {"a mnemonic chooses its item", [] { win_script::TypeInMenu('O'); }, 100, MenuOutcome::Chosen},
        {"a mnemonic opens a submenu, a choice follows there",
         [] {
             // Lowercase 'e' still matches the mnemonic of "&Effects", just as 'O' matches
             // "&Open".
             win_script::TypeInMenu('e');
             win_script::ChooseMenuCommand(200);
         },
         200, MenuOutcome::Chosen},
        {"a character without mnemonic goes to WM_MENUCHAR", [] { win_script::TypeInMenu('x'); }, 101,
         MenuOutcome::Chosen},
        {"WM_MENUCHAR may close the menu", [] { win_script::TypeInMenu('q'); }, 0, MenuOutcome::Dismissed},
        {"a grayed item cannot be chosen", [] { win_script::ChooseMenuCommand(201); }, 0,
         MenuOutcome::ItemDisabled},
        {"a command that is not there", [] { win_script::ChooseMenuCommand(999); }, 0,
         MenuOutcome::NotInMenu},
        {"dismissed", [] { win_script::DismissMenu(); }, 0, MenuOutcome::Dismissed},
        {"no script: closed at once", [] {}, 0, MenuOutcome::Unscripted},
    };
    for (const auto& c : cases) {
        // Clears queued steps and earlier records, so that each case sees exactly one tracked
        // menu.
        win_script::Reset();
        WindowLog log;
        log.handler = OwnerHandler;
        // A fresh owner for each case; it is destroyed at the end of the loop body.
        HWND owner = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 50, 50});
        ContextMenu menu;
        c.script();
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu.popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr)),
                  c.result)
            << c.name;
        auto tracked = win_script::TrackedMenus();
        ASSERT_EQ(tracked.size(), 1u) << c.name;
        EXPECT_EQ(tracked[0].outcome, c.outcome) << c.name;
        DestroyWindow(owner);
    }
}

TEST_F(Menus, WithoutReturnCmdTheChoiceIsPostedAsACommand)
{
    WindowLog log;
    HWND owner = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 50, 50});
    ContextMenu menu;
    // The owner checks "&Open" as the popup opens; the record shows it.
    log.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The check is set while the popup opens, and the recorded items show it, so the record is
        // taken after WM_INITMENUPOPUP.
        if (msg == WM_INITMENUPOPUP) CheckMenuItem(reinterpret_cast<HMENU>(wParam), 100, MF_CHECKED);
        return std::nullopt;
    };
    win_script::ChooseMenuCommand(100);
    // With flags 0 the call returns TRUE, and the chosen id travels as a posted WM_COMMAND to the
    // owner.
    EXPECT_EQ(TrackPopupMenu(menu.popup, 0, 0, 0, 0, owner, nullptr), TRUE);
    EXPECT_EQ(win_script::TrackedMenus()[0].items[0].state & MF_CHECKED, MF_CHECKED);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.hwnd, owner);
    EXPECT_EQ(m.wParam, 100u);
}

TEST_F(Menus, TheSystemMenuAnswersWithSystemCommands)
{
    WindowLog log;
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    // The program's own command id; it comes back unchanged as the wParam of WM_SYSCOMMAND.
    constexpr UINT kAlwaysOnTop = 32875;
    HMENU system = GetSystemMenu(frame, FALSE);
    AppendMenu(system, MF_STRING | MF_CHECKED, kAlwaysOnTop, "Always on &Top");
    // A second call with FALSE returns the same menu, which keeps the appended item.
    EXPECT_EQ(GetSystemMenu(frame, FALSE), system);

    // A click on the icon at the caption's left opens it; the program's own item is chosen.
    win_script::ChooseMenuCommand(kAlwaysOnTop);
    // The window sits at (100, 100); the click lands 6 and 8 pixels inside a 4-pixel frame, on the
    // caption's icon.
    win_input::Click(POINT{100 + 4 + 6, 100 + 4 + 8});
    // Runs the queued input, which opens and tracks the system menu.
    Pump();
    int sysCommands = 0;
    for (const auto& m : log.messages)
        if (m.message == WM_SYSCOMMAND && m.wParam == kAlwaysOnTop) ++sysCommands;
    EXPECT_EQ(sysCommands, 1);
    auto tracked = win_script::TrackedMenus();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_TRUE(tracked[0].systemMenu);
    // Restore is grayed for a window that is neither minimized nor maximized.
    EXPECT_EQ(tracked[0].items[0].id, SC_RESTORE);
    EXPECT_EQ(tracked[0].items[0].state & MF_GRAYED, MF_GRAYED);

    // Close from the system menu closes the window.
    win_script::ChooseMenuCommand(SC_CLOSE);
    // SC_KEYMENU with a space opens the system menu from the keyboard; the queued SC_CLOSE then
    // closes the window.
    SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    Pump();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(Menus, MenuDataEditsAndQueries)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(file, MF_STRING, 10, "&New");
    AppendMenu(file, MF_STRING, 12, "&Save");
    // MF_BYCOMMAND inserts before the item with id 12, giving positions New 0, Open 1, Save 2.
    InsertMenu(file, 12, MF_BYCOMMAND | MF_STRING, 11, "&Open");
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 1), 11u);
    // An item that opens a submenu has no command id; it reads as 0xFFFFFFFF.
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    char text[16];
    // The search by command goes down into "&File"; the return value is the text length, 5,
    // without the terminator.
    EXPECT_EQ(GetMenuString(bar, 12, text, sizeof text, MF_BYCOMMAND), 5); // found through the submenu
    EXPECT_STREQ(text, "&Save");
    // CheckMenuItem returns the earlier state: 0 first, then MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(bar, 10, MF_CHECKED), 0u);
    EXPECT_EQ(CheckMenuItem(bar, 10, MF_UNCHECKED), MF_CHECKED);
    // Checks 11 within the range 10..12 and clears the check from the others in that range.
    CheckMenuRadioItem(file, 10, 12, 11, MF_BYCOMMAND);
    EXPECT_EQ(GetMenuState(file, 11, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(file, 10, MF_BYCOMMAND) & MF_CHECKED, 0u);
    MENUITEMINFO info{};
    info.fMask = MIIM_STATE | MIIM_DATA;
    info.fState = MFS_GRAYED;
    info.dwItemData = 7;
    // TRUE means by position: position 2 is "&Save", id 12, which is read back by command just
    // below.
    EXPECT_TRUE(SetMenuItemInfo(file, 2, TRUE, &info));
    MENUITEMINFO back{};
    back.fMask = MIIM_STATE | MIIM_DATA | MIIM_ID;
    EXPECT_TRUE(GetMenuItemInfo(file, 12, FALSE, &back));
    EXPECT_EQ(back.fState, MFS_GRAYED);
    EXPECT_EQ(back.dwItemData, 7u);
    // Deleting the item that holds "&File" destroys that submenu as well.
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file)); // deleted with its item
    // -1 is the count reported for a handle that is no longer a menu.
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_TRUE(DestroyMenu(bar));
    // The second call fails because the handle is already gone.
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(Menus, AMenuBarAddsARowAndAClickOnItTracksItsPopup)
{
    WindowLog log;
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    RECT before, after;
    GetClientRect(frame, &before);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "E&xit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_STRING | MF_GRAYED, 11, "&Help");
    ASSERT_TRUE(SetMenu(frame, bar));
    GetClientRect(frame, &after);
    // Attaching a bar takes exactly one SM_CYMENU row off the client area.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));

    // An optional screenshot, taken only when the variable is set; it has no bearing on the checks
    // that follow.
    if (const char* dir = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(frame, std::string(dir) + "/menubar.png"));
    }
    win_script::ChooseMenuCommand(10);
    // The bar's first item, just below the caption.
    win_input::Click(POINT{4 + 10, 4 + GetSystemMetrics(SM_CYCAPTION) + 5});
    Pump();
    // One click on the bar gives exactly one WM_INITMENU before the popup is tracked.
    EXPECT_EQ(log.Count(WM_INITMENU), 1);
    int commands = 0;
    for (const auto& m : log.messages)
        if (m.message == WM_COMMAND && m.wParam == 10) ++commands;
    EXPECT_EQ(commands, 1);
    DestroyWindow(frame);
    EXPECT_FALSE(IsMenu(bar)); // a window's menu goes with it
}

} // namespace

namespace {

// An item made owner-drawn through MIIM_TYPE has no text any more, so the
// menu sees no mnemonic of its own and asks the owner (WM_MENUCHAR); an
// owner-drawn separator is measured and drawn by the owner like any item.
TEST_F(Menus, OwnerDrawnItemsHaveNoTextAndTheirSeparatorsAreTheOwners)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 100, "&Open");
    AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenu(popup, MF_STRING, 102, "&Close");
    HMENU more = CreatePopupMenu();
    AppendMenu(more, MF_STRING, 103, "More");
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
    // Each of the four items gets MFT_OWNERDRAW and the data 0x70 + position: Open 0x70, separator
    // 0x71, Close 0x72, More 0x73.
    for (UINT position = 0; position < 4; ++position) {
        MENUITEMINFO info{};
        info.fMask = MIIM_TYPE;
        // The current type is read first, so that the separator and popup bits survive when the
        // owner-draw flag is added.
        ASSERT_TRUE(GetMenuItemInfo(popup, position, TRUE, &info));
        info.fMask = MIIM_TYPE | MIIM_DATA;
        info.fType |= MFT_OWNERDRAW;
        info.dwItemData = 0x70 + position;
        // With MIIM_TYPE and a null dwTypeData the item loses its text, as the GetMenuString check
        // below shows.
        info.dwTypeData = nullptr;
        ASSERT_TRUE(SetMenuItemInfo(popup, position, TRUE, &info));
    }
    // Starts non-empty to show that GetMenuString really writes the empty string.
    char text[16] = "x";
    EXPECT_EQ(GetMenuString(popup, 0, text, sizeof text, MF_BYPOSITION), 0);
    EXPECT_STREQ(text, "");
    // The separator stays a separator while it is also owner-drawn.
    EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);

    WindowLog log;
    std::vector<ULONG_PTR> measured, drawn;
    log.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measured.push_back(mis->itemData);
            mis->itemWidth = 50;
            // The separator (0x71) is measured 2 pixels high, every other item 16.
            mis->itemHeight = mis->itemData == 0x71 ? 2 : 16;
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemData);
            return TRUE;
        }
        if (msg == WM_MENUCHAR)
            return LOWORD(static_cast<DWORD>(wParam)) == 'c' ? MAKELRESULT(2, MNC_EXECUTE) : 0;
        return std::nullopt;
    };
    HWND owner = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 50, 50});
    // TypeInMenu takes a char32_t; no item has text, so the character goes to WM_MENUCHAR.
    win_script::TypeInMenu(U'c');
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 30, 40, 0, owner, nullptr), 102);
    EXPECT_EQ(log.Count(WM_MENUCHAR), 1);
    EXPECT_EQ(measured, (std::vector<ULONG_PTR>{0x70, 0x71, 0x72, 0x73}));
    // Only the first four draws are compared; more may follow once items are repainted.
    EXPECT_EQ(std::vector<ULONG_PTR>(drawn.begin(), drawn.begin() + 4),
              (std::vector<ULONG_PTR>{0x70, 0x71, 0x72, 0x73}));
    // The owner draws nothing here; the submenu's arrow is the menu's own.
    const auto tracked = win_script::TrackedMenus(); // a copy: keep it while its picture is read
    const BitmapPixels& picture = tracked.back().picture;
    bool arrow = false;
    // Scans a 10 by 12 patch at the lower right, on the last row ("&More"), for any pixel in the
    // menu text colour; the owner painted nothing, so a match comes from the menu's own submenu
    // arrow.
    for (LONG y = picture.height - 16; y < picture.height - 4; ++y) // inside the frame
        for (LONG x = picture.width - 14; x < picture.width - 4; ++x)
            arrow = arrow || picture.ColorAt(x, y) == GetSysColor(COLOR_MENUTEXT);
    EXPECT_TRUE(arrow);
    // MIIM_STRING still gives an owner-drawn item a text.
    MENUITEMINFO named{};
    named.fMask = MIIM_STRING;
    named.dwTypeData = const_cast<char*>("Named");
    // MIIM_STRING alone sets a text without clearing the owner-draw type; GetMenuString then
    // returns its length, 5.
    ASSERT_TRUE(SetMenuItemInfo(popup, 0, TRUE, &named));
    EXPECT_EQ(GetMenuString(popup, 0, text, sizeof text, MF_BYPOSITION), 5);
    DestroyMenu(popup);
}

} // namespace
