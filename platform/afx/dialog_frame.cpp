/*
 * Loads the about text as a wide string and converts it to UTF-8 for the menu item; the icons are
 * set with WM_SETICON whether or not the menu item was added.
 */
#include "platform/afx/dialog_frame.h"

#include "platform/afx/wnd.h"
#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/menus/menu.h"

#include <string>

void SetUpMainDialogFrame(CWnd& dialog, UINT aboutStringId, UINT aboutCommand, HICON icon)
{
    const std::string about = WideToUtf8(AfxLoadString(aboutStringId));
    if (HMENU systemMenu = dialog.GetSystemMenu(FALSE); systemMenu && !about.empty()) {
        AppendMenu(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(systemMenu, MF_STRING, aboutCommand, about.c_str());
    }
    dialog.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    dialog.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}
