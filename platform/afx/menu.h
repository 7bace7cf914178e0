#pragma once
// CMenu: an object over a menu handle of the window layer. Every member is
// the menu call of the same name on the held menu. A CMenu owns the menu it
// holds (made by CreateMenu, CreatePopupMenu or LoadMenu, or handed over with
// Attach) and destroys it, with its submenus, when it is destroyed, unless
// Detach took it back. FromHandle and GetSubMenu answer temporary objects
// that never destroy their menu; they go when the application is next idle
// (CWnd::DeleteTempMap). Runs on the thread that shows the menu.

#include "platform/afx/afx_string.h"
#include "platform/afx/runtime_class.h"
#include "platform/win/menus/menu.h"

class CWnd;

class CMenu : public CObject {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // A temporary object over a menu that stays its owner's; nullptr for nullptr.
    static CMenu* FromHandle(HMENU menu);
    // Drops the calling thread's temporary objects.
    static void DeleteTempMap();

    HMENU GetSafeHmenu() const { return menu_; }
    operator HMENU() const { return menu_; }

    // Takes a menu over; FALSE when this object already holds one or the
    // handle is no menu.
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Menu `id` of the resource chain; FALSE when it is missing.
    BOOL LoadMenu(UINT id);
    // Destroys the held menu (FALSE when there is none).
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
    BOOL InsertMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
    BOOL RemoveMenu(UINT item, UINT flags);
    BOOL DeleteMenu(UINT item, UINT flags);

    // The previous check / enable state, or 0xFFFFFFFF for a missing item.
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);

    // The item's MF_ state (for a submenu: MF_POPUP and its item count in the
    // high byte), 0xFFFFFFFF for a missing item.
    UINT GetMenuState(UINT item, UINT flags) const;
    // -1 without a menu.
    int GetMenuItemCount() const;
    // The command id at a position; 0xFFFFFFFF for a submenu or a bad position.
    UINT GetMenuItemID(int position) const;
    // The item's text with its '&' markers and accelerator text.
    int GetMenuString(UINT item, char* text, int maxCount, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    BOOL GetMenuItemInfo(UINT item, MENUITEMINFO* info, BOOL byPosition = FALSE) const;
    BOOL SetMenuItemInfo(UINT item, const MENUITEMINFO* info, BOOL byPosition = FALSE);
    // A temporary object over the submenu at a position; nullptr when there is none.
    CMenu* GetSubMenu(int position) const;

    // Runs the menu as a popup for `owner` (see ::TrackPopupMenu).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* excludeRect = nullptr);

  private:
    HMENU menu_ = nullptr;
};
