/*
 * Applies command state to a menu item by its position and drives one update request. DoUpdate
 * sends CN_UPDATE_COMMAND_UI through the target's OnCmdMsg; if no handler touched the enabled
 * state, it then probes for a command handler. UpdateMenuCommandUI reuses one CCmdUI for every
 * command item of a popup.
 */
#include "platform/afx/cmd_ui.h"

#include <string>
#include <vector>

void CCmdUI::SetItem(UINT id, UINT index, HMENU menu, CWnd* other)
{
    id_ = id;
    index_ = index;
    menu_ = menu;
    other_ = other;
}

void CCmdUI::Enable(BOOL on)
{
    if (menu_) EnableMenuItem(menu_, index_, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    // Recorded even without a menu, so that DoUpdate knows a handler decided the enabled state.
    enableChanged_ = true;
}

void CCmdUI::SetCheck(int check)
{
    if (menu_) CheckMenuItem(menu_, index_, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL on)
{
    if (!menu_) return;
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!GetMenuItemInfo(menu_, index_, TRUE, &info)) return;
    info.fType = on ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
    info.fState = on ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    SetMenuItemInfo(menu_, index_, TRUE, &info);
}

void CCmdUI::SetText(const char* text)
{
    if (!menu_ || !text) return;
    MENUITEMINFO info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text);
    SetMenuItemInfo(menu_, index_, TRUE, &info);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target || id_ == 0) return FALSE;
    // Both flags are cleared for each request, because one object is reused across all the items
    // of a menu.
    enableChanged_ = false;
    continueRouting_ = false;
    BOOL handled = target->OnCmdMsg(id_, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !enableChanged_) {
        CommandProbe probe;
        // The probe asks with CN_COMMAND whether any target handles the command itself; when none
        // does, the item is grayed.
        if (!target->OnCmdMsg(id_, CN_COMMAND, this, &probe)) Enable(FALSE);
    }
    return handled;
}

void UpdateMenuCommandUI(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler)
{
    int count = GetMenuItemCount(popup);
    CCmdUI state;
    for (int index = 0; index < count; ++index) {
        UINT id = GetMenuItemID(popup, index);
        // Separators (id 0) and submenus (id -1) have no command.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        state.SetItem(id, static_cast<UINT>(index), popup);
        // System commands are the window system's, not the program's.
        state.DoUpdate(target, disableIfNoHandler && id < 0xF000);
    }
}
