/*
 * Builds menus from a menu template: the template's items are appended in order to a new menu bar,
 * and each popup item gets a new popup menu that is filled recursively before being attached as
 * that item's submenu. LoadMenu takes the template from a module, and AfxLoadMenu first finds the
 * module through the resource chain. Any failure destroys what has been built so far and returns
 * nullptr.
 */
#include "platform/win/menus/menu_resources.h"

#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"

namespace {

// Appends the items to `menu`; false (with the menu functions' last error)
// when one cannot be added.
bool AppendItems(HMENU menu, const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& item : items) {
        HMENU submenu = nullptr;
        if (item.IsPopup()) {
            submenu = CreatePopupMenu();
            // The submenu is filled before it is attached. If filling fails, only this unattached
            // submenu is destroyed here, and the bar's owner destroys the rest.
            if (!submenu || !AppendItems(submenu, item.children)) {
                if (submenu) DestroyMenu(submenu);
                return false;
            }
        }
        std::string text = WideToUtf8(item.text);
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.fType = (item.separator ? MFT_SEPARATOR : MFT_STRING) | (item.menuBreak ? MFT_MENUBREAK : 0) |
                     (item.menuBarBreak ? MFT_MENUBARBREAK : 0) | (item.rightJustify ? MFT_RIGHTJUSTIFY : 0) |
                     (item.radioCheck ? MFT_RADIOCHECK : 0) | (item.ownerDraw ? MFT_OWNERDRAW : 0);
        info.fState = (item.grayed ? MF_GRAYED : 0) | (item.disabled ? MF_DISABLED : 0) |
                      (item.checked ? MF_CHECKED : 0) | (item.isDefault ? MFS_DEFAULT : 0) |
                      (item.highlighted ? MFS_HILITE : 0);
        info.wID = item.id;
        info.hSubMenu = submenu;
        info.dwTypeData = item.separator ? nullptr : text.data();
        int end = GetMenuItemCount(menu);
        // Inserting by position at the current count appends the item. On failure the
        // still-unattached submenu is destroyed here, while items already inserted stay in `menu`
        // for the caller to destroy.
        if (end < 0 || !InsertMenuItem(menu, static_cast<UINT>(end), TRUE, &info)) {
            if (submenu) DestroyMenu(submenu);
            return false;
        }
    }
    return true;
}

} // namespace

HMENU LoadMenuIndirect(const MenuTemplate& menu)
{
    HMENU bar = CreateMenu();
    if (bar && !AppendItems(bar, menu.items)) {
        DestroyMenu(bar);
        return nullptr;
    }
    return bar;
}

HMENU LoadMenu(HINSTANCE module, UINT id)
{
    auto menu = LoadMenuTemplate(module, id);
    return menu ? LoadMenuIndirect(*menu) : nullptr;
}

HMENU AfxLoadMenu(UINT id)
{
    HINSTANCE module = nullptr;
    if (!AfxFindResourceHandle(id, RT_MENU, &module)) return nullptr;
    return LoadMenu(module, id);
}
