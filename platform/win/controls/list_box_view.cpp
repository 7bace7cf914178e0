// The list box's geometry and drawing: item rectangles from the top item
// down, the scroll bar when the items overflow, plain items in the window
// colours with the highlight for the selection, owner-drawn items by the
// owner alone.
#include "platform/win/controls/list_box_internal.h"

#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_controls {

// Either owner-draw style counts, so LBS_OWNERDRAWVARIABLE alone is enough to make the list
// owner-drawn.
bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool IsVariable(DWORD style)
{
    return (style & LBS_OWNERDRAWVARIABLE) != 0;
}

bool HasStrings(DWORD style)
{
    // Plain lists always keep their strings; an owner-drawn list keeps them only when it also has
    // LBS_HASSTRINGS.
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

HWND ControlOf(HWND hwnd, const ListBoxState& s)
{
    // While the list is attached to a combo, the combo's handle stands in for the list in
    // owner-draw requests and parent colouring.
    return s.combo.combo ? s.combo.combo : hwnd;
}

int HeightOf(const ListBoxState& s, DWORD style, int index)
{
    // Only a variable owner-drawn list reads per-item heights. An index outside the items falls
    // back to itemHeight even then, so callers may pass -1 or an index past the end.
    if (IsVariable(style) && index >= 0 && index < static_cast<int>(s.items.size()))
        return s.items[static_cast<std::size_t>(index)].height;
    return s.itemHeight;
}

namespace {

int ClientHeight(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client.bottom - client.top;
}

int TotalHeight(const ListBoxState& s, DWORD style)
{
    // Fixed heights are multiplied out; variable heights are summed item by item.
    if (!IsVariable(style)) return s.itemHeight * static_cast<int>(s.items.size());
    int total = 0;
    for (const ListItem& item : s.items)
        total += item.height;
    return total;
}

// Items wholly visible from `from` down (at least one).
int FittingFrom(HWND hwnd, const ListBoxState& s, int from)
{
    DWORD style = StyleOf(hwnd);
    // Subtracts item heights until one no longer fits. For example, a 50-pixel client with
    // 20-pixel items leaves 30 and then 10, so the count is 2, because the third item would leave
    // -10.
    int room = ClientHeight(hwnd), count = 0;
    for (int i = from; i < static_cast<int>(s.items.size()); ++i) {
        room -= HeightOf(s, style, i);
        if (room < 0) break;
        ++count;
    }
    // An item taller than the window still counts as one, so callers always get a page of at least
    // one item.
    return std::max(1, count);
}

} // namespace

bool ScrollBarShown(HWND hwnd, const ListBoxState& s)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & WS_VSCROLL)) return false;
    // With LBS_DISABLENOSCROLL the bar shows even when every item fits. Otherwise it shows only
    // when the total item height exceeds the client height.
    return (style & LBS_DISABLENOSCROLL) || TotalHeight(s, style) > ClientHeight(hwnd);
}

RECT ItemsArea(HWND hwnd, const ListBoxState& s)
{
    RECT area;
    GetClientRect(hwnd, &area);
    if (ScrollBarShown(hwnd, s))
        area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
    return area;
}

int MaxTop(HWND hwnd, const ListBoxState& s)
{
    DWORD style = StyleOf(hwnd);
    int count = static_cast<int>(s.items.size());
    // Walks up from the end while whole items still fit. For example, 5 items of 20 pixels in 50
    // pixels: room goes from 50 to 30 (top 4), then to 10 (top 3), and 20 no longer fits. So top
    // is 3, and rows 3 and 4 fill the bottom.
    int room = ClientHeight(hwnd), top = count;
    while (top > 0 && room - HeightOf(s, style, top - 1) >= 0) {
        room -= HeightOf(s, style, top - 1);
        --top;
    }
    // The min keeps top on a real item when even the last item does not fit, since top would
    // otherwise stay at count. For an empty list it gives 0.
    return std::min(top, std::max(0, count - 1));
}

ScrollRange RangeOf(HWND hwnd, const ListBoxState& s)
{
    ScrollRange r;
    // Scroll ranges count items, not pixels. With 5 items and a MaxTop of 3, the page is 2 and pos
    // runs from 0 to 3.
    r.total = static_cast<int>(s.items.size());
    r.page = r.total - MaxTop(hwnd, s); // the items that fit at the end
    r.pos = s.top;
    return r;
}

RECT ItemRect(HWND hwnd, const ListBoxState& s, int index)
{
    DWORD style = StyleOf(hwnd);
    RECT area = ItemsArea(hwnd, s);
    int y = area.top;
    // Items above top get negative offsets, so the rectangle of a scrolled-off item lies above the
    // client area.
    if (index >= s.top) {
        for (int i = s.top; i < index; ++i)
            y += HeightOf(s, style, i);
    } else {
        for (int i = index; i < s.top; ++i)
            y -= HeightOf(s, style, i);
    }
    return RECT{area.left, y, area.right, y + HeightOf(s, style, index)};
}

int ItemAt(HWND hwnd, const ListBoxState& s, POINT p)
{
    RECT area = ItemsArea(hwnd, s);
    // Points over the scroll bar or outside the client area hit nothing.
    if (!PtInRect(&area, p)) return -1;
    DWORD style = StyleOf(hwnd);
    int y = area.top;
    // Scanning stops once y passes the bottom, so a partly visible last item can still be hit but
    // items below it never are.
    for (int i = s.top; i < static_cast<int>(s.items.size()) && y < area.bottom; ++i) {
        int h = HeightOf(s, style, i);
        if (p.y >= y && p.y < y + h) return i;
        y += h;
    }
    return -1;
}

void Redraw(HWND hwnd, const ListBoxState& s)
{
    // Nothing is invalidated while redraw is off. When it is on, the whole window is invalidated
    // with its background erased.
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void SetTop(HWND hwnd, ListBoxState& s, int top)
{
    // The new top is clamped to 0..MaxTop, and an unchanged top skips the repaint.
    top = std::clamp(top, 0, MaxTop(hwnd, s));
    if (top == s.top) return;
    s.top = top;
    Redraw(hwnd, s);
}

void EnsureVisible(HWND hwnd, ListBoxState& s, int index)
{
    if (index < 0 || index >= static_cast<int>(s.items.size())) return;
    if (index < s.top) {
        SetTop(hwnd, s, index);
        return;
    }
    // last is the bottom item shown whole from the current top.
    int last = s.top + FittingFrom(hwnd, s, s.top) - 1;
    if (index <= last) return;
    // The smallest top that shows index wholly at the bottom.
    DWORD style = StyleOf(hwnd);
    // Starts just past index and walks up while items fit, as MaxTop does. For example, with
    // 20-pixel items in 50 pixels and index 3, the walk ends at top 2, showing rows 2 and 3.
    int room = ClientHeight(hwnd), top = index + 1;
    while (top > 0 && room - HeightOf(s, style, top - 1) >= 0) {
        room -= HeightOf(s, style, top - 1);
        --top;
    }
    // The min with index covers an item taller than the window: the loop never moves, so index
    // itself becomes the top.
    SetTop(hwnd, s, std::min(top, index));
}

namespace {

void DrawOwnerItem(HWND hwnd, const ListBoxState& s, HDC hdc, int index, RECT box)
{
    HWND control = ControlOf(hwnd, s);
    DRAWITEMSTRUCT item{};
    // Inside a combo, the request carries the combo's type, ID and handle, and it goes to the
    // combo's parent.
    item.CtlType = s.combo.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetWindowLongPtr(control, GWLP_ID));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    // Focus is reported only on the selected item, and only while the list has the keyboard focus.
    if (index == s.selected) item.itemState |= ODS_SELECTED;
    if (index == s.selected && s.focused) item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(control)) item.itemState |= ODS_DISABLED;
    item.hwndItem = control;
    item.hDC = hdc;
    item.rcItem = box;
    if (index >= 0) item.itemData = s.items[static_cast<std::size_t>(index)].data;
    SendMessage(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawPlainItem(HWND hwnd, const ListBoxState& s, HDC hdc, int index, RECT box, COLORREF ink)
{
    bool selected = index == s.selected;
    bool enabled = IsWindowEnabled(hwnd) != 0;
    // The highlight fills the whole box before the text is drawn transparently over it.
    if (selected) FillSys(hdc, box, COLOR_HIGHLIGHT);
    SetBkMode(hdc, TRANSPARENT);
    // A disabled list greys its text whatever colour the parent chose; a selected item still uses
    // the highlight text colour.
    if (!enabled) ink = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    // Text is inset 2 pixels on each side and drawn on one line, vertically centred, with & shown
    // literally.
    RECT text{box.left + 2, box.top, box.right - 2, box.bottom};
    const std::string& label = s.items[static_cast<std::size_t>(index)].text;
    DrawText(hdc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // No focus rectangle is drawn in a combo's drop-down.
    if (selected && s.focused && !s.combo.combo) DrawFocusRect(hdc, &box);
}

} // namespace

void PaintListBox(HWND hwnd, ListBoxState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        DWORD style = StyleOf(hwnd);
        RECT client, area = ItemsArea(hwnd, s);
        GetClientRect(hwnd, &client);
        // The parent may colour the list (WM_CTLCOLORLISTBOX).
        COLORREF ink = FillWithParentColors(ControlOf(hwnd, s), WM_CTLCOLORLISTBOX, hdc, area);
        // Items are laid down one after another from the top item until the items area is filled,
        // so the last one may be cut off.
        int y = area.top;
        for (int i = s.top; i < static_cast<int>(s.items.size()) && y < area.bottom; ++i) {
            RECT box{area.left, y, area.right, y + HeightOf(s, style, i)};
            // Owner-drawn items are left wholly to the owner's WM_DRAWITEM handling.
            if (IsOwnerDraw(style))
                DrawOwnerItem(hwnd, s, hdc, i, box);
            else
                DrawPlainItem(hwnd, s, hdc, i, box, ink);
            y = box.bottom;
        }
        // An empty list with the focus still shows where the caret is.
        if (s.items.empty() && s.focused && !s.combo.combo && !IsOwnerDraw(style)) {
            // There is no item to measure, so the fixed itemHeight sizes the caret box.
            RECT box{area.left, area.top, area.right, area.top + s.itemHeight};
            DrawFocusRect(hdc, &box);
        }
        // The bar is laid out from the full client rectangle, including the right strip that
        // ItemsArea left out.
        if (ScrollBarShown(hwnd, s))
            DrawScrollBar(hdc, LayOutScrollBar(client, RangeOf(hwnd, s)), IsWindowEnabled(hwnd) != 0);
    });
}

} // namespace win_controls
