#pragma once
// A popup menu's layout and picture: items stacked in a raised frame,
// owner-drawn items measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM) by the
// menu's owner, separators as etched lines, check marks beside checked items.

#include "platform/gdi/gdi_surface.h"
#include "platform/win/menus/menu_data.h"

#include <vector>

namespace win_detail {

struct PopupLayout {
    SIZE size{};
    std::vector<RECT> items; // in the popup's own coordinates
};

// Measures the items (sending WM_MEASUREITEM for owner-drawn ones).
PopupLayout LayoutPopup(HWND owner, const MenuData& menu);
// Draws the popup (sending WM_DRAWITEM for owner-drawn items, `selected`
// highlighted, -1 for none) and answers its picture.
BitmapPixels DrawPopup(HWND owner, HMENU handle, const MenuData& menu, const PopupLayout& layout,
                       int selected);

} // namespace win_detail
