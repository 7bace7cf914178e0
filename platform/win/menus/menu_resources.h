#pragma once
// Menus from menu resources: the menu objects of menu.h built from a
// module's menu template (platform/resources/menu_template.h).

#include "platform/resources/menu_template.h"
#include "platform/win/menus/menu.h"

// Menu `id` of the module as a new menu bar whose popups are submenus
// (GetSubMenu(menu, 0) is the first popup); the caller destroys it with
// DestroyMenu unless a window owns it. nullptr with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED, or the menu
// functions' own errors).
HMENU LoadMenu(HINSTANCE module, UINT id);
// The same from a template in memory.
HMENU LoadMenuIndirect(const MenuTemplate& menu);
// Menu `id` from the first module of the resource chain that has it.
HMENU AfxLoadMenu(UINT id);
