/*
 * Adjusts the menus of the skinned main windows. It trims the system menu and appends optional
 * items, turns each menu-bar title and its popup into owner-drawn items over the skin, and keeps
 * the window's topmost state and its check mark in step.
 */
#include "controls/skinned_window_menus.h"

#include "platform/win/menus/menu.h"
#include "platform/win/windows/window_geometry.h"

void ExtendSkinnedSystemMenu(HMENU system, const std::string& alwaysOnTop, UINT onTopCommand,
                             const std::string& about, UINT aboutCommand)
{
    // A null system menu leaves everything untouched.
    if (!system) return;
    DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
    for (const auto& [text, command] :
         {std::pair{alwaysOnTop, onTopCommand}, std::pair{about, aboutCommand}}) {
        // An empty text skips both the separator and the item, so passing "" for both leaves only
        // the two deletions.
        if (text.empty()) continue;
        AppendMenu(system, MF_SEPARATOR, 0, nullptr);
        AppendMenu(system, MF_STRING, command, text.c_str());
    }
}

void MakeSkinnedMenuBar(CQorOwnerDrawMenu& bar, CDib* skin, POINT barPoint, POINT popupPoint)
{
    for (int i = 0; i < bar.GetMenuItemCount(); ++i) {
        // A title and its popup share the index i: the popup under bar position i, if there is
        // one, is drawn at the popup point.
        CQorOwnerDrawMenu::MakeItemOwnerDrawn(static_cast<UINT>(i), &bar, TRUE, skin, barPoint.x, barPoint.y);
        if (HMENU popup = ::GetSubMenu(bar.GetSafeHmenu(), i))
            CQorOwnerDrawMenu::MakeOwnerDrawn(popup, skin, popupPoint.x, popupPoint.y, TRUE);
    }
}

void PlaceAlwaysOnTop(HWND window, UINT onTopCommand, bool onTop)
{
    // The check mark is set only when the system menu exists, but the z-order always changes;
    // SWP_SHOWWINDOW also shows a hidden window.
    if (HMENU system = GetSystemMenu(window, FALSE))
        CheckMenuItem(system, onTopCommand, MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
    ::SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}
