#pragma once
// CQorOwnerDrawMenu: the mixer's menus drawn by the program over a patch of
// the skin instead of by the system. It turns the items of a menu into
// owner-drawn items, each carrying a COwnerDrawMenuItem record (its text,
// font and skin point) that measures and paints the item when the owning
// window gets WM_MEASUREITEM and WM_DRAWITEM; it finds an item by its
// mnemonic letter for WM_MENUCHAR (the menu sees no text of its own once an
// item is owner-drawn), and paints the skin behind the free part of each
// row of an owner-drawn menu bar.
//
// How a window with owner-drawn menus wires them:
//   WM_INITMENUPOPUP (not the system menu): after the default handling,
//     MakeOwnerDrawn(popup, skin, MenuSkinOffset, FALSE);
//   WM_MEASUREITEM / WM_DRAWITEM with control id 0: MeasureOwnerDrawMenuItem
//     with a DC of the window / DrawOwnerDrawMenuItem;
//   WM_MENUCHAR: OnOwnerDrawMenuChar.
// A context menu is loaded into a local CQorOwnerDrawMenu and one of its
// submenus tracked; destroying the object frees every record its popups
// collected meanwhile. The menu-bar operations, FindMnemonic, GetItemText
// and DeleteItemData work on the menu this object holds; MakeItemOwnerDrawn
// and MakeOwnerDrawn on the menu given to them.
// User-interface thread only.

#include "controls/owner_draw_menu_item.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"

#include <vector>

// One row of a menu bar that wraps into rows.
struct MenuBarRow {
    WORD itemCount = 0;
    short right = 0; // the right edge of the row's last item, on the screen
};

class CQorOwnerDrawMenu : public CMenu {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CQorOwnerDrawMenu() = default;
    // DeleteItemData, then the menu is destroyed.
    ~CQorOwnerDrawMenu() override;

    // Frees the record of every item of this menu and of its submenus at
    // any depth, and clears the items' data.
    void DeleteItemData();

    // Makes the item at `position` (its low 16 bits) of `menu` owner-drawn
    // with a new record: its text as the menu holds it, font 3, the
    // position, the menu-bar flag and the skin point. An item that is
    // already owner-drawn, or no item, is left as it is.
    static void MakeItemOwnerDrawn(UINT position, CMenu* menu, BOOL menuBar, CDib* skin, int skinX, int skinY);
    // Makes every item of `menu` owner-drawn (not as menu-bar titles). A
    // submenu's entry gets a record unless its text is empty; with recurse,
    // each submenu's own items are converted first (one level: deeper
    // submenus are converted when they open). When a record cannot be
    // made, the remaining items are left as they are.
    static void MakeOwnerDrawn(CMenu* menu, CDib* skin, int skinX, int skinY, BOOL recurse);
    // The same for a menu handle (a popup named by WM_INITMENUPOPUP).
    static void MakeOwnerDrawn(HMENU menu, CDib* skin, int skinX, int skinY, BOOL recurse);

    // The position of the first item whose mnemonic letter (after its first
    // '&') is `character`, compared in upper case; -1 when none.
    int FindMnemonic(UINT character) const;
    // The text of the item at `position` up to its tab, without its '&'
    // markers; empty when there is no such item or it carries no record.
    CString GetItemText(int position) const;
    // In place: a doubled '&' becomes one, a single '&' is dropped, except a
    // '&' that ends the text.
    static void StripAmpersands(CString& text);

    // The menu-bar operations read the items' rectangles on `frame`, the
    // window whose menu bar this menu is (nullptr: the application's main
    // window).
    // The sum of the widths of the items.
    int GetTotalItemWidth(CWnd* frame = nullptr) const;
    // The sum of the heights of the bar's rows.
    int GetMenuBarHeight(CWnd* frame = nullptr) const;
    // Appends one record per row of the bar to `rows`; the number of rows.
    int GetMenuBarRows(std::vector<MenuBarRow>* rows, CWnd* frame = nullptr) const;
    // The number of rows the bar wraps into in a frame `width` wide: the
    // items in order, a new row beginning with an item that would pass the
    // bar's right edge.
    int CountMenuBarRows(int width, CWnd* frame = nullptr) const;
    // Tiles the skin from (skinX, skinY), tileWidth wide, behind the free
    // part of each row of `frame`'s menu bar, from the row's last item to
    // the frame's border. Nothing without a skin, a tile width or a client
    // area.
    void PaintMenuBarBackground(CWnd* frame, CDib* skin, int skinX, int skinY, int tileWidth) const;

    // FindMnemonic on any menu.
    static int FindMnemonicIn(HMENU menu, UINT character);

  private:
    static void DeleteItemDataOf(HMENU menu);
    std::vector<RECT> ItemRects(CWnd* frame) const;
};

// The owning windows' handlers. Each answers FALSE (the window's default
// handling goes on) when the item carries no record of ours.
BOOL MeasureOwnerDrawMenuItem(MEASUREITEMSTRUCT* item, CDC* dc);
BOOL DrawOwnerDrawMenuItem(const DRAWITEMSTRUCT* item);
// WM_MENUCHAR of every window with owner-drawn menus: MNC_EXECUTE with the
// position FindMnemonic finds in `menu` (0xFFFF when none).
LRESULT OnOwnerDrawMenuChar(UINT character, UINT flags, HMENU menu);
