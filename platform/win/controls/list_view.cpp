// Report-mode list views ("SysListView32"): columns, rows with a text per
// sub-item (or a text the parent supplies on demand), an lParam per row,
// the selected and focused states, finding, sorting through the program's
// comparison, colours, and the LVN_*/NM_* notifications. Bad indices
// answer FALSE or -1 and change nothing.
#include "platform/win/controls/list_view_internal.h"

#include "platform/base/ascii.h"
#include "platform/win/core/text_util.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace win_controls {
namespace {

// This is the size of the buffer offered to the parent for LVN_GETDISPINFO text.
constexpr int kCallbackTextMax = 260;

bool ValidRow(const ListViewState& s, int row)
{
    // Every message that takes a row index is checked against the current row count here before
    // the rows are touched.
    return row >= 0 && row < RowCount(s);
}

ListCell& CellOf(ListRow& row, int subItem)
{
    // A row's cells grow on demand. For example, setting sub-item 3 of a one-cell row creates
    // empty cells 1 and 2.
    if (static_cast<int>(row.cells.size()) <= subItem)
        row.cells.resize(static_cast<std::size_t>(subItem) + 1);
    return row.cells[static_cast<std::size_t>(subItem)];
}

void SetCellText(ListRow& row, int subItem, const char* text)
{
    ListCell& cell = CellOf(row, subItem);
    // LPSTR_TEXTCALLBACK is recognised by pointer, not by content. Such a cell stores no text, and
    // CellText asks the parent each time; a null text stores an empty string.
    cell.callback = text == LPSTR_TEXTCALLBACK;
    cell.text = cell.callback || !text ? std::string() : std::string(text);
}

// ------------------------------------------------------------------ columns

LRESULT InsertColumn(HWND hwnd, ListViewState& s, WPARAM index, const LVCOLUMN* c)
{
    if (!c) return -1;
    // An index that is negative as an int inserts first, and one past the end appends. For
    // example, with 2 columns, index 7 inserts at 2.
    auto at = std::min<std::size_t>(static_cast<std::size_t>(static_cast<int>(index) < 0 ? 0 : index),
                                    s.columns.size());
    ListColumn column;
    if (c->mask & LVCF_TEXT) column.text = c->pszText ? c->pszText : "";
    if (c->mask & LVCF_WIDTH) column.width = std::max(0, c->cx);
    if (c->mask & LVCF_FMT) column.fmt = c->fmt;
    // Without LVCF_SUBITEM, a column shows the sub-item equal to its insert position, and existing
    // columns keep their sub-item numbers.
    column.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : static_cast<int>(at);
    s.columns.insert(s.columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    Redraw(hwnd, s);
    // Returns the position actually used, which may differ from the one requested.
    return static_cast<LRESULT>(at);
}

bool ValidColumn(const ListViewState& s, WPARAM index)
{
    // The index is read as an int, so a wrapped negative WPARAM is rejected.
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < static_cast<int>(s.columns.size());
}

LRESULT SetColumn(HWND hwnd, ListViewState& s, WPARAM index, const LVCOLUMN* c)
{
    if (!c || !ValidColumn(s, index)) return FALSE;
    ListColumn& column = s.columns[index];
    if (c->mask & LVCF_TEXT) column.text = c->pszText ? c->pszText : "";
    if (c->mask & LVCF_WIDTH) column.width = std::max(0, c->cx);
    if (c->mask & LVCF_FMT) column.fmt = c->fmt;
    if (c->mask & LVCF_SUBITEM) column.subItem = c->iSubItem;
    Redraw(hwnd, s);
    return TRUE;
}

LRESULT GetColumn(const ListViewState& s, WPARAM index, LVCOLUMN* c)
{
    if (!c || !ValidColumn(s, index)) return FALSE;
    const ListColumn& column = s.columns[index];
    // Only the fields named in the caller's mask are written back.
    if (c->mask & LVCF_TEXT) win_detail::CopyText(column.text, c->pszText, c->cchTextMax);
    if (c->mask & LVCF_WIDTH) c->cx = column.width;
    if (c->mask & LVCF_FMT) c->fmt = column.fmt;
    if (c->mask & LVCF_SUBITEM) c->iSubItem = column.subItem;
    return TRUE;
}

LRESULT SetColumnWidth(HWND hwnd, ListViewState& s, WPARAM index, LPARAM width)
{
    if (!ValidColumn(s, index)) return FALSE;
    ListColumn& column = s.columns[index];
    auto cx = static_cast<int>(width);
    // In both auto-size modes the widest cell wins. LVSCW_AUTOSIZE_USEHEADER also counts the
    // header text, and each measured text gets 12 pixels of padding.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(hwnd, s, column.text) + 12 : 0;
        for (int row = 0; row < RowCount(s); ++row)
            widest = std::max(widest, TextWidth(hwnd, s, CellText(hwnd, s, row, column.subItem)) + 12);
        // The last column, sized by its header, fills the rest of the width.
        if (cx == LVSCW_AUTOSIZE_USEHEADER && index + 1 == s.columns.size()) {
            int left, right;
            ColumnEdges(s, static_cast<int>(index), left, right);
            RECT area = RowsArea(hwnd, s);
            // For example, a last column whose left edge is at 300 in a rows area ending at 500
            // becomes at least 200 wide.
            widest = std::max(widest, static_cast<int>(area.right) - left);
        }
        cx = widest;
    }
    // Any other negative width is refused and the column keeps its width.
    if (cx < 0) return FALSE;
    column.width = cx;
    Redraw(hwnd, s);
    return TRUE;
}

// -------------------------------------------------------------------- items

void Notify(HWND hwnd, UINT code, int row, LPARAM lParam)
{
    // Only iItem and lParam are set here; SendNotify fills in the header.
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.lParam = lParam;
    SendNotify(hwnd, code, &nm.hdr);
}

LRESULT InsertItem(HWND hwnd, ListViewState& s, const LVITEM* item)
{
    // Rows are created only through sub-item 0; other sub-items are filled later with LVM_SETITEM
    // or LVM_SETITEMTEXT.
    if (!item || item->iSubItem != 0) return -1;
    // Out-of-range positions are clamped: -5 inserts first, and anything past the end appends.
    int at = std::clamp(item->iItem, 0, RowCount(s));
    ListRow row;
    SetCellText(row, 0, (item->mask & LVIF_TEXT) ? item->pszText : "");
    if (item->mask & LVIF_PARAM) row.lParam = item->lParam;
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    // Only bits allowed by stateMask are kept. They are applied after the row exists and
    // LVN_INSERTITEM has gone out, so any LVN_ITEMCHANGED follows the insert.
    UINT state = (item->mask & LVIF_STATE) ? (item->state & item->stateMask) : 0;
    s.rows.insert(s.rows.begin() + at, std::move(row));
    // anchor is a row index, so a row inserted at or above it shifts it down by one.
    if (s.anchor >= at) ++s.anchor;
    Redraw(hwnd, s);
    Notify(hwnd, LVN_INSERTITEM, at, item->lParam);
    if (state) ChangeState(hwnd, s, at, state, state);
    return at;
}

LRESULT SetItem(HWND hwnd, ListViewState& s, const LVITEM* item)
{
    if (!item || !ValidRow(s, item->iItem) || item->iSubItem < 0) return FALSE;
    ListRow& row = s.rows[static_cast<std::size_t>(item->iItem)];
    // Text can go to any sub-item, but lParam, image and state belong to the row and are taken
    // only through sub-item 0.
    if (item->mask & LVIF_TEXT) SetCellText(row, item->iSubItem, item->pszText);
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_PARAM) row.lParam = item->lParam;
        if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    }
    Redraw(hwnd, s);
    // State is applied last, so its LVN_ITEMCHANGED sees the row's other new values.
    if (item->iSubItem == 0 && (item->mask & LVIF_STATE))
        ChangeState(hwnd, s, item->iItem, item->state, item->stateMask);
    return TRUE;
}

LRESULT GetItem(HWND hwnd, ListViewState& s, LVITEM* item)
{
    if (!item || !ValidRow(s, item->iItem) || item->iSubItem < 0) return FALSE;
    const ListRow& row = s.rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT)
        win_detail::CopyText(CellText(hwnd, s, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_PARAM) item->lParam = row.lParam;
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    // state reports only the bits named in stateMask.
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

LRESULT DeleteItem(HWND hwnd, ListViewState& s, WPARAM index)
{
    int at = static_cast<int>(index);
    if (!ValidRow(s, at)) return FALSE;
    // The parent hears of the row (and frees what its lParam holds) first.
    Notify(hwnd, LVN_DELETEITEM, at, s.rows[static_cast<std::size_t>(at)].lParam);
    // The notification may have changed the rows, so the index is checked again before erasing.
    if (!ValidRow(s, at)) return FALSE;
    s.rows.erase(s.rows.begin() + at);
    // Deleting the anchor row clears the anchor; an anchor after the deleted row moves up one.
    if (s.anchor == at) s.anchor = -1;
    if (s.anchor > at) --s.anchor;
    // top is pulled back so a full page still shows when rows near the end go away. For example,
    // with 10 rows and 4 per page, top 7 becomes 5 after one delete.
    s.top = std::clamp(s.top, 0, std::max(0, RowCount(s) - RowsPerPage(hwnd, s)));
    Redraw(hwnd, s);
    return TRUE;
}

LRESULT DeleteAllItems(HWND hwnd, ListViewState& s)
{
    // LVN_DELETEALLITEMS answered TRUE spares the per-row notifications.
    NMLISTVIEW nm{};
    nm.iItem = -1;
    bool quiet = SendNotify(hwnd, LVN_DELETEALLITEMS, &nm.hdr) != 0;
    std::vector<ListRow> rows;
    // The rows are moved out before any LVN_DELETEITEM is sent, so the control is already empty
    // while the parent hears of each row. The indices reported are the rows' old positions.
    rows.swap(s.rows);
    s.top = 0;
    s.anchor = -1;
    Redraw(hwnd, s);
    if (!quiet)
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            Notify(hwnd, LVN_DELETEITEM, i, rows[static_cast<std::size_t>(i)].lParam);
    return TRUE;
}

LRESULT SetItemState(HWND hwnd, ListViewState& s, WPARAM index, const LVITEM* item)
{
    if (!item) return FALSE;
    int at = static_cast<int>(index);
    // An index of -1 applies the change to every row.
    if (at == -1) {
        bool single = (StyleOf(hwnd) & LVS_SINGLESEL) != 0;
        // A single-selection list refuses to select every row.
        if (single && (item->stateMask & item->state & LVIS_SELECTED)) return FALSE;
        for (int row = 0; row < RowCount(s); ++row)
            ChangeState(hwnd, s, row, item->state, item->stateMask & ~LVIS_FOCUSED);
        return TRUE;
    }
    if (!ValidRow(s, at)) return FALSE;
    ChangeState(hwnd, s, at, item->state, item->stateMask);
    return TRUE;
}

bool RowMatches(const ListViewState& s, int row, UINT flags)
{
    // A row matches when it has every state the flags ask for; with neither flag, every row
    // matches.
    UINT state = s.rows[static_cast<std::size_t>(row)].state;
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) return false;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) return false;
    return true;
}

LRESULT GetNextItem(const ListViewState& s, WPARAM start, LPARAM flags)
{
    auto from = static_cast<int>(start);
    auto f = static_cast<UINT>(flags);
    // LVNI_ABOVE searches upward, and every other flag searches downward.
    int step = (f & LVNI_ABOVE) ? -1 : 1;
    // The search begins after start. -1 going down begins at row 0; going up there is nothing
    // before -1, so the answer is -1.
    int row = from < 0 ? (step > 0 ? 0 : -1) : from + step;
    for (; row >= 0 && row < RowCount(s); row += step)
        if (RowMatches(s, row, f)) return row;
    return -1;
}

LRESULT FindItem(HWND hwnd, ListViewState& s, WPARAM start, const LVFINDINFO* find)
{
    if (!find || s.rows.empty()) return -1;
    auto from = static_cast<int>(start);
    // An out-of-range start acts like -1, so the search begins at row 0.
    if (from < -1 || from >= RowCount(s)) from = -1;
    // Matching compares sub-item 0, ignoring ASCII case.
    std::string want = AsciiLower((find->flags & LVFI_STRING) && find->psz ? find->psz : "");
    int count = RowCount(s);
    // Without LVFI_WRAP only rows after start are tried: 5 rows from start 2 tries rows 3 and 4.
    // With wrap, all 5 are tried in the order 3, 4, 0, 1, 2.
    int span = (find->flags & LVFI_WRAP) ? count : count - (from + 1);
    for (int n = 1; n <= span; ++n) {
        int row = (from + n) % count;
        // LVFI_PARAM takes precedence over any string flags.
        if (find->flags & LVFI_PARAM) {
            if (s.rows[static_cast<std::size_t>(row)].lParam == find->lParam) return row;
            continue;
        }
        // A search with neither flag finds nothing.
        if (!(find->flags & LVFI_STRING)) continue;
        std::string have = AsciiLower(CellText(hwnd, s, row, 0));
        // LVFI_PARTIAL matches a prefix, so an empty wanted string then matches the first row
        // tried.
        bool hit = (find->flags & LVFI_PARTIAL) ? have.compare(0, want.size(), want) == 0 : have == want;
        if (hit) return row;
    }
    return -1;
}

LRESULT ItemRect(HWND hwnd, const ListViewState& s, WPARAM index, RECT* rect)
{
    if (!rect || !ValidRow(s, static_cast<int>(index))) return FALSE;
    // The caller passes the LVIR_* code in left, and it is read before rect is overwritten.
    int code = rect->left;
    RECT r = RowRect(hwnd, s, static_cast<int>(index));
    if (code == LVIR_LABEL || code == LVIR_ICON) {
        int left, right;
        ColumnEdges(s, 0, left, right);
        // Label and icon boxes stop at the first column's right edge; other codes get the whole
        // row.
        if (!s.columns.empty()) r.right = right;
        // The icon box spans the image width from the row's left edge, and the label starts right
        // after it.
        if (code == LVIR_ICON) r.right = r.left + ImageWidth(s);
        if (code == LVIR_LABEL) r.left += ImageWidth(s);
    }
    *rect = r;
    return TRUE;
}

LRESULT HitTestMessage(HWND hwnd, const ListViewState& s, LVHITTESTINFO* info, bool subItems)
{
    if (!info) return -1;
    int row, column;
    HitTest(hwnd, s, info->pt, row, column, info->flags);
    // A plain hit test reports a row only when the point is on the item; a sub-item test reports
    // any row under the point.
    info->iItem = (info->flags & LVHT_ONITEM) || (subItems && row >= 0) ? row : -1;
    if (subItems) {
        // Columns are reported by their subItem number, not by their position.
        info->iSubItem = column >= 0 ? s.columns[static_cast<std::size_t>(column)].subItem : -1;
        // A hit in any column after the first counts as a hit on the label.
        if (row >= 0 && column > 0) info->flags = LVHT_ONITEMLABEL;
    }
    return info->iItem;
}

// Merge sort that stays within bounds whatever the program's comparison
// answers (it need not be consistent, nor ever answer "equal").
void SortRows(std::vector<ListRow>& rows, PFNLVCOMPARE compare, LPARAM sortParam)
{
    // Lists of 0 or 1 rows are already sorted. Each level moves its halves out, sorts them, and
    // merges them back into rows.
    if (rows.size() < 2) return;
    std::size_t mid = rows.size() / 2;
    std::vector<ListRow> left(std::make_move_iterator(rows.begin()),
                              std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(mid)));
    std::vector<ListRow> right(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(mid)),
                               std::make_move_iterator(rows.end()));
    SortRows(left, compare, sortParam);
    SortRows(right, compare, sortParam);
    std::size_t i = 0, j = 0, k = 0;
    // Each step makes one comparison and always consumes one row, so k never passes rows.size()
    // whatever compare returns.
    while (i < left.size() && j < right.size()) {
        // Only a strictly negative answer for right-before-left takes the right row, so rows that
        // compare equal keep their order.
        if (compare(right[j].lParam, left[i].lParam, sortParam) < 0)
            rows[k++] = std::move(right[j++]);
        else
            rows[k++] = std::move(left[i++]);
    }
    while (i < left.size())
        rows[k++] = std::move(left[i++]);
    while (j < right.size())
        rows[k++] = std::move(right[j++]);
}

LRESULT SetColor(HWND hwnd, ListViewState& s, COLORREF& slot, LPARAM color)
{
    // Colours are stored as given, CLR_DEFAULT included; the getters turn CLR_DEFAULT into system
    // colours.
    slot = static_cast<COLORREF>(color);
    Redraw(hwnd, s);
    return TRUE;
}

LRESULT Command(HWND hwnd, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case LVM_INSERTCOLUMN:
        return InsertColumn(hwnd, s, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN:
        return SetColumn(hwnd, s, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN:
        return GetColumn(s, wParam, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
        if (!ValidColumn(s, wParam)) return FALSE;
        s.columns.erase(s.columns.begin() + static_cast<std::ptrdiff_t>(wParam));
        Redraw(hwnd, s);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        // A bad column index answers a width of 0.
        return ValidColumn(s, wParam) ? s.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        return SetColumnWidth(hwnd, s, wParam, lParam);
    case LVM_INSERTITEM:
        return InsertItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM:
        return SetItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM:
        return GetItem(hwnd, s, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || !ValidRow(s, static_cast<int>(wParam)) || item->iSubItem < 0) return FALSE;
        SetCellText(s.rows[wParam], item->iSubItem, item->pszText);
        Redraw(hwnd, s);
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || !ValidRow(s, static_cast<int>(wParam)) || item->iSubItem < 0) return 0;
        return win_detail::CopyText(CellText(hwnd, s, static_cast<int>(wParam), item->iSubItem),
                                    item->pszText, item->cchTextMax);
    }
    case LVM_DELETEITEM:
        return DeleteItem(hwnd, s, wParam);
    case LVM_DELETEALLITEMS:
        return DeleteAllItems(hwnd, s);
    case LVM_GETITEMCOUNT:
        return RowCount(s);
    case LVM_SETIMAGELIST: {
        // Only slots 0 through LVSIL_STATE exist; any other slot is refused with a null list.
        if (wParam > LVSIL_STATE) return 0;
        HIMAGELIST old = s.images[wParam];
        s.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw(hwnd, s);
        // The previous list is handed back to the caller and is not destroyed here.
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(
            CreateDragImage(hwnd, s, static_cast<int>(wParam), reinterpret_cast<POINT*>(lParam)));
    case LVM_GETIMAGELIST:
        return wParam > LVSIL_STATE ? 0 : reinterpret_cast<LRESULT>(s.images[wParam]);
    case LVM_SETITEMSTATE:
        return SetItemState(hwnd, s, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
        if (!ValidRow(s, static_cast<int>(wParam))) return 0;
        // lParam is a mask, so only those state bits are returned.
        return static_cast<LRESULT>(s.rows[wParam].state & static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.rows.begin(), s.rows.end(),
                             [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM:
        return GetNextItem(s, wParam, lParam);
    case LVM_FINDITEM:
        return FindItem(hwnd, s, wParam, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETITEMRECT:
        return ItemRect(hwnd, s, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST:
        return HitTestMessage(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST:
        return HitTestMessage(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
        if (!ValidRow(s, static_cast<int>(wParam))) return FALSE;
        EnsureRowVisible(hwnd, s, static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS:
        Redraw(hwnd, s);
        return TRUE;
    case LVM_GETTOPINDEX:
        return s.top;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage(hwnd, s);
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!compare) return FALSE;
        // wParam reaches the comparison as its third argument. The comparison sees each row's
        // lParam, never its index.
        SortRows(s.rows, compare, static_cast<LPARAM>(wParam));
        // Sorting moves rows, so the anchor index no longer means anything and is cleared.
        s.anchor = -1;
        Redraw(hwnd, s);
        return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s.exStyle;
        // A wParam of 0 means all bits. For example, wParam 0x4 with lParam 0 clears only bit 0x4,
        // leaving the rest; the old style is returned.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Redraw(hwnd, s);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(s.exStyle);
    case LVM_SETBKCOLOR:
        return SetColor(hwnd, s, s.background, lParam);
    case LVM_GETBKCOLOR:
        // CLR_DEFAULT reads back as the matching system colour.
        return static_cast<LRESULT>(s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background);
    case LVM_SETTEXTCOLOR:
        return SetColor(hwnd, s, s.textColor, lParam);
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(s.textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s.textColor);
    case LVM_SETTEXTBKCOLOR:
        return SetColor(hwnd, s, s.textBackground, lParam);
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(s.textBackground == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW)
                                                                    : s.textBackground);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header)
{
    // The header is always filled from this window before sending, so callers need only zero it.
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetWindowLongPtr(hwnd, GWLP_ID));
    header->code = code;
    HWND parent = GetParent(hwnd);
    // Without a parent nothing is sent, and the answer is 0.
    if (!parent) return 0;
    return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(header->idFrom),
                       reinterpret_cast<LPARAM>(header));
}

std::string CellText(HWND hwnd, const ListViewState& s, int row, int subItem)
{
    if (!ValidRow(s, row) || subItem < 0) return {};
    const ListRow& r = s.rows[static_cast<std::size_t>(row)];
    // A sub-item that was never set has no cell and reads as empty.
    if (subItem >= static_cast<int>(r.cells.size())) return {};
    const ListCell& cell = r.cells[static_cast<std::size_t>(subItem)];
    if (!cell.callback) return cell.text;
    char buffer[kCallbackTextMax] = {};
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    // cchTextMax tells the parent how much of the buffer it may fill.
    info.item.cchTextMax = kCallbackTextMax;
    info.item.lParam = r.lParam;
    SendNotify(hwnd, LVN_GETDISPINFO, &info.hdr);
    // The parent may fill our buffer or point at its own text.
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return {};
    // strnlen keeps the copy inside the buffer even if the parent did not terminate the string.
    if (info.item.pszText == buffer) return std::string(buffer, strnlen(buffer, sizeof buffer));
    // Otherwise the parent's own text is copied at once, so it needs to stay valid only during the
    // notification.
    return std::string(info.item.pszText);
}

int RowImage(HWND hwnd, const ListViewState& s, int row)
{
    if (!ValidRow(s, row)) return -1;
    const ListRow& r = s.rows[static_cast<std::size_t>(row)];
    // I_IMAGECALLBACK asks the parent for the image each time; a request the parent leaves
    // unanswered stays -1.
    if (r.image != I_IMAGECALLBACK) return r.image;
    NMLVDISPINFO info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = row;
    info.item.iImage = -1;
    info.item.lParam = r.lParam;
    SendNotify(hwnd, LVN_GETDISPINFO, &info.hdr);
    return info.item.iImage;
}

void ChangeState(HWND hwnd, ListViewState& s, int row, UINT state, UINT mask)
{
    if (!ValidRow(s, row)) return;
    // Only the selected and focused bits can change here; any other bits in the mask are ignored.
    mask &= LVIS_SELECTED | LVIS_FOCUSED;
    // One selected row at most with LVS_SINGLESEL, one focused row always.
    if (state & mask & LVIS_SELECTED && (StyleOf(hwnd) & LVS_SINGLESEL))
        for (int other = 0; other < RowCount(s); ++other)
            if (other != row) ChangeState(hwnd, s, other, 0, LVIS_SELECTED);
    if (state & mask & LVIS_FOCUSED)
        for (int other = 0; other < RowCount(s); ++other)
            if (other != row) ChangeState(hwnd, s, other, 0, LVIS_FOCUSED);
    // The cleared rows' LVN_ITEMCHANGED notifications reached the parent, which may have deleted
    // rows, so row is checked again.
    if (!ValidRow(s, row)) return;
    ListRow& r = s.rows[static_cast<std::size_t>(row)];
    UINT old = r.state;
    r.state = (old & ~mask) | (state & mask);
    // If the state is unchanged, nothing is repainted or sent.
    if (r.state == old) return;
    Redraw(hwnd, s);
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = r.state;
    nm.uOldState = old;
    nm.lParam = r.lParam;
    SendNotify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
}

void SelectOnly(HWND hwnd, ListViewState& s, int row)
{
    // Every other row is deselected first. ChangeState then moves the focus away from the others
    // when row takes it.
    for (int other = 0; other < RowCount(s); ++other)
        if (other != row) ChangeState(hwnd, s, other, 0, LVIS_SELECTED);
    // An invalid row leaves the whole list deselected.
    if (ValidRow(s, row))
        ChangeState(hwnd, s, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ListViewState>(hwnd, msg);
    // With no state for this window, the message gets default handling.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The parent frees what the rows' lParams hold.
        if (!s->rows.empty()) DeleteAllItems(hwnd, *s);
        // Image lists are destroyed unless LVS_SHAREIMAGELISTS is set; std::exchange nulls each
        // slot as it goes.
        if (!(StyleOf(hwnd) & LVS_SHAREIMAGELISTS))
            for (HIMAGELIST& list : s->images)
                ImageList_Destroy(std::exchange(list, nullptr));
        return 0;
    case WM_PAINT:
        PaintListView(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        // Claiming the erase leaves all background filling to painting.
        return 1;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // A nonzero LOWORD(lParam) asks for a repaint with the new font.
        if (LOWORD(lParam)) Redraw(hwnd, *s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        // Turning redraw back on repaints the whole window; turning it off invalidates nothing.
        if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        SetTopRow(hwnd, *s, s->top);
        return 0;
    case WM_GETDLGCODE:
        // Arrow keys and characters reach the control even inside a dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        s->focused = msg == WM_SETFOCUS;
        Redraw(hwnd, *s);
        NMHDR nm{};
        SendNotify(hwnd, s->focused ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
        return 0;
    }
    case WM_ENABLE:
        Redraw(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        ListViewKey(hwnd, *s, wParam);
        return 0;
    default:
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return ListViewMouse(hwnd, *s, msg, wParam, lParam);
        // WM_CAPTURECHANGED lies outside the mouse message range, so it is routed to the mouse
        // handler separately.
        if (msg == WM_CAPTURECHANGED) return ListViewMouse(hwnd, *s, msg, wParam, lParam);
        // Every LVM_* message goes to Command, and those it does not handle fall through to
        // DefWindowProc.
        if (msg >= LVM_FIRST && msg <= LVM_LAST) return Command(hwnd, *s, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
