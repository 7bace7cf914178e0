#pragma once
// The menus of the suite's skinned main windows (the mixer's frame, the
// bank manager's dialog): the items each adds to its system menu, its menu
// bar drawn over its skin, and the system menu's "Always On Top" item.
// UI thread.

#include "controls/owner_draw_menu.h"

#include <string>

// Removes Maximize and Size; then, for each text that is not empty, a
// separator and the item: "Always On Top" with onTopCommand, the About
// item with aboutCommand.
void ExtendSkinnedSystemMenu(HMENU system, const std::string& alwaysOnTop, UINT onTopCommand,
                             const std::string& about, UINT aboutCommand);

// Makes every title of `bar` owner-drawn as a menu-bar item at the skin's
// bar point, and every popup with its submenus owner-drawn at the popup
// point.
void MakeSkinnedMenuBar(CQorOwnerDrawMenu& bar, CDib* skin, POINT barPoint, POINT popupPoint);

// Puts the window above all others that are not (or back among them),
// shown with its size and place kept, and checks (or unchecks) the system
// menu's item onTopCommand.
void PlaceAlwaysOnTop(HWND window, UINT onTopCommand, bool onTop);
