// Laying out and drawing popup menus.

#include "platform/win/menus/menu_popup.h"

#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_text.h"
#include "platform/win/windows/system_metrics.h"

namespace win_detail {
namespace {

// The raised edge DrawPopup paints sits in this band: item rectangles start kFrame pixels in from
// the left and top, and LayoutPopup adds 2 * kFrame to both the width and the height.
constexpr int kFrame = 3;        // the raised frame around the items
constexpr int kCheckColumn = 16; // room for a check mark left of the text
constexpr int kTextMargin = 8;
constexpr int kSeparatorHeight = 8;
constexpr int kArrowColumn = 12; // room for a submenu's arrow

// Translates the item's MF_ state bits into the ODS_ bits a WM_DRAWITEM handler reads; the
// highlight comes from the caller, because MenuItem does not store it.
UINT OwnerDrawState(const MenuItem& item, bool selected)
{
    UINT state = 0;
    if (item.state & MF_GRAYED) state |= ODS_GRAYED;
    if (item.state & MF_DISABLED) state |= ODS_DISABLED;
    if (item.state & MF_CHECKED) state |= ODS_CHECKED;
    if (selected) state |= ODS_SELECTED;
    return state;
}

// Draws with whatever pen is selected into hdc (DrawPopupItem selects one first): three one-pixel
// strokes stacked one pixel apart. For r.top 3 and r.bottom 23, y is 13, so the first stroke runs
// from (x,12) to (x+3,15) to (x+8,10).
void DrawCheck(HDC hdc, const RECT& r)
{
    const int x = r.left + 4, y = (r.top + r.bottom) / 2;
    for (int i = 0; i < 3; ++i) {
        MoveToEx(hdc, x, y - 1 + i, nullptr);
        LineTo(hdc, x + 3, y + 2 + i);
        LineTo(hdc, x + 8, y - 3 + i);
    }
}

// The dot of a radio-checked item.
void DrawBullet(HDC hdc, const RECT& r)
{
    // Fills with the stock black brush and outlines with the pen the caller selected, then puts
    // the previous brush back.
    const int x = r.left + 6, y = (r.top + r.bottom) / 2;
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Ellipse(hdc, x - 3, y - 3, x + 3, y + 3);
    SelectObject(hdc, old);
}

// The small triangle at the right of an item that opens a submenu.
void DrawSubmenuArrow(HDC hdc, const RECT& r, COLORREF colour)
{
    // Four vertical lines, each one pixel right of the last and two pixels shorter (7, 5, 3, 1),
    // form a right-pointing triangle. The function makes and deletes its own pen, so callers need
    // not select one.
    const int x = r.right - 9, y = (r.top + r.bottom) / 2;
    HPEN pen = CreatePen(0, 1, colour);
    HGDIOBJ old = SelectObject(hdc, pen);
    for (int i = 0; i < 4; ++i) {
        MoveToEx(hdc, x + i, y - 3 + i, nullptr);
        LineTo(hdc, x + i, y + 4 - i);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

} // namespace

// The width is known only after every item is measured. So the first pass stacks rectangles
// downward from kFrame and keeps the widest item, and the second pass gives every row that width.
// Example: rows 20 and 8 tall give rectangles at y 3..23 and 23..31, and a height of 31 + 3 = 34.
PopupLayout LayoutPopup(HWND owner, const MenuData& menu)
{
    PopupLayout layout;
    int width = 0, y = kFrame;
    std::vector<int> heights;
    for (const auto& item : menu.items) {
        int w, h;
        // An owner-drawn separator is measured (and drawn) by its owner too.
        if (item.type & MFT_OWNERDRAW) {
            // The fields in order are CtlType, CtlID, itemID, itemWidth, itemHeight and itemData.
            // The owner fills in the width and height, and those values are used as they come
            // back; the check column is added so the owner measures only its own content.
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
            SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            w = static_cast<int>(mis.itemWidth) + kCheckColumn;
            h = static_cast<int>(mis.itemHeight);
        } else if (item.type & MFT_SEPARATOR) {
            w = 0;
            h = kSeparatorHeight;
        } else {
            // Example: a 50-pixel label on an item with a submenu takes 16 + 50 + 2 * 8 + 12 = 94
            // pixels.
            w = kCheckColumn + MenuLabelWidth(item.text) + 2 * kTextMargin +
                (item.submenu ? kArrowColumn : 0);
            h = GetSystemMetrics(SM_CYMENU);
        }
        width = std::max(width, w);
        // The right edge stays 0 here; the loop below sets it once the widest item is known.
        layout.items.push_back(RECT{kFrame, y, 0, y + h});
        y += h;
    }
    for (auto& r : layout.items)
        r.right = kFrame + width;
    layout.size = SIZE{width + 2 * kFrame, y + kFrame};
    return layout;
}

void DrawPopupItem(HDC hdc, HWND owner, HMENU handle, const MenuItem& item, RECT r, bool selected,
                   UINT action)
{
    // A plain separator is an etched line two pixels tall across the middle of r, one pixel in
    // from each side. An owner-drawn separator falls through to the owner instead.
    if ((item.type & MFT_SEPARATOR) && !(item.type & MFT_OWNERDRAW)) {
        RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (item.type & MFT_OWNERDRAW) {
        // Saving and restoring the DC keeps whatever the owner's handler selects or changes in hdc
        // from carrying over to items drawn on the same DC later.
        const int saved = SaveDC(hdc);
        // The hwndItem field carries the menu handle, and the item's data goes back to the owner
        // unchanged.
        DRAWITEMSTRUCT dis{
            ODT_MENU, 0, item.id,  action, OwnerDrawState(item, selected), reinterpret_cast<HWND>(handle),
            hdc,      r, item.data};
        SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(hdc, saved);
        // A submenu's arrow is the menu's own, over what the owner drew.
        if (item.submenu) DrawSubmenuArrow(hdc, r, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    FillRect(hdc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    // The label starts after the check column and stops one margin short of the right edge; the
    // submenu arrow is drawn over that right part.
    RECT text{r.left + kCheckColumn, r.top, r.right - kTextMargin, r.bottom};
    // Gray takes precedence over the highlight, so a grayed item keeps gray text even when
    // selected.
    const int colour = (item.state & MF_GRAYED) ? COLOR_GRAYTEXT
                       : selected               ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_MENUTEXT;
    DrawMenuLabel(hdc, item.text, text, GetSysColor(colour), DT_LEFT);
    if (item.state & MF_CHECKED) {
        // The mark's pen uses the same colour as the text. DrawCheck strokes with it, and
        // DrawBullet uses it only for the dot's outline.
        HPEN pen = CreatePen(0, 1, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        HGDIOBJ old = SelectObject(hdc, pen);
        if (item.type & MFT_RADIOCHECK)
            DrawBullet(hdc, r);
        else
            DrawCheck(hdc, r);
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
    if (item.submenu) DrawSubmenuArrow(hdc, r, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

// Paints the background and frame, then every item. The loop stops at the shorter of the menu and
// the layout, so a menu that has changed since its layout was made draws only the rows both of
// them have.
void DrawPopup(HDC hdc, HWND owner, HMENU handle, const MenuData& menu, const PopupLayout& layout,
               int selected)
{
    RECT all{0, 0, layout.size.cx, layout.size.cy};
    FillRect(hdc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(hdc, &all, EDGE_RAISED, BF_RECT);
    for (std::size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i)
        DrawPopupItem(hdc, owner, handle, menu.items[i], layout.items[i], static_cast<int>(i) == selected,
                      ODA_DRAWENTIRE);
}

} // namespace win_detail
