#pragma once
// The report-mode list view's state and the pieces its message procedure,
// its input handling and its drawing share.

#include "platform/win/controls/control_common.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/controls/plain_scroll_bar.h"

#include <string>
#include <vector>

namespace win_controls {

struct ListColumn {
    std::string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int subItem = 0; // the sub-item whose texts the column shows
};

struct ListCell {
    std::string text;
    bool callback = false; // the parent supplies the text (LVN_GETDISPINFO)
};

struct ListRow {
    std::vector<ListCell> cells; // by sub-item
    int image = 0;
    LPARAM lParam = 0;
    UINT state = 0; // LVIS_*
};

struct ListViewState {
    HFONT font = nullptr;
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    int top = 0;     // first visible row
    int anchor = -1; // where a Shift+click range starts
    DWORD exStyle = 0;
    HIMAGELIST images[3] = {}; // by LVSIL_*
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBackground = CLR_DEFAULT;
    bool focused = false;
    bool redraw = true;
    // A press on a row, which becomes a click on release or a drag when
    // the mouse moves far enough first.
    bool pressed = false;
    int pressedItem = -1;
    POINT pressedAt{};
    bool thumbDrag = false;
    int thumbGrab = 0;
};

// Geometry.
inline int RowCount(const ListViewState& s)
{
    return static_cast<int>(s.rows.size());
}

int RowHeight(const ListViewState& s);
int HeaderHeight(HWND hwnd, const ListViewState& s);
bool ScrollBarShown(HWND hwnd, const ListViewState& s);
ScrollRange RangeOf(HWND hwnd, const ListViewState& s);
RECT RowsArea(HWND hwnd, const ListViewState& s);
int RowsPerPage(HWND hwnd, const ListViewState& s);
RECT RowRect(HWND hwnd, const ListViewState& s, int row);
// The left and right edges of column `index` (display order).
void ColumnEdges(const ListViewState& s, int index, int& left, int& right);
// The row and column under a client point; -1 where there is none.
void HitTest(HWND hwnd, const ListViewState& s, POINT p, int& row, int& column, UINT& flags);
void SetTopRow(HWND hwnd, ListViewState& s, int top);
void EnsureRowVisible(HWND hwnd, ListViewState& s, int row);
void Redraw(HWND hwnd, const ListViewState& s);

// A row's image index (asking the parent for a callback image); -1 for none.
int RowImage(HWND hwnd, const ListViewState& s, int row);
// The width the small images take at the start of the first column.
int ImageWidth(const ListViewState& s);
// A cell's text, asking the parent for a callback text.
std::string CellText(HWND hwnd, const ListViewState& s, int row, int subItem);
int TextWidth(HWND hwnd, const ListViewState& s, const std::string& text);

// Notifications to the parent; answers the parent's result.
LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header);
// Sets a row's state bits under mask, with LVN_ITEMCHANGED when they change.
void ChangeState(HWND hwnd, ListViewState& s, int row, UINT state, UINT mask);
// Only `row` selected and focused (or none for -1).
void SelectOnly(HWND hwnd, ListViewState& s, int row);

void PaintListView(HWND hwnd, ListViewState& s);
// A new one-image list holding the row's small image and label as drawn, for
// dragging; `at` receives the row's top-left in client coordinates.
HIMAGELIST CreateDragImage(HWND hwnd, ListViewState& s, int row, POINT* at);
// Mouse and keys; answer whether the message was taken.
LRESULT ListViewMouse(HWND hwnd, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam);
void ListViewKey(HWND hwnd, ListViewState& s, WPARAM key);

} // namespace win_controls
