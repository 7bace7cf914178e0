// The menu-bar operations of CQorOwnerDrawMenu: the bar's items as the frame
// lays them out (GetMenuItemRect), its rows, and the skin behind the free
// part of each row.

#include "controls/owner_draw_menu.h"

#include "platform/afx/win_app.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// What a frame that is not given stands for: the application's main window.
HWND FrameWindow(CWnd* frame)
{
    if (!frame) frame = AfxGetMainWnd();
    return frame ? frame->GetSafeHwnd() : nullptr;
}

// A row of the bar on the screen.
struct BarRow {
    int itemCount = 0;
    RECT extent{}; // top and bottom of the row, right edge of its last item
};

std::vector<BarRow> RowsOf(const std::vector<RECT>& items)
{
    std::vector<BarRow> rows;
    LONG top = -1;
    for (const RECT& r : items) {
        if (rows.empty() || r.top != top) rows.push_back(BarRow{0, RECT{r.left, r.top, r.right, r.bottom}});
        top = r.top;
        ++rows.back().itemCount;
        rows.back().extent.right = r.right;
    }
    return rows;
}

} // namespace

std::vector<RECT> CQorOwnerDrawMenu::ItemRects(CWnd* frame) const
{
    std::vector<RECT> rects;
    HWND hwnd = FrameWindow(frame);
    const int count = GetMenuItemCount();
    for (int i = 0; hwnd && i < count; ++i) {
        RECT r{};
        if (!::GetMenuItemRect(hwnd, GetSafeHmenu(), static_cast<UINT>(i), &r)) break;
        rects.push_back(r);
    }
    return rects;
}

int CQorOwnerDrawMenu::GetTotalItemWidth(CWnd* frame) const
{
    int total = 0;
    for (const RECT& r : ItemRects(frame))
        total += r.right - r.left;
    return total;
}

int CQorOwnerDrawMenu::GetMenuBarHeight(CWnd* frame) const
{
    int height = 0;
    LONG top = 0;
    for (const RECT& r : ItemRects(frame)) {
        if (r.top != top) height += r.bottom - r.top;
        top = r.top;
    }
    return height;
}

int CQorOwnerDrawMenu::GetMenuBarRows(std::vector<MenuBarRow>* rows, CWnd* frame) const
{
    const std::vector<BarRow> found = RowsOf(ItemRects(frame));
    if (rows)
        for (const BarRow& row : found)
            rows->push_back(MenuBarRow{static_cast<WORD>(row.itemCount), static_cast<short>(row.extent.right)});
    return static_cast<int>(found.size());
}

int CQorOwnerDrawMenu::CountMenuBarRows(int width, CWnd* frame) const
{
    // The bar spans the frame inside its side borders; without a frame, the
    // borders of a sizable frame with a little room to spare.
    int borders = 17;
    if (HWND hwnd = FrameWindow(frame)) {
        RECT window{}, client{};
        ::GetWindowRect(hwnd, &window);
        ::GetClientRect(hwnd, &client);
        borders = (window.right - window.left) - (client.right - client.left);
    }
    const int barWidth = width - borders;
    int rows = 1, x = 0;
    const std::vector<RECT> items = ItemRects(frame);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int itemWidth = items[i].right - items[i].left;
        const bool breaks = (GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0;
        if (x > 0 && (breaks || x + itemWidth > barWidth)) {
            ++rows;
            x = 0;
        }
        x += itemWidth;
    }
    return rows;
}

void CQorOwnerDrawMenu::PaintMenuBarBackground(CWnd* frame, CDib* skin, int skinX, int skinY, int tileWidth) const
{
    if (!frame || !frame->GetSafeHwnd() || !skin || tileWidth <= 0) return;
    HWND hwnd = frame->GetSafeHwnd();
    RECT client{}, window{};
    ::GetClientRect(hwnd, &client);
    if (client.right <= client.left) return;
    ::GetWindowRect(hwnd, &window);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(hwnd, &clientOrigin);
    // The window DC's coordinates start at the window's corner.
    const int barRight = clientOrigin.x + client.right - window.left;

    const std::vector<BarRow> rows = RowsOf(ItemRects(frame));
    if (rows.empty()) return;
    CWindowDC dc(frame);
    for (const BarRow& row : rows) {
        const int x0 = row.extent.right - window.left;
        const int y = row.extent.top - window.top;
        const int height = row.extent.bottom - row.extent.top;
        const int span = barRight - x0;
        if (span <= 0 || height <= 0) continue;
        int x = x0;
        for (int tile = 0; tile < span / tileWidth; ++tile, x += tileWidth)
            skin->DrawRegion(dc, x, y, skinX, skinY, tileWidth, height);
        if (span % tileWidth != 0) skin->DrawRegion(dc, x, y, skinX, skinY, span % tileWidth, height);
    }
}
