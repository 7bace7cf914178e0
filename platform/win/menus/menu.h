#pragma once
// Menus: menu bars and popup menus as data (items with text, command id,
// check/enable state, owner-drawn items with their item data, submenus), the
// system menu of a window, and tracking a menu: TrackPopupMenu, the system
// menu and the menu bar. Tracking sends WM_ENTERMENULOOP, WM_INITMENU (bar and
// system menu), WM_INITMENUPOPUP for each popup opened (lParam: its position
// in the parent menu, and TRUE in the high word for the system menu),
// WM_MEASUREITEM for its owner-drawn items, WM_MENUSELECT as items are
// highlighted, WM_MENUCHAR for a typed character no item's mnemonic ("&x")
// matches, WM_ENTERIDLE whenever nothing waits to be done, then
// WM_UNINITMENUPOPUP and WM_EXITMENULOOP.
//
// An open popup is a window of its own (class "#32768": topmost, never
// activated, saving what is under it), drawn like any window and written to
// ZARN_SCREENSHOTS like any. While a menu is open it holds the mouse capture
// and every input of the thread goes to it:
//   - the mouse: moving highlights the item under the cursor and opens its
//     submenu; a click chooses an item; over the menu bar it moves between
//     the bar's popups; a click outside dismisses the menu;
//   - the keys: Up and Down move the highlight, Right opens a submenu (or
//     goes to the next popup of the bar), Left closes one (or goes to the
//     previous popup of the bar), Enter chooses, Escape closes one level,
//     Alt or F10 leaves, a character chooses the item whose mnemonic it is,
//     F1 asks the owner for help about the highlighted item (WM_HELP with
//     HELPINFO_MENUITEM: iCtrlId its command id, 0 with none highlighted,
//     hItemHandle its menu, dwContextId that menu's context help id) and the
//     menu stays open.
// The script (ui_script.h) is one more such input: the steps it has queued are
// taken whenever nothing else waits. With nobody at the display (headless)
// a menu that waits for nothing more closes as a person who closes it at once
// would; with a display a menu waits for the person.
// Menus are process-wide; every function is thread-safe. Failures: FALSE or
// nullptr with ERROR_INVALID_MENU_HANDLE for an unknown menu.

#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"

#include <string>

// AppendMenu / InsertMenu / ModifyMenu flags.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;

// MENUITEMINFO types, states and masks.
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_MENUBARBREAK = 0x0020;
constexpr UINT MFT_MENUBREAK = 0x0040;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = 0x0003;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;
constexpr UINT MFS_DEFAULT = 0x1000;
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_FTYPE = 0x0100;

struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    void* hbmpChecked = nullptr; // check-mark bitmaps are not supported
    void* hbmpUnchecked = nullptr;
    ULONG_PTR dwItemData = 0;
    char* dwTypeData = nullptr; // the text (UTF-8)
    UINT cch = 0;               // its buffer size for Get, ignored for Set
    void* hbmpItem = nullptr;
};

// Owner-drawn items: WM_MEASUREITEM asks for an item's size (lParam a
// MEASUREITEMSTRUCT, wParam 0 for menus).
constexpr UINT ODT_MENU = 1;
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};

// WM_DRAWITEM asks the owner to draw an owner-drawn item (lParam a
// DRAWITEMSTRUCT, wParam 0 for menus; hwndItem is the menu's handle).
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_MENUCHAR answers (high word; the low word is an item position).
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

constexpr UINT WM_INITMENU = 0x0116;

HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a popup menu
// Destroys a menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// A menu's context help id (0: none). WM_HELP from a menu carries the id of
// the item's menu or, when that has none, of the nearest menu that holds it
// as a submenu. GetMenuContextHelpId answers the menu's own (0 for an
// unknown menu).
BOOL SetMenuContextHelpId(HMENU menu, DWORD contextHelpId);
DWORD GetMenuContextHelpId(HMENU menu);

// flags: MF_STRING / MF_SEPARATOR / MF_OWNERDRAW (then `text` is the item
// data), MF_POPUP (then `idOrSubmenu` is the submenu), MF_CHECKED, MF_GRAYED,
// MF_DISABLED. InsertMenu and ModifyMenu find `item` by command id or, with
// MF_BYPOSITION, by position (InsertMenu at the end for position -1).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, const char* text);
BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
// RemoveMenu keeps a submenu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu); // -1 for an unknown menu
// The command id at a position; -1 for a submenu or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, char* buffer, int maxCount, UINT flags);
// Answers the previous state (MF_CHECKED / MF_GRAYED...), or -1 (as UINT /
// DWORD) when the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Checks one item of a range with a radio mark and clears the others.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);

// The menu bar of a top-level window. Its items run left to right and wrap
// into further rows where the window is too narrow for them (or where an
// item has MF_MENUBARBREAK); each row is SM_CYMENU - 1 pixels high, with a
// line below the last. SetMenu changes the frame (the menu's rows appear or
// go), so the client area changes size; so does DrawMenuBar, which the
// program calls after changing the bar's items, when their rows change.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// The screen rectangle of the item at `position`: of the window's menu bar,
// or of a popup menu while it is open. FALSE otherwise (ERROR_INVALID_MENU_HANDLE
// for an unknown menu).
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);
// The position of the item of the menu bar or open popup at a screen point; -1 for none.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen);
// Sets or clears MF_HILITE (flags MF_HILITE or MF_UNHILITE, with MF_BYCOMMAND
// or MF_BYPOSITION) on an item; a menu bar item is drawn again.
constexpr UINT MF_UNHILITE = 0x0000;
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);

// The window's copy of the system menu (Restore, Move, Size, Minimize,
// Maximize, Close), made on first request; a program may add items, whose
// choice arrives as WM_SYSCOMMAND. revert TRUE drops the copy (nullptr).
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// Opens a popup menu at a screen point for `owner` (a window of the calling
// thread) and runs it until an item is chosen or the menu is dismissed. The
// popup's corner given by the alignment flags (TPM_LEFTALIGN,
// TPM_CENTERALIGN, TPM_RIGHTALIGN; TPM_TOPALIGN, TPM_VCENTERALIGN,
// TPM_BOTTOMALIGN) lies at the point, moved as needed to stay on the screen.
// Items are chosen by a click of the left button, or of either button with
// TPM_RIGHTBUTTON. With TPM_RETURNCMD the chosen command id is the answer (0:
// none) and nothing is posted; otherwise the choice is posted to owner as
// WM_COMMAND and the answer is TRUE. TPM_NONOTIFY sends the owner none of the
// menu messages. FALSE with ERROR_INVALID_MENU_HANDLE or
// ERROR_INVALID_WINDOW_HANDLE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* excludeRect);
