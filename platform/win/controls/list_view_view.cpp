// The list view's geometry and drawing: a flat header row, then one row per
// item with a cell per column, the selection in the highlight colours (the
// first column, or the whole row with full-row select), optional grid lines
// and a plain scroll bar when the rows overflow.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/list_view_internal.h"

#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_controls {

namespace {

// Never below 1, so RowHeight, a divisor in RowsPerPage and HitTest, is at least 4.
int FontHeight(HFONT font)
{
    return std::max(1, LineHeightOf(font));
}

// CLR_DEFAULT maps to the given system colour and every other value passes through, CLR_NONE
// included, so callers test CLR_NONE before resolving.
COLORREF Resolve(COLORREF color, int sysColor)
{
    return color == CLR_DEFAULT ? GetSysColor(sysColor) : color;
}

} // namespace

// The taller of the font line plus 3 and the small icon plus 1: a 13-pixel font with 16-pixel
// icons gives max(16, 17) = 17. cy starts at 0, so when no icon size is reported the font alone
// decides.
int RowHeight(const ListViewState& s)
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy);
    return std::max(FontHeight(s.font) + 3, cy + 1);
}

// Zero when the small image list reports no size, else the icon width plus 4, room for the image
// drawn 2 pixels in from the cell: 16-pixel icons give 20.
int ImageWidth(const ListViewState& s)
{
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy)) return 0;
    return cx + 4;
}

// With LVS_NOCOLUMNHEADER the rows start at the top of the client area.
int HeaderHeight(HWND hwnd, const ListViewState& s)
{
    if (StyleOf(hwnd) & LVS_NOCOLUMNHEADER) return 0;
    return FontHeight(s.font) + 6;
}

// The client area below the header, narrowed by a scroll bar's width when the rows don't fit. With
// 181 pixels under the header and 17-pixel rows, 10 rows (170) fit but 11 (187) bring in the bar.
// The top is clamped to the bottom, so a short window gives an empty area, never an inverted one.
RECT RowsArea(HWND hwnd, const ListViewState& s)
{
    RECT area;
    GetClientRect(hwnd, &area);
    area.top = std::min(area.bottom, area.top + HeaderHeight(hwnd, s));
    int rows = static_cast<int>(s.rows.size());
    if (rows * RowHeight(s) > area.bottom - area.top)
        area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
    return area;
}

// Only RowsArea narrows the right edge, so a narrower area means the bar is shown.
bool ScrollBarShown(HWND hwnd, const ListViewState& s)
{
    RECT client, area = RowsArea(hwnd, s);
    GetClientRect(hwnd, &client);
    return area.right < client.right;
}

// Whole rows only, at least 1: 181 / 17 gives 10, and the partly shown row below is not counted.
int RowsPerPage(HWND hwnd, const ListViewState& s)
{
    RECT area = RowsArea(hwnd, s);
    return std::max(1, static_cast<int>(area.bottom - area.top) / RowHeight(s));
}

// Positions are rows: total is the item count, page the whole rows shown and pos the top row, as
// LayOutScrollBar expects.
ScrollRange RangeOf(HWND hwnd, const ListViewState& s)
{
    ScrollRange r;
    r.total = static_cast<int>(s.rows.size());
    r.page = RowsPerPage(hwnd, s);
    r.pos = s.top;
    return r;
}

// Edges in client x from 0, found by summing the widths before `index`. An index at or past the
// end gives left equal to the sum of all widths and right equal to left. With widths 100 and 60,
// index 1 gives 100..160 and index 2 gives 160..160.
void ColumnEdges(const ListViewState& s, int index, int& left, int& right)
{
    left = 0;
    for (int i = 0; i < index && i < static_cast<int>(s.columns.size()); ++i)
        left += s.columns[static_cast<std::size_t>(i)].width;
    right =
        left +
        (index < static_cast<int>(s.columns.size()) ? s.columns[static_cast<std::size_t>(index)].width : 0);
}

RECT RowRect(HWND hwnd, const ListViewState& s, int row)
{
    RECT area = RowsArea(hwnd, s);
    int left, right;
    // Asking for the column past the last puts the total width of all columns in left.
    ColumnEdges(s, static_cast<int>(s.columns.size()), left, right);
    int y = area.top + (row - s.top) * RowHeight(s);
    // The row spans from x 0 to the end of the last column, at least 1 pixel wide. Its y counts
    // from the top row, so rows above s.top get a y above the rows area.
    return RECT{0, y, std::max(left, 1), y + RowHeight(s)};
}

// row and column stay -1 unless the point lies on a listed row; flags is set on every path.
void HitTest(HWND hwnd, const ListViewState& s, POINT p, int& row, int& column, UINT& flags)
{
    row = column = -1;
    RECT area = RowsArea(hwnd, s);
    if (p.y < area.top) {
        flags = LVHT_ABOVE;
        return;
    }
    if (p.y >= area.bottom) {
        flags = LVHT_BELOW;
        return;
    }
    flags = LVHT_NOWHERE;
    // A point on the scroll bar strip is LVHT_NOWHERE with no row.
    if (p.x >= area.right) return;
    int index = s.top + (p.y - area.top) / RowHeight(s);
    // Below the last item but still inside the area: nowhere, row -1.
    if (index >= static_cast<int>(s.rows.size())) return;
    // A point right of the last column matches none and leaves column at -1, so neither branch
    // below sets the row.
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
        int left, right;
        ColumnEdges(s, c, left, right);
        if (p.x >= left && p.x < right) column = c;
    }
    // On the item: its first column, or anywhere on the row with full-row select.
    bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
    // With no columns, anything from x 0 rightwards counts as the label.
    if (column == 0 || (fullRow && column >= 0) || (s.columns.empty() && p.x >= 0)) {
        row = index;
        flags = LVHT_ONITEMLABEL;
    } else if (column > 0) {
        row = index; // a sub-item: the row is known, but it is no hit on the item
    }
}

void Redraw(HWND hwnd, const ListViewState& s)
{
    // Nothing is invalidated while s.redraw is clear; otherwise the whole client is invalidated
    // with erase.
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void SetTopRow(HWND hwnd, ListViewState& s, int top)
{
    // The top may not pass the row that fills the last page: 25 rows at 10 per page allow tops
    // 0..15, and fewer rows than a page keep it at 0. An unchanged top repaints nothing.
    int maxTop = std::max(0, static_cast<int>(s.rows.size()) - RowsPerPage(hwnd, s));
    top = std::clamp(top, 0, maxTop);
    if (top == s.top) return;
    s.top = top;
    Redraw(hwnd, s);
}

// Rows out of range are ignored. A row above the view becomes the top, and one below becomes the
// last whole row shown: row 20 at 10 per page sets the top to 11.
void EnsureRowVisible(HWND hwnd, ListViewState& s, int row)
{
    if (row < 0 || row >= static_cast<int>(s.rows.size())) return;
    if (row < s.top)
        SetTopRow(hwnd, s, row);
    else if (row >= s.top + RowsPerPage(hwnd, s))
        SetTopRow(hwnd, s, row - RowsPerPage(hwnd, s) + 1);
}

// Measured on the window's DC with the list font, or the default control font when none is set;
// the old font goes back before the DC is released.
int TextWidth(HWND hwnd, const ListViewState& s, const std::string& text)
{
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, s.font ? s.font : DefaultControlFont());
    SIZE size{};
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return size.cx;
}

namespace {

UINT AlignOf(int fmt)
{
    // The low two bits of fmt pick the alignment; any other value gives DT_LEFT.
    switch (fmt & 3) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// The bar spans the whole client width, over the scroll bar's strip too, and is not clipped. Each
// column gets a raised cell at its edges and its title inset 6 pixels, cut with an ellipsis when
// it does not fit.
void DrawHeader(HWND hwnd, const ListViewState& s, HDC hdc, const RECT& client)
{
    int height = HeaderHeight(hwnd, s);
    if (height == 0) return;
    RECT bar{client.left, client.top, client.right, client.top + height};
    FillSys(hdc, bar, COLOR_BTNFACE);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
        int left, right;
        ColumnEdges(s, c, left, right);
        RECT cell{left, bar.top, right, bar.bottom};
        RECT edge = cell;
        DrawEdge(hdc, &edge, BDR_RAISEDINNER, BF_RECT);
        RECT text{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
        const ListColumn& column = s.columns[static_cast<std::size_t>(c)];
        DrawText(hdc, column.text.c_str(), -1, &text,
                 AlignOf(column.fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

// Paints one row cell by cell. With no columns a single cell spans the rows area and shows
// sub-item 0, left-aligned. A selection shows only while the control has focus or has
// LVS_SHOWSELALWAYS, and it is drawn in the button face colour when the control is unfocused.
void DrawRow(HWND hwnd, ListViewState& s, HDC hdc, int row, const RECT& area)
{
    const ListRow& r = s.rows[static_cast<std::size_t>(row)];
    RECT box = RowRect(hwnd, s, row);
    bool selected = (r.state & LVIS_SELECTED) != 0;
    bool showSelection = selected && (s.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
    bool enabled = IsWindowEnabled(hwnd) != 0;
    COLORREF ink = enabled ? Resolve(s.textColor, COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF behind = Resolve(s.textBackground, COLOR_WINDOW);
    int columns = std::max<int>(1, static_cast<int>(s.columns.size()));
    for (int c = 0; c < columns; ++c) {
        int left = 0, right = area.right;
        if (!s.columns.empty()) ColumnEdges(s, c, left, right);
        // Cells are cut at the scroll bar's edge, and a cell lying wholly past it is skipped.
        RECT cell{left, box.top, std::min<LONG>(right, area.right), box.bottom};
        if (cell.right <= cell.left) continue;
        // The image strip is carved from the first cell, so the highlight and the label start
        // after it. The image is centred vertically: a 17-pixel row with 16-pixel icons puts it
        // (17 - 16) / 2 = 0 pixels below the row's top.
        if (c == 0 && ImageWidth(s) > 0) {
            // The row's small image, then the label beside it.
            int image = RowImage(hwnd, s, row);
            RECT under{cell.left, cell.top, std::min<LONG>(cell.left + ImageWidth(s), cell.right),
                       cell.bottom};
            if (s.textBackground != CLR_NONE) {
                HBRUSH brush = CreateSolidBrush(behind);
                FillRect(hdc, &under, brush);
                DeleteObject(brush);
            }
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy);
            // A negative index from RowImage leaves only the background under the strip.
            if (image >= 0)
                ImageList_Draw(s.images[LVSIL_SMALL], image, hdc, cell.left + 2,
                               cell.top + (RowHeight(s) - cy) / 2, ILD_TRANSPARENT);
            cell.left = under.right;
        }
        // Only the first cell lights up unless full-row select is on.
        bool lit = showSelection && (c == 0 || fullRow);
        if (lit) {
            FillSys(hdc, cell, s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        } else if (s.textBackground != CLR_NONE) {
            HBRUSH brush = CreateSolidBrush(behind);
            FillRect(hdc, &cell, brush);
            DeleteObject(brush);
        }
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, lit ? GetSysColor(s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : ink);
        int subItem = s.columns.empty() ? 0 : s.columns[static_cast<std::size_t>(c)].subItem;
        int format = s.columns.empty() ? LVCFMT_LEFT : s.columns[static_cast<std::size_t>(c)].fmt;
        std::string text = CellText(hwnd, s, row, subItem);
        // The text is inset 2 pixels after the image in the first column and 6 pixels in other
        // columns, with 6 pixels on the right of every cell.
        RECT inner{cell.left + (c == 0 ? 2 : 6), cell.top, cell.right - 6, cell.bottom};
        DrawText(hdc, text.c_str(), -1, &inner,
                 AlignOf(format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The focus rectangle needs both the control's focus and the row's LVIS_FOCUSED. It runs from
    // the image width to the end of the first column, or of the last column with full-row select.
    if (s.focused && (r.state & LVIS_FOCUSED)) {
        int left = 0, right = area.right;
        if (!s.columns.empty()) ColumnEdges(s, fullRow ? columns - 1 : 0, left, right);
        RECT focus{ImageWidth(s), box.top, std::min<LONG>(right, area.right), box.bottom};
        DrawFocusRect(hdc, &focus);
    }
}

// Horizontal lines fall on the last pixel of each row slot down the whole area, including the
// empty slots below the items; vertical lines fall on the last pixel of each column. The pen is
// swapped out and deleted in one step at the end.
void DrawGrid(const ListViewState& s, HDC hdc, const RECT& area)
{
    HGDIOBJ old = SelectObject(hdc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)));
    for (int y = area.top + RowHeight(s) - 1; y < area.bottom; y += RowHeight(s)) {
        MoveToEx(hdc, area.left, y, nullptr);
        LineTo(hdc, area.right, y);
    }
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
        int left, right;
        ColumnEdges(s, c, left, right);
        MoveToEx(hdc, right - 1, area.top, nullptr);
        LineTo(hdc, right - 1, area.bottom);
    }
    DeleteObject(SelectObject(hdc, old));
}

} // namespace

// Only the rows area gets the background fill; the header and the scroll bar paint their own
// parts. The rows and the grid are drawn under a clip to the rows area, saved and restored around
// them, so a partly visible last row cannot spill onto the header or the scroll bar.
void PaintListView(HWND hwnd, ListViewState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT client, area = RowsArea(hwnd, s);
        GetClientRect(hwnd, &client);
        if (s.background != CLR_NONE) {
            HBRUSH brush = CreateSolidBrush(Resolve(s.background, COLOR_WINDOW));
            FillRect(hdc, &area, brush);
            DeleteObject(brush);
        }
        DrawHeader(hwnd, s, hdc, client);
        SaveDC(hdc);
        IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
        // One row more than a page, for the partial row at the bottom, but no further than the
        // last item: 25 rows, top 10 and 10 per page draw rows 10..20.
        int last = std::min(static_cast<int>(s.rows.size()), s.top + RowsPerPage(hwnd, s) + 1);
        for (int row = s.top; row < last; ++row)
            DrawRow(hwnd, s, hdc, row, area);
        if (s.exStyle & LVS_EX_GRIDLINES) DrawGrid(s, hdc, area);
        RestoreDC(hdc, -1);
        // The bar fills the client height below the header at the right edge and is laid out from
        // the same row range that scrolling uses.
        if (ScrollBarShown(hwnd, s)) {
            RECT bar = client;
            bar.top = area.top;
            DrawScrollBar(hdc, LayOutScrollBar(bar, RangeOf(hwnd, s)), IsWindowEnabled(hwnd) != 0);
        }
    });
}

// Builds a one-image list with the row's small image and label over the window colour, sized to
// fit: 16-pixel icons and a 50-pixel label give 20 + 50 + 6 = 76 pixels wide by the row height. A
// row out of range gives null. When `at` is given, it receives the row's top-left in client
// coordinates, which is x 0 and the row's y.
HIMAGELIST CreateDragImage(HWND hwnd, ListViewState& s, int row, POINT* at)
{
    if (row < 0 || row >= static_cast<int>(s.rows.size())) return nullptr;
    std::string label = CellText(hwnd, s, row, 0);
    int width = ImageWidth(s) + TextWidth(hwnd, s, label) + 6, height = RowHeight(s);
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    // The screen DC is needed only to make the bitmap and the memory DC compatible with it.
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    HGDIOBJ oldFont = SelectObject(dc, s.font ? s.font : DefaultControlFont());
    RECT all{0, 0, width, height};
    FillSys(dc, all, COLOR_WINDOW);
    int image = RowImage(hwnd, s, row);
    int cx = 0, cy = 0;
    if (image >= 0 && ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy))
        ImageList_Draw(s.images[LVSIL_SMALL], image, dc, 2, (height - cy) / 2, ILD_NORMAL);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text{ImageWidth(s) + 2, 0, width, height};
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ImageList_Add(list, picture, nullptr);
    DeleteObject(picture);
    if (at) {
        RECT r = RowRect(hwnd, s, row);
        *at = POINT{r.left, r.top};
    }
    return list;
}

} // namespace win_controls
