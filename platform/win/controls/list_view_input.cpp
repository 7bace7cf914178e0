// The list view's mouse and keys: a click selects its row (Ctrl toggles it,
// Shift extends the selection unless LVS_SINGLESEL), a click beside the rows clears the
// selection, a press dragged far enough begins a drag (LVN_BEGINDRAG), a
// click on the header reports its column (LVN_COLUMNCLICK), and the arrows,
// Home, End and the page keys move the focus with the selection. The parent
// hears NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_KEYDOWN.
#include "platform/win/controls/list_view_internal.h"

#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace win_controls {
namespace {

constexpr int kWheelRows = 3;

bool Down(int key)
{
    return GetKeyState(key) < 0;
}

bool MultiSelect(HWND hwnd)
{
    return !(StyleOf(hwnd) & LVS_SINGLESEL);
}

int FocusedRow(const ListViewState& s)
{
    for (int row = 0; row < RowCount(s); ++row)
        if (s.rows[static_cast<std::size_t>(row)].state & LVIS_FOCUSED) return row;
    return -1;
}

// Selects the rows from the anchor to `row` and only those; focuses `row`.
void SelectRange(HWND hwnd, ListViewState& s, int row)
{
    int from = std::min(s.anchor, row), to = std::max(s.anchor, row);
    for (int i = 0; i < RowCount(s); ++i)
        ChangeState(hwnd, s, i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ChangeState(hwnd, s, row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void SendActivate(HWND hwnd, const ListViewState& s, UINT code, POINT p)
{
    int row, column;
    UINT flags;
    HitTest(hwnd, s, p, row, column, flags);
    NMITEMACTIVATE nm{};
    nm.iItem = (flags & LVHT_ONITEM) ? row : -1;
    nm.iSubItem = column >= 0 ? s.columns[static_cast<std::size_t>(column)].subItem : 0;
    nm.ptAction = p;
    if (nm.iItem >= 0) nm.lParam = s.rows[static_cast<std::size_t>(nm.iItem)].lParam;
    nm.uKeyFlags = (Down(VK_CONTROL) ? MK_CONTROL : 0) | (Down(VK_SHIFT) ? MK_SHIFT : 0);
    SendNotify(hwnd, code, &nm.hdr);
}

// A press on the header: the column's LVN_COLUMNCLICK, unless the header
// is no button row (LVS_NOSORTHEADER). Answers whether p was on the header.
bool PressHeader(HWND hwnd, const ListViewState& s, POINT p)
{
    if (p.y >= HeaderHeight(hwnd, s)) return false;
    if (StyleOf(hwnd) & LVS_NOSORTHEADER) return true;
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
        int left, right;
        ColumnEdges(s, c, left, right);
        if (p.x < left || p.x >= right) continue;
        NMLISTVIEW nm{};
        nm.iItem = -1;
        nm.iSubItem = c;
        nm.ptAction = p;
        SendNotify(hwnd, LVN_COLUMNCLICK, &nm.hdr);
    }
    return true;
}

ScrollBarLayout BarLayout(HWND hwnd, const ListViewState& s)
{
    RECT bar;
    GetClientRect(hwnd, &bar);
    bar.top = RowsArea(hwnd, s).top;
    return LayOutScrollBar(bar, RangeOf(hwnd, s));
}

bool PressScrollBar(HWND hwnd, ListViewState& s, POINT p)
{
    if (!ScrollBarShown(hwnd, s)) return false;
    ScrollPress press = PressOnScrollBar(BarLayout(hwnd, s), s.top, RowsPerPage(hwnd, s), p);
    if (press.moveTo) SetTopRow(hwnd, s, *press.moveTo);
    if (press.grab) {
        s.thumbDrag = true;
        s.thumbGrab = *press.grab;
        SetCapture(hwnd);
    }
    return press.onBar;
}

void LeftDown(HWND hwnd, ListViewState& s, POINT p, bool doubleClick)
{
    SetFocus(hwnd);
    if (PressHeader(hwnd, s, p) || PressScrollBar(hwnd, s, p)) return;
    int row, column;
    UINT flags;
    HitTest(hwnd, s, p, row, column, flags);
    bool onItem = (flags & LVHT_ONITEM) != 0;
    bool multi = MultiSelect(hwnd);
    // Ctrl+click toggles the row, also in a single-selection list, where it
    // is the way to leave no row selected.
    if (onItem && Down(VK_CONTROL)) {
        UINT state = s.rows[static_cast<std::size_t>(row)].state;
        ChangeState(hwnd, s, row, (state & LVIS_SELECTED) ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
        s.anchor = row;
    } else if (onItem && multi && Down(VK_SHIFT) && s.anchor >= 0) {
        SelectRange(hwnd, s, row);
    } else if (onItem) {
        SelectOnly(hwnd, s, row);
        s.anchor = row;
    } else if (!Down(VK_CONTROL)) {
        for (int i = 0; i < RowCount(s); ++i)
            ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
    }
    if (doubleClick) {
        SendActivate(hwnd, s, NM_DBLCLK, p);
        return;
    }
    s.pressed = true;
    s.pressedItem = onItem ? row : -1;
    s.pressedAt = p;
    SetCapture(hwnd);
}

void MouseMove(HWND hwnd, ListViewState& s, POINT p)
{
    if (s.thumbDrag) {
        ScrollBarLayout layout = BarLayout(hwnd, s);
        SetTopRow(hwnd, s, PositionForThumb(layout, RangeOf(hwnd, s), p.y - s.thumbGrab));
        return;
    }
    if (!s.pressed || s.pressedItem < 0) return;
    if (std::abs(p.x - s.pressedAt.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(p.y - s.pressedAt.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    // Far enough: the press becomes a drag, which the parent carries out.
    int row = s.pressedItem;
    s.pressed = false;
    ReleaseCapture();
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.ptAction = s.pressedAt;
    if (row < RowCount(s)) nm.lParam = s.rows[static_cast<std::size_t>(row)].lParam;
    SendNotify(hwnd, LVN_BEGINDRAG, &nm.hdr);
}

void LeftUp(HWND hwnd, ListViewState& s, POINT p)
{
    if (s.thumbDrag) {
        s.thumbDrag = false;
        ReleaseCapture();
        return;
    }
    if (!s.pressed) return;
    s.pressed = false;
    ReleaseCapture();
    SendActivate(hwnd, s, NM_CLICK, p);
}

void RightDown(HWND hwnd, ListViewState& s, POINT p)
{
    SetFocus(hwnd);
    int row, column;
    UINT flags;
    HitTest(hwnd, s, p, row, column, flags);
    if ((flags & LVHT_ONITEM) && !(s.rows[static_cast<std::size_t>(row)].state & LVIS_SELECTED)) {
        SelectOnly(hwnd, s, row);
        s.anchor = row;
    }
}

} // namespace

LRESULT ListViewMouse(HWND hwnd, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        LeftDown(hwnd, s, p, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(hwnd, s, p);
        return 0;
    case WM_LBUTTONUP:
        LeftUp(hwnd, s, p);
        return 0;
    case WM_RBUTTONDOWN:
        RightDown(hwnd, s, p);
        return 0;
    case WM_RBUTTONUP: {
        int row, column;
        UINT flags;
        HitTest(hwnd, s, p, row, column, flags);
        NMITEMACTIVATE nm{};
        nm.iItem = (flags & LVHT_ONITEM) ? row : -1;
        nm.ptAction = p;
        // A parent that answers nonzero has handled the click itself.
        if (SendNotify(hwnd, NM_RCLICK, &nm.hdr) != 0) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_MOUSEWHEEL: {
        auto delta = static_cast<short>(HIWORD(static_cast<DWORD>(wParam)));
        SetTopRow(hwnd, s, s.top - delta / WHEEL_DELTA * kWheelRows);
        return 0;
    }
    case WM_CAPTURECHANGED:
        s.pressed = s.thumbDrag = false;
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void ListViewKey(HWND hwnd, ListViewState& s, WPARAM key)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
    if (s.rows.empty()) return;
    if (key == VK_RETURN) {
        NMHDR hdr{};
        SendNotify(hwnd, NM_RETURN, &hdr);
        return;
    }
    const int last = RowCount(s) - 1;
    const auto target = NavigationTarget(key, FocusedRow(s), last, RowsPerPage(hwnd, s));
    if (!target) return;
    const int to = std::clamp(*target, 0, last);
    if (MultiSelect(hwnd) && Down(VK_SHIFT) && s.anchor >= 0) {
        SelectRange(hwnd, s, to);
    } else {
        SelectOnly(hwnd, s, to);
        s.anchor = to;
    }
    EnsureRowVisible(hwnd, s, to);
}

} // namespace win_controls
