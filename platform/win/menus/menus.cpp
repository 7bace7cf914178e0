// Menus as data: creating, filling, querying and changing menus.

#include "platform/win/menus/menu_data.h"

#include "platform/os/errors.h"
#include "platform/win/core/text_util.h"

#include <algorithm>

using win_detail::MenuData;
using win_detail::MenuItem;
using win_detail::MenuTable;

namespace win_detail {

// Menu handles are small tagged numbers, never pointers.
constexpr std::uintptr_t kMenuTag = 0x4D000000;

MenuTable& MenuTable::Get()
{
    static MenuTable* table = new MenuTable; // lives as long as the process
    return *table;
}

// Caller holds the table mutex. The handle is the tag ORed with the low 24 bits of the running
// counter, so a counter of 5 gives kMenuTag | 5. The new menu starts with no items, and the table
// owns its data.
HMENU MenuTable::CreateLocked(bool popup)
{
    auto data = std::make_unique<MenuData>();
    data->popup = popup;
    HMENU handle = reinterpret_cast<HMENU>(kMenuTag | (next_++ & 0xFFFFFF));
    menus_.emplace_back(handle, std::move(data));
    return handle;
}

// Linear search of the table. Returns nullptr for a handle never made or already destroyed, and
// callers turn that into ERROR_INVALID_MENU_HANDLE or their own failure value.
MenuData* MenuTable::FindLocked(HMENU menu)
{
    for (auto& [h, data] : menus_)
        if (h == menu) return data.get();
    return nullptr;
}

// By position, `item` indexes only this menu's own items. By command, this menu's non-popup items
// with that id are tried first, in order, then each submenu depth-first. The first match wins, so
// the result may lie in a nested menu; popup items never match by command.
std::optional<MenuTable::Found> MenuTable::FindItemLocked(HMENU menu, UINT item, bool byPosition)
{
    MenuData* data = FindLocked(menu);
    if (!data) return std::nullopt;
    if (byPosition) {
        if (item >= data->items.size()) return std::nullopt;
        return Found{data, menu, item};
    }
    for (std::size_t i = 0; i < data->items.size(); ++i)
        if (!data->items[i].submenu && data->items[i].id == item) return Found{data, menu, i};
    for (auto& it : data->items)
        if (it.submenu)
            if (auto found = FindItemLocked(it.submenu, item, false)) return found;
    return std::nullopt;
}

// Removes the menu and, recursively, every menu reachable through its popup items; an unknown
// handle does nothing.
void MenuTable::DestroyLocked(HMENU menu)
{
    auto it = std::find_if(menus_.begin(), menus_.end(), [&](const auto& p) { return p.first == menu; });
    if (it == menus_.end()) return;
    // The submenu handles are copied out first, because erasing the entry frees the MenuData whose
    // items hold them.
    std::vector<HMENU> subs;
    for (auto& item : it->second->items)
        if (item.submenu) subs.push_back(item.submenu);
    menus_.erase(it);
    for (HMENU sub : subs)
        DestroyLocked(sub);
}

// Returns the first menu in table order with an item that opens `menu`, or nullptr for a top menu
// or one no item opens. A menu held by two parents yields only the first.
HMENU MenuTable::ParentLocked(HMENU menu) const
{
    for (const auto& [h, data] : menus_)
        for (const auto& item : data->items)
            if (item.submenu == menu) return h;
    return nullptr;
}

// Drops every menu under the lock; handles callers still hold then fail as unknown.
void MenuTable::Clear()
{
    std::lock_guard lock(mutex_);
    menus_.clear();
}

// Returns a copy of the menu's data taken under the lock, so the caller can read it after the lock
// is released; nullopt for an unknown handle.
std::optional<MenuData> SnapshotMenu(HMENU menu)
{
    auto& table = MenuTable::Get();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data) return std::nullopt;
    return *data;
}

// Returns the menu's own context help id, else the nearest one found by climbing parents through
// ParentLocked, and 0 when none is set or a handle is unknown. For example, a submenu with id 0
// under a menu with id 7 gives 7.
DWORD EffectiveMenuContextHelpId(HMENU menu)
{
    auto& table = MenuTable::Get();
    std::lock_guard lock(table.mutex());
    // A menu held in two places, or in itself, must not loop: a chain is
    // never longer than the number of menus.
    for (std::size_t steps = 0; menu && steps <= table.CountLocked(); ++steps) {
        const MenuData* data = table.FindLocked(menu);
        if (!data) return 0;
        if (data->contextHelpId) return data->contextHelpId;
        menu = table.ParentLocked(menu);
    }
    return 0;
}

} // namespace win_detail

namespace {

MenuTable& Table()
{
    return MenuTable::Get();
}

// Sets the last error and returns FALSE, the failure path of the BOOL entry points for a bad menu
// or item.
BOOL BadMenu()
{
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
}

// An item as the flags of AppendMenu / InsertMenu / ModifyMenu describe it.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    MenuItem item;
    // Only the state and break bits are copied from the flags; the rest of the flags choose how
    // the text, id and submenu arguments are read.
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK);
    if (flags & MF_SEPARATOR) {
        item.type |= MFT_SEPARATOR;
    } else if (flags & MF_OWNERDRAW) {
        item.type |= MFT_OWNERDRAW;
        // An owner-drawn item keeps the text pointer as its item data rather than a copied string;
        // a separator keeps no text at all.
        item.data = reinterpret_cast<ULONG_PTR>(text);
    } else {
        item.text = text ? text : "";
    }
    // With MF_POPUP the id argument carries a menu handle and the item's id keeps its default;
    // otherwise it is narrowed to a UINT command id.
    if (flags & MF_POPUP)
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    else
        item.id = static_cast<UINT>(idOrSubmenu);
    return item;
}

// `position` is read when byPosition is set, `beforeId` otherwise. A submenu handle must already
// be in the table, or the call fails before anything changes.
BOOL InsertItem(HMENU menu, UINT position, bool byPosition, UINT beforeId, MenuItem item)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    if (item.submenu && !table.FindLocked(item.submenu)) return BadMenu();
    if (!byPosition) {
        // By command, the new item goes before the matching item in whatever menu holds it, which
        // may be a nested submenu rather than `menu` itself.
        auto found = table.FindItemLocked(menu, beforeId, false);
        if (!found) {
            // Not found by command: appended, as Win32 does.
            MenuData* data = table.FindLocked(menu);
            if (!data) return BadMenu();
            data->items.push_back(std::move(item));
            return TRUE;
        }
        found->menu->items.insert(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->position),
                                  std::move(item));
        return TRUE;
    }
    MenuData* data = table.FindLocked(menu);
    if (!data) return BadMenu();
    // Positions past the end are clamped: with 3 items, position 10 inserts at 3.
    std::size_t at = std::min<std::size_t>(position, data->items.size());
    data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

// Copies into `item` only the fields the mask names and leaves the others as they were.
void ApplyInfo(MenuItem& item, const MENUITEMINFO& info)
{
    if (info.fMask & (MIIM_FTYPE | MIIM_TYPE)) {
        item.type = info.fType;
        // With MIIM_TYPE the text belongs to the type: an owner-drawn item or
        // a separator has none (a menu no longer sees its mnemonic).
        if (info.fMask & MIIM_TYPE)
            item.text =
                info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW) || !info.dwTypeData ? "" : info.dwTypeData;
    }
    // Because this runs after the MIIM_TYPE branch, the MIIM_STRING text wins when both bits are
    // set.
    if (info.fMask & MIIM_STRING) item.text = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_STATE) item.state = info.fState;
    if (info.fMask & MIIM_ID) item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) item.submenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA) item.data = info.dwItemData;
}

} // namespace

HMENU CreateMenu()
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    return table.CreateLocked(false);
}

// Differs from CreateMenu only in the popup flag stored in the new menu's data.
HMENU CreatePopupMenu()
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    return table.CreateLocked(true);
}

BOOL DestroyMenu(HMENU menu)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    // An unknown handle fails here with an error, before DestroyLocked's silent return could hide
    // it.
    if (!table.FindLocked(menu)) return BadMenu();
    table.DestroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    return table.FindLocked(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    // Position 0xFFFFFFFF with byPosition set always lands at the end of `menu` itself.
    return InsertItem(menu, 0xFFFFFFFF, true, 0, ItemFromFlags(flags, idOrSubmenu, text));
}

BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    // The same UINT is passed as both position and command id; MF_BYPOSITION picks which one
    // InsertItem reads.
    return InsertItem(menu, item, (flags & MF_BYPOSITION) != 0, item,
                      ItemFromFlags(flags, idOrSubmenu, text));
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return BadMenu();
    // The item is replaced whole, so state, data or a submenu the new flags don't describe are
    // lost. Found by command, the item may sit in a submenu.
    found->menu->items[found->position] = ItemFromFlags(flags, idOrSubmenu, text);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A fresh item starts from MenuItem's defaults and then takes whatever the mask names.
    MenuItem made;
    ApplyInfo(made, *info);
    return InsertItem(menu, item, byPosition != FALSE, item, std::move(made));
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, byPosition != FALSE);
    if (!found) return BadMenu();
    const MenuItem& it = found->menu->items[found->position];
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it.type;
    if (info->fMask & MIIM_STATE) info->fState = it.state;
    if (info->fMask & MIIM_ID) info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = it.data;
    // cch comes back as the text's length whether or not any text was copied, so a caller can ask
    // with a null buffer first and size one from the answer.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0)
            win_detail::CopyText(it.text, info->dwTypeData, static_cast<int>(info->cch));
        info->cch = static_cast<UINT>(it.text.size());
    }
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, byPosition != FALSE);
    if (!found) return BadMenu();
    ApplyInfo(found->menu->items[found->position], *info);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return BadMenu();
    // The item leaves its menu, but a submenu it opened stays in the table, still valid for the
    // caller to reuse or destroy.
    found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->position));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return BadMenu();
    // Unlike RemoveMenu, this also destroys the submenu the item opened and everything under it.
    // The handle is read before the item is erased.
    HMENU sub = found->menu->items[found->position].submenu;
    found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->position));
    if (sub) table.DestroyLocked(sub);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(data->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return 0xFFFFFFFF;
    const MenuItem& it = data->items[static_cast<std::size_t>(position)];
    // Popup items report 0xFFFFFFFF, the same value as a bad handle or position.
    return it.submenu ? 0xFFFFFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return nullptr;
    // Also returns nullptr for an item in range that opens no submenu.
    return data->items[static_cast<std::size_t>(position)].submenu;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int maxCount, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    // A missing item returns 0 without setting the last error.
    if (!found) return 0;
    const std::string& text = found->menu->items[found->position].text;
    // Without a buffer or room, the text's length is returned instead of copying.
    if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
    return win_detail::CopyText(text, buffer, maxCount);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return 0xFFFFFFFF;
    UINT& state = found->menu->items[found->position].state;
    // Only the MF_CHECKED bit is read from flags, so any flags without it clear the check. Returns
    // the previous check bit, or 0xFFFFFFFF when the item is not found.
    DWORD old = state & MF_CHECKED;
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return -1;
    UINT& state = found->menu->items[found->position].state;
    // The previous grayed and disabled bits are kept as the result, and the new ones replace them
    // from flags.
    UINT old = state & (MF_GRAYED | MF_DISABLED);
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    auto found = table.FindItemLocked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return 0xFFFFFFFF;
    const MenuItem& it = found->menu->items[found->position];
    // The separator, owner-draw and break type bits are merged into the state. For a popup item
    // the low byte is kept, MF_POPUP is set and the submenu's item count goes above it: a checked
    // popup over 3 items gives MF_CHECKED | MF_POPUP | (3 << 8).
    UINT state = it.state | (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_MENUBREAK | MFT_MENUBARBREAK));
    if (it.submenu) {
        MenuData* sub = table.FindLocked(it.submenu);
        state = (state & 0xFF) | MF_POPUP | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    // The `check` item must exist, and its menu is the one scanned; by command, a `check` found in
    // a submenu makes that submenu the one changed.
    auto found = table.FindItemLocked(menu, check, byPosition);
    if (!found) return BadMenu();
    for (auto& it : found->menu->items) {
        // The key is the item's index by position and its id otherwise; popup items and keys
        // outside [first, last] are skipped. With first 2, last 4 and check 3 by position, index 3
        // is checked and 2 and 4 are unchecked. MFT_RADIOCHECK is only ever added here.
        const UINT key = byPosition ? static_cast<UINT>(&it - found->menu->items.data()) : it.id;
        if (it.submenu || key < first || key > last) continue;
        const bool on = key == check;
        it.state = on ? (it.state | MFS_CHECKED) : (it.state & ~MFS_CHECKED);
        if (on) it.type |= MFT_RADIOCHECK;
    }
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data) return BadMenu();
    // Every item of this menu is visited, so the previous default is cleared in the same pass. By
    // command, only this menu's non-popup items can match, not those of its submenus, and no match
    // leaves the menu without a default.
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        auto& it = data->items[i];
        const bool match = byPosition ? i == item : (!it.submenu && it.id == item);
        it.state = match ? (it.state | MFS_DEFAULT) : (it.state & ~MFS_DEFAULT);
    }
    return TRUE;
}

BOOL SetMenuContextHelpId(HMENU menu, DWORD contextHelpId)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    MenuData* data = table.FindLocked(menu);
    if (!data) return BadMenu();
    // Stored on this menu only; EffectiveMenuContextHelpId is what falls back to parents.
    data->contextHelpId = contextHelpId;
    return TRUE;
}

DWORD GetMenuContextHelpId(HMENU menu)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex());
    const MenuData* data = table.FindLocked(menu);
    if (!data) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    return data->contextHelpId;
}
