// Update regions, WM_PAINT, BeginPaint / EndPaint and window DCs over the
// top-level windows' bitmaps.

#include "platform/win/painting/paint.h"

#include "platform/win/painting/display_link.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/errors.h"
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/painting/window_picture.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

using namespace win_detail;

namespace {

// rect ∪= add, where rect may be null (empty).
void AddToRegion(HRGN* region, HRGN add)
{
    if (!*region) {
        *region = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(*region, add, nullptr, RGN_COPY);
        return;
    }
    CombineRgn(*region, *region, add, RGN_OR);
}

bool RegionEmpty(HRGN region)
{
    RECT box;
    return !region || GetRgnBox(region, &box) == NULLREGION;
}

RECT ClientRectLocal(WindowSystem& sys, const Window& w)
{
    RECT c = ClientRectScreenLocked(sys, w);
    return RECT{0, 0, RectWidth(c), RectHeight(c)};
}

// A window that needs painting: its owner looks at what needs painting
// before it waits again, so only an invalidation from another thread has to
// wake it (each wake is a system call, and one update of a dialog's fields
// invalidates every control it sets).
void WakeOwnerToPaint(const Window& w)
{
    if (w.queue->threadId() != GetCurrentThreadId()) w.queue->Wake();
}

// Which children an invalidation reaches: none, those a parent without
// WS_CLIPCHILDREN paints over, or all of them.
enum class Children { None, Unclipped, All };

void InvalidateRegionLocked(WindowSystem& sys, Window& w, HRGN area, bool erase, Children children)
{
    if (!(w.style & WS_VISIBLE) || w.destroying) return;
    RECT client = ClientRectLocal(sys, w);
    HRGN clipped = CreateRectRgnIndirect(&client);
    CombineRgn(clipped, clipped, area, RGN_AND);
    if (!RegionEmpty(clipped)) {
        AddToRegion(&w.updateRgn, clipped);
        w.eraseNeeded = w.eraseNeeded || erase;
        NotePaintStateLocked(w);
        WakeOwnerToPaint(w);
    }
    if (children == Children::All || (children == Children::Unclipped && !(w.style & WS_CLIPCHILDREN))) {
        RECT origin = ClientRectScreenLocked(sys, w);
        for (HWND h : w.children) {
            auto child = sys.FindLocked(h);
            if (!child) continue;
            RECT cc = ClientRectScreenLocked(sys, *child);
            // A child's frame under the area is redrawn with it.
            RECT cw = WindowRectScreenLocked(sys, *child);
            OffsetRect(&cw, -origin.left, -origin.top);
            if (!EqualRect(&cw, &cc) && RectInRegion(clipped, &cw)) InvalidateFrameLocked(sys, *child);
            HRGN moved = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(moved, clipped, nullptr, RGN_COPY);
            OffsetRgn(moved, origin.left - cc.left, origin.top - cc.top);
            InvalidateRegionLocked(sys, *child, moved, erase, children);
            DeleteObject(moved);
        }
    }
    DeleteObject(clipped);
}

bool NeedsPaintLocked(const Window& w)
{
    return (w.style & WS_VISIBLE) && !w.destroying && (w.frameNeeded || !RegionEmpty(w.updateRgn));
}

// Pre-order: a parent paints before the children that cover it.
HWND FirstToPaintLocked(WindowSystem& sys, const Window& w, const ThreadQueue* queue, HWND filter)
{
    if (!(w.style & WS_VISIBLE)) return nullptr;
    if (w.queue.get() == queue && NeedsPaintLocked(w) && (!filter || filter == w.hwnd)) return w.hwnd;
    // Looked at under the lock only: no reference is taken on the way down the tree.
    for (HWND h : w.children)
        if (const Window* c = sys.PeekLocked(h))
            if (HWND found = FirstToPaintLocked(sys, *c, queue, filter)) return found;
    return nullptr;
}

// A DC on a window's part of its top-level bitmap: the client area or the
// whole window, clipped to what is visible of it.
HDC SurfaceFor(HWND hwnd, bool whole, HRGN extraClip)
{
    auto& sys = WindowSystem::Get();
    HBITMAP target;
    POINT origin;
    RECT area;
    HRGN visible = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return nullptr;
        auto top = TopLevelOfLocked(sys, w);
        if (!top || top->messageOnly) return nullptr;
        target = BackingLocked(sys, *top);
        RECT wr = WindowRectInBackingLocked(sys, *w);
        RECT topRect = WindowRectScreenLocked(sys, *top);
        RECT client = ClientRectScreenLocked(sys, *w);
        OffsetRect(&client, -topRect.left, -topRect.top);
        area = whole ? wr : client;
        origin = POINT{area.left, area.top};
        // A child of a CS_PARENTDC class draws anywhere its parent may,
        // unless the parent keeps its children out of its own drawing.
        auto parent = w->parent ? sys.FindLocked(w->parent) : nullptr;
        const bool parentDc =
            !whole && parent && (w->cls->style & CS_PARENTDC) && !(parent->style & WS_CLIPCHILDREN);
        if (parentDc) {
            area = ClientRectScreenLocked(sys, *parent);
            OffsetRect(&area, -topRect.left, -topRect.top);
        }
        // What the parents leave visible.
        for (auto p = parent; p; p = p->parent ? sys.FindLocked(p->parent) : nullptr) {
            RECT pc = ClientRectScreenLocked(sys, *p);
            OffsetRect(&pc, -topRect.left, -topRect.top);
            IntersectRect(&area, &area, &pc);
        }
        if (parentDc) {
            // The parent's visible area, in the child's client coordinates.
            visible = VisibleClientRegionLocked(sys, *parent);
            RECT pc = ClientRectScreenLocked(sys, *parent);
            OffsetRgn(visible, pc.left - topRect.left - origin.x, pc.top - topRect.top - origin.y);
        } else if (!whole) {
            visible = VisibleClientRegionLocked(sys, *w);
        }
    }
    HDC hdc = CreateSurfaceDC(target, origin, &area);
    if (!hdc) {
        if (visible) DeleteObject(visible);
        return nullptr;
    }
    SetSurfaceDCOwner(hdc, reinterpret_cast<ULONG_PTR>(hwnd));
    if (visible || extraClip) {
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        if (visible && extraClip)
            CombineRgn(clip, visible, extraClip, RGN_AND);
        else
            CombineRgn(clip, visible ? visible : extraClip, nullptr, RGN_COPY);
        SelectClipRgn(hdc, clip);
        DeleteObject(clip);
    }
    if (visible) DeleteObject(visible);
    return hdc;
}

// With ZARN_SCREENSHOTS naming a folder, a top-level window whose picture is
// complete (nothing of it left to paint) is written there as
// "<title or class>.png" after each paint (window_picture.h). Every program
// of the user may write there; before its first picture a program removes
// the temporary files of pictures whose writers died in the middle (a kill
// -9), which no live writer holds locked. A picture the file layer does not
// write (the folder reached through a link it refuses) is told once on
// standard error, in the program's name.
void WriteScreenshotWhenPainted(HWND hwnd)
{
    const std::string& folder = ScreenshotFolder();
    if (folder.empty() || ScreenshotsHeld::Holding()) return;
    static std::once_flag swept;
    std::call_once(swept, [&] { RemoveUnlockedTemporariesIn(folder, ".png"); });
    HBITMAP backing;
    std::string name;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto top = TopLevelOfLocked(sys, sys.FindLocked(hwnd));
        if (!top || top->messageOnly || !top->backing) return;
        if (FirstToPaintLocked(sys, *top, top->queue.get(), nullptr)) return;
        backing = top->backing;
        name = top->text.empty() ? top->cls->name : top->text;
    }
    std::string why;
    if (WriteBitmapPng(backing, ScreenshotPath(name), &why) || why.empty()) return;
    static std::once_flag said;
    std::call_once(said, [&] {
        const std::string program = places::ProgramFile().filename().string();
        std::fprintf(stderr, "%s: cannot write screenshots to %s: %s\n", program.c_str(), folder.c_str(),
                     why.c_str());
    });
}

// RDW_ERASENOW: the frames and backgrounds waiting to be drawn are drawn
// now (the window, then its children); WM_PAINT stays due.
void EraseNow(HWND hwnd, bool withChildren)
{
    std::vector<HWND> tree{hwnd};
    if (withChildren) {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        for (std::size_t i = 0; i < tree.size(); ++i)
            if (auto w = sys.FindLocked(tree[i]))
                tree.insert(tree.end(), w->children.begin(), w->children.end());
    }
    for (HWND h : tree) {
        bool frame = false, erase = false;
        HRGN update = nullptr;
        {
            auto& sys = WindowSystem::Get();
            std::lock_guard lock(sys.mutex());
            auto w = sys.FindLocked(h);
            if (!w || !IsVisibleLocked(sys, *w)) continue;
            frame = std::exchange(w->frameNeeded, false);
            erase = w->eraseNeeded && !RegionEmpty(w->updateRgn);
            if (erase) {
                update = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(update, w->updateRgn, nullptr, RGN_COPY);
            }
            NotePaintStateLocked(*w);
        }
        if (frame) SendMessage(h, WM_NCPAINT, 1, 0);
        if (erase) {
            HDC hdc = SurfaceFor(h, false, update);
            const bool erased = hdc && SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            if (hdc) DeleteDC(hdc);
            if (erased) {
                auto& sys = WindowSystem::Get();
                std::lock_guard lock(sys.mutex());
                if (auto w = sys.FindLocked(h)) w->eraseNeeded = false;
            }
        }
        if (update) DeleteObject(update);
        if (frame || erase) win_detail::NotifyTopLevelWatcher(h);
    }
}

} // namespace

namespace win_detail {

void InvalidateLocked(WindowSystem& sys, Window& w, const RECT* rect, bool erase, bool allChildren)
{
    RECT all = ClientRectLocal(sys, w);
    HRGN area = CreateRectRgnIndirect(rect ? rect : &all);
    InvalidateRegionLocked(sys, w, area, erase, allChildren ? Children::All : Children::Unclipped);
    DeleteObject(area);
}

void InvalidateFrameLocked(WindowSystem& sys, Window& w)
{
    if (!(w.style & WS_VISIBLE)) return;
    w.frameNeeded = true;
    NotePaintStateLocked(w);
    WakeOwnerToPaint(w);
    (void)sys;
}

void NotePaintStateLocked(Window& w)
{
    // Hidden windows count too: showing one makes it paint without a new invalidation.
    const bool waits = w.frameNeeded || !RegionEmpty(w.updateRgn);
    if (waits == w.countedToPaint) return;
    w.countedToPaint = waits;
    w.queue->CountWindowsToPaint(waits ? 1 : -1);
}

void ForgetPaintStateLocked(Window& w)
{
    if (std::exchange(w.countedToPaint, false)) w.queue->CountWindowsToPaint(-1);
}

HWND NextWindowToPaint(const ThreadQueue* queue, HWND filterWindow)
{
    // Every change to the count happens before a wake-up of this thread.
    if (!queue->HasWindowsToPaint()) return nullptr;
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    for (HWND h : sys.desktop().zOrder)
        if (const Window* w = sys.PeekLocked(h))
            if (HWND found = FirstToPaintLocked(sys, *w, queue, filterWindow)) return found;
    return nullptr;
}

HBITMAP BackingLocked(WindowSystem&, Window& top)
{
    SIZE size{};
    int width = std::max(top.width, 1), height = std::max(top.height, 1);
    if (top.backing && GetBitmapSize(top.backing, &size) && size.cx == width && size.cy == height)
        return top.backing;
    HBITMAP made = CreateCompatibleBitmap(nullptr, width, height);
    if (top.backing) DeleteObject(top.backing);
    top.backing = made;
    return made;
}

RECT WindowRectInBackingLocked(WindowSystem& sys, const Window& w)
{
    auto top = TopLevelOfLocked(sys, sys.FindLocked(w.hwnd));
    RECT r = WindowRectScreenLocked(sys, w);
    if (top) {
        RECT t = WindowRectScreenLocked(sys, *top);
        OffsetRect(&r, -t.left, -t.top);
    }
    return r;
}

HRGN VisibleClientRegionLocked(WindowSystem& sys, const Window& w)
{
    RECT client = ClientRectLocal(sys, w);
    HRGN region = CreateRectRgnIndirect(&client);
    RECT own = ClientRectScreenLocked(sys, w);
    // Clipped by every ancestor's client area.
    for (auto p = w.parent ? sys.FindLocked(w.parent) : nullptr; p;
         p = p->parent ? sys.FindLocked(p->parent) : nullptr) {
        RECT pc = ClientRectScreenLocked(sys, *p);
        OffsetRect(&pc, -own.left, -own.top);
        HRGN r = CreateRectRgnIndirect(&pc);
        CombineRgn(region, region, r, RGN_AND);
        DeleteObject(r);
    }
    if (w.style & WS_CLIPCHILDREN)
        for (HWND h : w.children) {
            auto c = sys.FindLocked(h);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            RECT cr = WindowRectScreenLocked(sys, *c);
            OffsetRect(&cr, -own.left, -own.top);
            HRGN r = CreateRectRgnIndirect(&cr);
            CombineRgn(region, region, r, RGN_DIFF);
            DeleteObject(r);
        }
    return region;
}

void ReleasePaintObjects(Window& w)
{
    if (w.updateRgn) DeleteObject(w.updateRgn);
    if (w.backing) DeleteObject(w.backing);
    w.updateRgn = nullptr;
    w.backing = nullptr;
}

} // namespace win_detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return FALSE;
    InvalidateLocked(sys, *w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return FALSE;
    InvalidateRegionLocked(sys, *w, region, erase != FALSE, Children::Unclipped);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return FALSE;
    if (!w->updateRgn) return TRUE;
    if (!rect) {
        DeleteObject(w->updateRgn);
        w->updateRgn = nullptr;
        w->eraseNeeded = false;
        NotePaintStateLocked(*w);
        return TRUE;
    }
    HRGN r = CreateRectRgnIndirect(rect);
    CombineRgn(w->updateRgn, w->updateRgn, r, RGN_DIFF);
    DeleteObject(r);
    NotePaintStateLocked(*w);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return FALSE;
    RECT box{};
    bool any = w->updateRgn && GetRgnBox(w->updateRgn, &box) != NULLREGION;
    if (rect) *rect = any ? box : RECT{};
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    std::vector<HWND> tree;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        std::vector<std::shared_ptr<Window>> stack{w};
        while (!stack.empty()) {
            auto at = stack.back();
            stack.pop_back();
            tree.push_back(at->hwnd);
            for (auto it = at->children.rbegin(); it != at->children.rend(); ++it)
                if (auto c = sys.FindLocked(*it)) stack.push_back(c);
        }
    }
    for (HWND h : tree) {
        bool needs;
        {
            auto& sys = WindowSystem::Get();
            std::lock_guard lock(sys.mutex());
            auto w = sys.FindLocked(h);
            needs = w && NeedsPaintLocked(*w) && IsVisibleLocked(sys, *w);
        }
        if (needs) SendMessage(h, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        if (flags & RDW_INVALIDATE) {
            const bool erase = (flags & RDW_ERASE) && !(flags & RDW_NOERASE);
            const Children children = (flags & RDW_NOCHILDREN)    ? Children::None
                                      : (flags & RDW_ALLCHILDREN) ? Children::All
                                                                  : Children::Unclipped;
            HRGN area = region;
            RECT all = ClientRectLocal(sys, *w);
            if (!area) area = CreateRectRgnIndirect(rect ? rect : &all);
            InvalidateRegionLocked(sys, *w, area, erase, children);
            if (area != region) DeleteObject(area);
            if (flags & RDW_FRAME) InvalidateFrameLocked(sys, *w);
        }
        if ((flags & RDW_VALIDATE) && (flags & RDW_NOFRAME)) {
            w->frameNeeded = false;
            NotePaintStateLocked(*w);
        }
    }
    if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
    if (flags & RDW_ERASENOW) EraseNow(hwnd, !(flags & RDW_NOCHILDREN));
    if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *ps = PAINTSTRUCT{};
    auto& sys = WindowSystem::Get();
    bool frame;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return nullptr;
        frame = std::exchange(w->frameNeeded, false);
        NotePaintStateLocked(*w);
    }
    if (frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    HRGN update;
    bool erase;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return nullptr;
        update = std::exchange(w->updateRgn, nullptr);
        erase = std::exchange(w->eraseNeeded, false);
        NotePaintStateLocked(*w);
    }
    if (!update) update = CreateRectRgn(0, 0, 0, 0);
    GetRgnBox(update, &ps->rcPaint);
    HDC hdc = SurfaceFor(hwnd, false, update);
    DeleteObject(update);
    if (!hdc) return nullptr;
    ps->hdc = hdc;
    ps->fErase =
        erase ? (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE) : FALSE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps || !ps->hdc) return FALSE;
    DeleteDC(ps->hdc);
    WriteScreenshotWhenPainted(hwnd);
    win_detail::NotifyTopLevelWatcher(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd) {
        // Not shown anywhere: a 32-bit memory DC to measure with and to make
        // compatible DCs and bitmaps from.
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP one = CreateCompatibleBitmap(nullptr, 1, 1);
        SelectObject(dc, one);
        return dc;
    }
    return SurfaceFor(hwnd, false, nullptr);
}

HDC GetWindowDC(HWND hwnd)
{
    return hwnd ? SurfaceFor(hwnd, true, nullptr) : GetDC(nullptr);
}

HWND WindowFromDC(HDC hdc)
{
    return reinterpret_cast<HWND>(GetSurfaceDCOwner(hdc));
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (!hdc) return 0;
    if (!hwnd) {
        HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
        DeleteDC(hdc);
        DeleteObject(bitmap);
        return 1;
    }
    if (!DeleteDC(hdc)) return 0;
    // What was drawn outside a paint (a button showing its new state at
    // once) goes to the screen as a paint's drawing does.
    win_detail::NotifyTopLevelWatcher(hwnd);
    return 1;
}
