#pragma once
// A popup menu's layout, picture and window: items stacked in a raised
// frame, owner-drawn items measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM)
// by the menu's owner, separators as etched lines, check marks beside checked
// items, the highlighted item in the highlight colours. An open popup is a
// top-level window of the "#32768" class, owned by the menu's owner, shown
// without activation; it only draws, the tracker (menu_tracker.h) handles
// the input.

#include "platform/gdi/gdi_types.h"
#include "platform/win/menus/menu_data.h"

#include <optional>
#include <vector>

namespace win_detail {

struct PopupLayout {
    SIZE size{};
    std::vector<RECT> items; // in the popup's own coordinates
};

// Measures the items (sending WM_MEASUREITEM for owner-drawn ones).
PopupLayout LayoutPopup(HWND owner, const MenuData& menu);
// Draws the popup into hdc (popup coordinates), `selected` highlighted (-1:
// none); owner-drawn items through WM_DRAWITEM with ODA_DRAWENTIRE.
void DrawPopup(HDC hdc, HWND owner, HMENU handle, const MenuData& menu, const PopupLayout& layout,
               int selected);
// Draws one item (r in popup coordinates); `action` for an owner-drawn one.
void DrawPopupItem(HDC hdc, HWND owner, HMENU handle, const MenuItem& item, RECT r, bool selected,
                   UINT action);

// Makes the window of an open popup at a screen point, shown and painted.
HWND OpenPopupWindow(HWND owner, HMENU menu, const PopupLayout& layout, POINT at);
// The menu, layout and highlighted item of a popup window.
HMENU MenuOfPopupWindow(HWND popup);
int SelectedInPopupWindow(HWND popup);
// Moves the highlight (-1: none): both items are drawn again, owner-drawn
// ones with ODA_SELECT.
void SelectInPopupWindow(HWND popup, int selected);
// The item of a popup window under a screen point (separators included).
std::optional<std::size_t> PopupItemAt(HWND popup, POINT screen);
// The screen rectangle of an item of an open popup; nullopt when the menu is
// not open.
std::optional<RECT> OpenPopupItemRect(HMENU menu, UINT position);
// Forgets every popup (the window system was reset without destroying them).
void ForgetOpenPopups();

} // namespace win_detail
