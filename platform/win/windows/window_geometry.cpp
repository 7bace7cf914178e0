// Window rectangles, coordinates, hit testing and the stacking order.

#include "platform/win/windows/window_geometry.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"

#include <algorithm>

using win_detail::Window;
using win_detail::WindowSystem;

namespace win_detail {

// Rows share their dividing lines: each row takes SM_CYMENU - 1 pixels and one closing line is
// added, so with SM_CYMENU 20 two rows are 2 * 19 + 1 = 39 pixels.
int MenuBarHeight(int rows)
{
    // Rows of SM_CYMENU - 1 pixels and the line below the last one.
    return rows * (GetSystemMetrics(SM_CYMENU) - 1) + 1;
}

Insets NonClientInsets(DWORD style, DWORD exStyle, bool child, int menuRows)
{
    // Only one frame kind counts, in this order: a sizing frame beats a dialog frame, which beats
    // a plain border; the client edge is then added on top of whichever was chosen.
    int border = 0;
    if (style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
    Insets in{border, border, border, border};
    // Both bits of WS_CAPTION must be set; because WS_CAPTION includes WS_DLGFRAME, a captioned
    // window without WS_THICKFRAME gets the dialog-frame border above.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // A child never gets room for a menu bar, whatever menuRows says.
    if (menuRows > 0 && !child) in.top += MenuBarHeight(menuRows);
    return in;
}

Insets NonClientInsetsLocked(const Window& w)
{
    // A minimized window has no frame, so its client rectangle equals its window rectangle.
    if (w.style & WS_MINIMIZE) return Insets{};
    // A menu bar whose rows were never counted (menuBarRows 0) still takes one row.
    return NonClientInsets(w.style, w.exStyle, w.parent != nullptr,
                           w.menuBar ? std::max(1, w.menuBarRows) : 0);
}

FrameParts FramePartsOf(const Window& w, const RECT& r)
{
    FrameParts parts;
    // Children have no caption, boxes or menu bar, so every part stays empty.
    if (w.parent) return parts;
    Insets in = NonClientInsetsLocked(w);
    int border = in.left;
    int top = r.top + border;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        // The caption stops one pixel short of the caption metric; that pixel is skipped at the
        // end of this block before the menu bar starts. With SM_CYCAPTION 19, height is 18 and
        // each box 14.
        int height = GetSystemMetrics((w.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION) - 1;
        parts.caption = RECT{r.left + border, top, r.right - border, top + height};
        int box = height - 4;
        int right = parts.caption.right - 2;
        // Boxes are laid from the right edge leftwards, each box + 2 wide with a 2-pixel gap: with
        // caption.right 500 the close box spans 482..498, the next one 464..480.
        auto takeBox = [&](RECT* out) {
            *out = RECT{right - box - 2, top + 2, right, top + 2 + box};
            right = out->left - 2;
        };
        // Without WS_SYSMENU no box and no icon are placed, even if minimize or maximize styles
        // are set.
        if (w.style & WS_SYSMENU) {
            takeBox(&parts.closeBox);
            // A tool window's small caption holds the close box alone, and
            // while maximised the box that restores it; other captions show
            // both boxes when either is asked for, the one not asked for greyed.
            if (w.exStyle & WS_EX_TOOLWINDOW) {
                if ((w.style & WS_MAXIMIZEBOX) && (w.style & WS_MAXIMIZE)) takeBox(&parts.maxBox);
            } else if (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                takeBox(&parts.maxBox);
                takeBox(&parts.minBox);
            } else if (w.exStyle & WS_EX_CONTEXTHELP) {
                takeBox(&parts.helpBox);
            }
            // The icon opens the system menu; a tool window has none, nor has
            // a dialog frame not given one (CaptionIconOf).
            const bool iconless = (w.exStyle & WS_EX_DLGMODALFRAME) && !OwnIconLocked(w, true);
            if (!(w.exStyle & WS_EX_TOOLWINDOW) && !iconless)
                parts.sysMenu = RECT{parts.caption.left + 2, top + 1, parts.caption.left + 2 + height - 2,
                                     top + height - 1};
        }
        top += height + 1;
    }
    if (w.menuBar)
        parts.menuBar =
            RECT{r.left + border, top, r.right - border, top + MenuBarHeight(std::max(1, w.menuBarRows))};
    return parts;
}

RECT WindowRectScreenLocked(WindowSystem& sys, const Window& w)
{
    RECT r{w.x, w.y, w.x + w.width, w.y + w.height};
    if (w.parent)
        if (auto parent = sys.FindLocked(w.parent)) {
            // A child's rectangle is stored relative to its parent's client origin, and that
            // origin is found by recursing up the chain; if the parent is not found, the stored
            // rectangle is used as it is.
            RECT pc = ClientRectScreenLocked(sys, *parent);
            OffsetRect(&r, pc.left, pc.top);
        }
    return r;
}

RECT ClientRectScreenLocked(WindowSystem& sys, const Window& w)
{
    RECT r = WindowRectScreenLocked(sys, w);
    Insets in = NonClientInsetsLocked(w);
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A frame larger than the window yields an empty client rectangle at the frame's corner, never
    // an inverted one.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

bool IsVisibleLocked(WindowSystem& sys, const Window& w)
{
    const Window* at = &w;
    // Holds the ancestor found last, so that `at` keeps pointing to a live window while the loop
    // climbs.
    std::shared_ptr<Window> keep;
    for (;;) {
        if (!(at->style & WS_VISIBLE)) return false;
        if (!at->parent) return true;
        keep = sys.FindLocked(at->parent);
        // A window whose parent can no longer be found counts as hidden.
        if (!keep) return false;
        at = keep.get();
    }
}

bool IsEnabledLocked(WindowSystem&, const Window& w)
{
    // Unlike visibility, only the window's own style counts; disabled ancestors are not consulted.
    return !(w.style & WS_DISABLED);
}

std::shared_ptr<Window> TopLevelOfLocked(WindowSystem& sys, std::shared_ptr<Window> w)
{
    // Answers nullptr when a parent along the chain cannot be found.
    while (w && w->parent)
        w = sys.FindLocked(w->parent);
    return w;
}

namespace {

// The deepest enabled, visible descendant of w under the point (w itself when none).
std::shared_ptr<Window> DescendLocked(WindowSystem& sys, std::shared_ptr<Window> w, POINT screen)
{
    for (;;) {
        RECT client = ClientRectScreenLocked(sys, *w);
        // A point on the frame, outside the client area, stays with w and is never passed to a
        // child.
        if (!PtInRect(&client, screen)) return w;
        std::shared_ptr<Window> hit;
        // The first child that holds the point wins, so children are taken front to back as
        // topmost to bottom.
        for (HWND h : w->children) {
            auto c = sys.FindLocked(h);
            if (!c || !(c->style & WS_VISIBLE) || c->destroying) continue;
            RECT r = WindowRectScreenLocked(sys, *c);
            if (!PtInRect(&r, screen)) continue;
            hit = c;
            break;
        }
        // A disabled child leaves the point to its parent.
        if (!hit || (hit->style & WS_DISABLED)) return w;
        w = hit;
    }
}

} // namespace

std::shared_ptr<Window> WindowFromPointLocked(WindowSystem& sys, POINT screen)
{
    // The stacking order is walked from the top, so the topmost window that holds the point takes
    // it.
    for (HWND h : sys.desktop().zOrder) {
        auto w = sys.FindLocked(h);
        // A transparent top-level window (a drag image) lets the point through.
        if (!w || !(w->style & WS_VISIBLE) || w->destroying || (w->exStyle & WS_EX_TRANSPARENT)) continue;
        RECT r = WindowRectScreenLocked(sys, *w);
        if (PtInRect(&r, screen)) return DescendLocked(sys, w, screen);
    }
    return nullptr;
}

POINT NextDefaultPlaceLocked(WindowSystem& sys, SIZE size)
{
    // Each one a caption lower and to the right, down the work area, and
    // back to its top-left corner where a window of this size would leave it.
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // At least 1, so that the division below cannot divide by zero. Example: work area 1000x800,
    // window 750x600, step 19 + 4 = 23: min(250, 200) / 23 = 8 steps, 9 places; a count of 10
    // gives n = 1, one step in from the corner.
    const int step = std::max(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME), 1);
    const int steps = std::min(RectWidth(area) - size.cx, RectHeight(area) - size.cy) / step;
    // A window larger than the work area gives a negative step count, so there is a single place
    // and it lands at the top-left corner every time.
    const auto places = static_cast<std::uint64_t>(std::max(steps, 0) + 1);
    const int n = static_cast<int>(sys.CountDefaultPlaceLocked() % places);
    return POINT{area.left + n * step, area.top + n * step};
}

POINT NextDefaultPlace(SIZE size)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    return NextDefaultPlaceLocked(sys, size);
}

void PlaceNewWindowLocked(WindowSystem& sys, Window& w, int x, int y, int width, int height, bool child)
{
    // Only overlapped top-level windows get the default size and cascade; children and popups fall
    // through to the zero defaults below.
    if (!child && !(w.style & WS_POPUP)) {
        // An overlapped window with default placement cascades down the work area.
        RECT area;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        // A default width also replaces the given height: both become three quarters of the work
        // area.
        if (width == CW_USEDEFAULT) {
            width = (area.right - area.left) * 3 / 4;
            height = (area.bottom - area.top) * 3 / 4;
        }
        if (x == CW_USEDEFAULT) {
            const POINT at = NextDefaultPlaceLocked(sys, SIZE{width, height});
            x = at.x;
            y = at.y;
        }
    }
    // The x value decides for both coordinates: a default x also discards the given y, and a
    // default width discards the given height.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    w.x = x;
    w.y = y;
    // Negative sizes are stored as 0.
    w.width = std::max(width, 0);
    w.height = std::max(height, 0);
}

void SendSizeAndMove(HWND hwnd, bool size, bool move)
{
    RECT client;
    POINT origin{0, 0};
    WPARAM sizeKind;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return;
        sizeKind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                   : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        client = ClientRectScreenLocked(sys, *w);
        origin = POINT{client.left, client.top};
        if (w->parent)
            if (auto parent = sys.FindLocked(w->parent)) {
                RECT pc = ClientRectScreenLocked(sys, *parent);
                origin.x -= pc.left;
                origin.y -= pc.top;
            }
    }
    if (size)
        SendMessage(hwnd, WM_SIZE, sizeKind,
                    MAKELPARAM(static_cast<WORD>(RectWidth(client)), static_cast<WORD>(RectHeight(client))));
    if (move)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

} // namespace win_detail

using namespace win_detail;

namespace {

std::shared_ptr<Window> Find(WindowSystem& sys, HWND hwnd)
{
    return sys.FindLockedOrFail(hwnd);
}

} // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w || !rect) return FALSE;
    *rect = WindowRectScreenLocked(sys, *w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w || !rect) return FALSE;
    RECT c = ClientRectScreenLocked(sys, *w);
    *rect = RECT{0, 0, RectWidth(c), RectHeight(c)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w || !point) return FALSE;
    RECT c = ClientRectScreenLocked(sys, *w);
    point->x += c.left;
    point->y += c.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w || !point) return FALSE;
    RECT c = ClientRectScreenLocked(sys, *w);
    point->x -= c.left;
    point->y -= c.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    POINT a{0, 0}, b{0, 0};
    // A null window stands for the screen, whose origin is (0, 0).
    if (from) {
        auto w = Find(sys, from);
        if (!w) return 0;
        RECT c = ClientRectScreenLocked(sys, *w);
        a = POINT{c.left, c.top};
    }
    if (to) {
        auto w = Find(sys, to);
        if (!w) return 0;
        RECT c = ClientRectScreenLocked(sys, *w);
        b = POINT{c.left, c.top};
    }
    // The offset is source origin minus destination origin: from a client area at (100, 50) to one
    // at (300, 20) it is (-200, 30).
    int dx = a.x - b.x, dy = a.y - b.y;
    // With no points the offset is still computed and answered.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle)
{
    if (!rect) return FALSE;
    // A menu always counts as one row here, and WS_CHILD drops it altogether, just as
    // NonClientInsets does.
    Insets in = NonClientInsets(style, exStyle, (style & WS_CHILD) != 0, hasMenu ? 1 : 0);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

HWND WindowFromPoint(POINT screen)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = WindowFromPointLocked(sys, screen);
    return w ? w->hwnd : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, parent);
    if (!w) return nullptr;
    RECT c = ClientRectScreenLocked(sys, *w);
    POINT screen{client.x + c.left, client.y + c.top};
    RECT r = WindowRectScreenLocked(sys, *w);
    // The test uses the whole window rectangle, so a point on the frame answers parent itself
    // rather than nullptr.
    if (!PtInRect(&r, screen)) return nullptr;
    for (HWND h : w->children) {
        auto child = sys.FindLocked(h);
        // Unlike WindowFromPoint, a disabled child is answered here, and only one level of
        // children is searched.
        if (!child || !(child->style & WS_VISIBLE)) continue;
        RECT cr = WindowRectScreenLocked(sys, *child);
        if (PtInRect(&cr, screen)) return h;
    }
    return parent;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    // GW_OWNER and GW_CHILD need no sibling list; a window with no children answers nullptr.
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND>* siblings = &sys.desktop().zOrder;
    std::shared_ptr<Window> parent;
    if (w->parent) {
        parent = sys.FindLocked(w->parent);
        if (!parent) return nullptr;
        siblings = &parent->children;
    }
    // Top-level windows are looked up in the desktop's stacking order, children in their parent's
    // list; a window missing from its list answers nullptr. Because hwnd was found there, front()
    // and back() below always have a list that is not empty.
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end()) return nullptr;
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    case GW_HWNDNEXT:
        return it + 1 == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings->begin() ? nullptr : *(it - 1);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = Find(sys, hwnd);
    if (!w) return nullptr;
    // Any flag other than GA_PARENT is handled like GA_ROOT and climbs to the top-level window.
    if (flags == GA_PARENT) return w->parent;
    return TopLevelOfLocked(sys, w)->hwnd;
}
