// Sizing a window: by a border, a modal loop that follows the mouse until
// the button comes up; from the system menu, one worked by the arrow keys
// until Return or a click. With WM_ENTERSIZEMOVE, WM_SIZING and
// WM_EXITSIZEMOVE, inside the sizes that WM_GETMINMAXINFO allows (Escape
// puts the window back).

#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_detail {
namespace {

bool Moves(WPARAM edge, WPARAM side)
{
    switch (side) {
    case WMSZ_LEFT:
        return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    case WMSZ_RIGHT:
        return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    case WMSZ_TOP:
        return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    case WMSZ_BOTTOM:
        return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    }
    return false;
}

// The original rectangle with the dragged edges moved by (dx, dy), kept
// within the tracking sizes by moving those same edges back.
RECT Resized(const RECT& from, WPARAM edge, int dx, int dy, const MINMAXINFO& mm)
{
    RECT r = from;
    if (Moves(edge, WMSZ_LEFT)) r.left += dx;
    if (Moves(edge, WMSZ_RIGHT)) r.right += dx;
    if (Moves(edge, WMSZ_TOP)) r.top += dy;
    if (Moves(edge, WMSZ_BOTTOM)) r.bottom += dy;
    const LONG width = std::clamp<LONG>(RectWidth(r), mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x);
    const LONG height = std::clamp<LONG>(RectHeight(r), mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y);
    if (Moves(edge, WMSZ_LEFT))
        r.left = r.right - width;
    else
        r.right = r.left + width;
    if (Moves(edge, WMSZ_TOP))
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

// The edge a keyboard sizing takes up from an arrow key, joined with the one
// it has when the key points across it (making a corner).
WPARAM EdgeForKey(WPARAM edge, WPARAM key)
{
    const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
    const WPARAM side = key == VK_LEFT    ? WMSZ_LEFT
                        : key == VK_RIGHT ? WMSZ_RIGHT
                        : key == VK_UP    ? WMSZ_TOP
                                          : WMSZ_BOTTOM;
    if (edge == 0) return side;
    const bool across = horizontal ? !(Moves(edge, WMSZ_LEFT) || Moves(edge, WMSZ_RIGHT))
                                   : !(Moves(edge, WMSZ_TOP) || Moves(edge, WMSZ_BOTTOM));
    // The WMSZ_ numbers add up: top (3) and left (1) make top-left (4), and so on.
    return across ? edge + side : edge;
}

class SizingLoop {
  public:
    // Edge 0: by the keys, the first arrow choosing the edge.
    SizingLoop(HWND hwnd, WPARAM edge, POINT anchor)
        : hwnd_(hwnd), edge_(edge), anchor_(anchor), byKeys_(edge == 0)
    {
        GetWindowRect(hwnd, &original_);
        from_ = current_ = original_;
        mm_ = MinMaxInfoOf(hwnd);
    }

    void Run()
    {
        RunSizeMoveLoop(hwnd_, [this](const MSG& msg) {
            Handle(msg);
            return done_;
        });
    }

  private:
    void Handle(const MSG& msg)
    {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            Key(msg.wParam);
            return;
        }
        if (byKeys_) {
            // A click ends the sizing where the keys left it; the mouse sizes nothing.
            if (IsButtonPress(msg.message))
                done_ = true;
            else if (!IsKeyOrMouseInput(msg.message))
                DispatchMessage(&msg);
            return;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            Apply(Resized(from_, edge_, msg.pt.x - anchor_.x, msg.pt.y - anchor_.y, mm_));
            return;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            done_ = true;
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            return;
        }
        DispatchMessage(&msg);
    }

    void Key(WPARAM key)
    {
        switch (key) {
        case VK_ESCAPE:
            Apply(original_, false);
            done_ = true;
            return;
        case VK_RETURN:
            done_ = true;
            return;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            const WPARAM before = edge_;
            edge_ = EdgeForKey(edge_, key);
            if (edge_ != before) return; // the key chose the edge
            const int dx = key == VK_LEFT ? -kArrowKeyStep : key == VK_RIGHT ? kArrowKeyStep : 0;
            const int dy = key == VK_UP ? -kArrowKeyStep : key == VK_DOWN ? kArrowKeyStep : 0;
            // Moved from where the edges are now.
            from_ = current_;
            Apply(Resized(from_, edge_, dx, dy, mm_));
            return;
        }
        }
    }

    // Offers the rectangle to the window (WM_SIZING) and sets what it agreed to.
    void Apply(RECT r, bool ask = true)
    {
        if (ask) SendMessage(hwnd_, WM_SIZING, edge_, reinterpret_cast<LPARAM>(&r));
        if (EqualRect(&r, &current_)) return;
        current_ = r;
        POINT origin{r.left, r.top};
        if (HWND parent = GetParent(hwnd_)) ScreenToClient(parent, &origin);
        SetWindowPos(hwnd_, nullptr, origin.x, origin.y, RectWidth(r), RectHeight(r),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND hwnd_;
    WPARAM edge_;
    POINT anchor_;
    // Where the sizing began (Escape's place), what the mouse and the keys
    // size from, and where the window is now.
    RECT original_{}, from_{}, current_{};
    MINMAXINFO mm_{};
    bool byKeys_;
    bool done_ = false;
};

} // namespace

MINMAXINFO MinMaxInfoOf(HWND hwnd)
{
    MINMAXINFO mm{};
    Insets in;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return mm;
        in = NonClientInsets(w->style & ~(WS_MINIMIZE | WS_MAXIMIZE), w->exStyle, w->parent != nullptr,
                             w->menuBar ? w->menuBarRows : 0);
    }
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // Maximized, the frame hangs over the work area's edges, the caption below its top.
    mm.ptMaxPosition = POINT{area.left - in.left, area.top - in.left};
    mm.ptMaxSize = POINT{RectWidth(area) + in.left + in.right, RectHeight(area) + in.left + in.bottom};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN) + in.left + in.right,
                              GetSystemMetrics(SM_CYSCREEN) + in.top + in.bottom};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

void SizeWindowInteractively(HWND hwnd, WPARAM edge, std::optional<POINT> start)
{
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT) {
        SizingLoop(hwnd, 0, POINT{}).Run();
        return;
    }
    POINT anchor{};
    if (start)
        anchor = *start;
    else
        GetCursorPos(&anchor);
    SizingLoop(hwnd, edge, anchor).Run();
}

} // namespace win_detail
