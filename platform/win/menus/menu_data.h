#pragma once
// The menus of the process as data, behind one mutex.

#include "platform/win/menus/menu.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win_detail {

struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;
    std::string text;
};

struct MenuData {
    bool popup = false;
    DWORD contextHelpId = 0;
    std::vector<MenuItem> items;
    // A menu bar's item widths as last measured (WM_MEASUREITEM for the
    // owner-drawn ones), so that its rows can be counted under the window
    // system's lock; stale once the items change, until measured again.
    std::vector<int> barWidths;
};

class MenuTable {
  public:
    static MenuTable& Get();
    std::mutex& mutex() { return mutex_; }

    // Locked.
    HMENU CreateLocked(bool popup);
    MenuData* FindLocked(HMENU menu);
    // Finds an item by command id (searching submenus too) or by position;
    // the menu that holds it and its position there.
    struct Found {
        MenuData* menu = nullptr;
        HMENU handle = nullptr;
        std::size_t position = 0;
    };
    std::optional<Found> FindItemLocked(HMENU menu, UINT item, bool byPosition);
    void DestroyLocked(HMENU menu);
    // The menu that holds `menu` as a submenu; nullptr for none.
    HMENU ParentLocked(HMENU menu) const;
    std::size_t CountLocked() const { return menus_.size(); }
    void Clear();

  private:
    std::mutex mutex_;
    std::vector<std::pair<HMENU, std::unique_ptr<MenuData>>> menus_;
    std::uintptr_t next_ = 1;
};

// A copy of a menu's items for tracking outside the lock.
std::optional<MenuData> SnapshotMenu(HMENU menu);

// The context help id that help about an item of the menu carries: the
// menu's own or, when it has none, that of the nearest menu holding it as a
// submenu; 0 when none has one.
DWORD EffectiveMenuContextHelpId(HMENU menu);

} // namespace win_detail
