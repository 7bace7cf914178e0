// Scrolling a window's client area: its pixels move inside its top-level
// window's bitmap, and what no pixel covers any more is left to repaint.

#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"

using namespace win_detail;

namespace {

// Copies the pixels of `from` to `from` moved by (dx, dy), changing only
// pixels inside `clip` (client coordinates of hwnd).
void MovePixels(HWND hwnd, const RECT& from, const RECT& clip, int dx, int dy)
{
    const int width = RectWidth(from), height = RectHeight(from);
    if (width <= 0 || height <= 0) return;
    HDC window = GetDC(hwnd);
    if (!window) return;
    // Through a copy: source and destination overlap.
    HDC copy = CreateCompatibleDC(window);
    HBITMAP bits = CreateCompatibleBitmap(window, width, height);
    HGDIOBJ old = SelectObject(copy, bits);
    BitBlt(copy, 0, 0, width, height, window, from.left, from.top, SRCCOPY);
    IntersectClipRect(window, clip.left, clip.top, clip.right, clip.bottom);
    BitBlt(window, from.left + dx, from.top + dy, width, height, copy, 0, 0, SRCCOPY);
    SelectObject(copy, old);
    DeleteObject(bits);
    DeleteDC(copy);
    ReleaseDC(hwnd, window);
}

// The window's pending update region moves with the pixels it covers.
void MoveUpdateRegion(HWND hwnd, const RECT& from, const RECT& clip, int dx, int dy)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w || !w->updateRgn) return;
    HRGN source = CreateRectRgnIndirect(&from);
    HRGN clipped = CreateRectRgnIndirect(&clip);
    HRGN moving = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moving, w->updateRgn, source, RGN_AND);
    OffsetRgn(moving, dx, dy);
    CombineRgn(moving, moving, clipped, RGN_AND);
    // What stays is the rest, less where moved pixels landed.
    RECT landed = from;
    OffsetRect(&landed, dx, dy);
    HRGN covered = CreateRectRgnIndirect(&landed);
    CombineRgn(covered, covered, clipped, RGN_AND);
    CombineRgn(w->updateRgn, w->updateRgn, covered, RGN_DIFF);
    CombineRgn(w->updateRgn, w->updateRgn, moving, RGN_OR);
    NotePaintStateLocked(*w);
    for (HRGN r : {source, clipped, moving, covered})
        DeleteObject(r);
}

// Children move with the pixels: those in `from`, or every child when the
// whole content scrolls (from nullptr: a form's controls outside the
// window come into it). Those the parent's DC left out (it has
// WS_CLIPCHILDREN) did not move with them and paint again.
void MoveChildren(HWND hwnd, const RECT* from, int dx, int dy)
{
    std::vector<HWND> children;
    bool clipped;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return;
        clipped = (w->style & WS_CLIPCHILDREN) != 0;
        for (HWND h : w->children)
            if (auto c = sys.FindLocked(h)) {
                RECT r{c->x, c->y, c->x + c->width, c->y + c->height}, overlap;
                if (!from || IntersectRect(&overlap, &r, from)) children.push_back(h);
            }
    }
    for (HWND child : children) {
        RECT r;
        GetWindowRect(child, &r);
        POINT at{r.left, r.top};
        ScreenToClient(hwnd, &at);
        SetWindowPos(child, nullptr, at.x + dx, at.y + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (clipped)
            RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags)
{
    RECT client;
    if (!GetClientRect(hwnd, &client)) return ERROR;
    RECT from = scroll ? *scroll : client;
    RECT limit = client;
    if (clip) IntersectRect(&limit, clip, &client);
    if (IsWindowVisible(hwnd)) MovePixels(hwnd, from, limit, dx, dy);
    MoveUpdateRegion(hwnd, from, limit, dx, dy);

    // Uncovered: the scrolled part inside the clip that no moved pixel reaches.
    RECT landed = from;
    OffsetRect(&landed, dx, dy);
    HRGN uncovered = CreateRectRgnIndirect(&from);
    HRGN limitRgn = CreateRectRgnIndirect(&limit);
    HRGN landedRgn = CreateRectRgnIndirect(&landed);
    CombineRgn(uncovered, uncovered, limitRgn, RGN_AND);
    CombineRgn(landedRgn, landedRgn, limitRgn, RGN_AND);
    const int kind = CombineRgn(uncovered, uncovered, landedRgn, RGN_DIFF);
    if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
    if (updateRect) GetRgnBox(uncovered, updateRect);
    if (flags & SW_SCROLLCHILDREN) MoveChildren(hwnd, scroll ? &from : nullptr, dx, dy);
    if (flags & SW_INVALIDATE) InvalidateRgn(hwnd, uncovered, (flags & SW_ERASE) ? TRUE : FALSE);
    for (HRGN r : {uncovered, limitRgn, landedRgn})
        DeleteObject(r);
    NotifyTopLevelWatcher(hwnd);
    return kind;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
