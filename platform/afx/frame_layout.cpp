// The frame's layout: its bars on their sides, docking, and the view in
// what the bars leave of the client area.
#include "platform/afx/control_bar.h"
#include "platform/afx/frame_wnd.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// How near a dragged bar must be to the frame's window to dock on it.
constexpr int kDockReach = 32;

struct BarPlace {
    HWND hwnd;
    CControlBar* bar; // nullptr for a bar window without a bar object
    DWORD align;      // CBRS_ALIGN_ bit of its side
};

// The rank of a docked side in the layout: top, bottom, left, right.
int SideRank(DWORD align)
{
    switch (align) {
    case CBRS_ALIGN_TOP:
        return 0;
    case CBRS_ALIGN_BOTTOM:
        return 1;
    case CBRS_ALIGN_LEFT:
        return 2;
    default:
        return 3;
    }
}

// The side of a bar that was never docked: its bar style's, else the
// status bar's bottom or a toolbar's top.
DWORD UndockedAlign(HWND hwnd, const CControlBar* bar)
{
    DWORD align = bar ? bar->GetBarStyle() & CBRS_ALIGN_ANY : 0;
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
        if (align & side) return side;
    }
    return ::GetDlgCtrlID(hwnd) == static_cast<int>(AFX_IDW_STATUS_BAR) ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_TOP;
}

// Puts a bar against one side of `room` and takes its place out of it.
void PlaceBar(const BarPlace& place, RECT& room)
{
    bool horizontal = place.align == CBRS_ALIGN_TOP || place.align == CBRS_ALIGN_BOTTOM;
    SIZE size{};
    if (place.bar) {
        size = place.bar->CalcFixedLayout(TRUE, horizontal);
    } else {
        RECT now{};
        ::GetWindowRect(place.hwnd, &now);
        size = SIZE{now.right - now.left, now.bottom - now.top};
    }
    int width = std::max(0, static_cast<int>(room.right - room.left));
    int height = std::max(0, static_cast<int>(room.bottom - room.top));
    switch (place.align) {
    case CBRS_ALIGN_TOP:
        ::MoveWindow(place.hwnd, room.left, room.top, width, size.cy, TRUE);
        room.top += size.cy;
        break;
    case CBRS_ALIGN_BOTTOM:
        ::MoveWindow(place.hwnd, room.left, room.bottom - size.cy, width, size.cy, TRUE);
        room.bottom -= size.cy;
        break;
    case CBRS_ALIGN_LEFT:
        ::MoveWindow(place.hwnd, room.left, room.top, size.cx, height, TRUE);
        room.left += size.cx;
        break;
    default:
        ::MoveWindow(place.hwnd, room.right - size.cx, room.top, size.cx, height, TRUE);
        room.right -= size.cx;
        break;
    }
}

} // namespace

void CFrameWnd::RecalcLayout(BOOL)
{
    RECT room{};
    GetClientRect(&room);
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    std::vector<BarPlace> undocked;
    std::vector<BarPlace> docked;
    // The child list runs from the newest: walk it back for creation order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        HWND child = *it;
        int id = ::GetDlgCtrlID(child);
        if (id < static_cast<int>(AFX_IDW_TOOLBAR) || id >= static_cast<int>(AFX_IDW_PANE_FIRST) ||
            !(::GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        if (bar && bar->DockedSide())
            docked.push_back(BarPlace{child, bar, AlignOfDockSide(bar->DockedSide())});
        else
            undocked.push_back(BarPlace{child, bar, UndockedAlign(child, bar)});
    }
    std::stable_sort(docked.begin(), docked.end(), [](const BarPlace& a, const BarPlace& b) {
        int rankA = SideRank(a.align), rankB = SideRank(b.align);
        return rankA != rankB ? rankA < rankB : a.bar->DockTurn() < b.bar->DockTurn();
    });
    for (const BarPlace& place : undocked)
        PlaceBar(place, room);
    for (const BarPlace& place : docked)
        PlaceBar(place, room);
    if (HWND pane = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(AFX_IDW_PANE_FIRST)))
        ::MoveWindow(pane, room.left, room.top, std::max(0, static_cast<int>(room.right - room.left)),
                     std::max(0, static_cast<int>(room.bottom - room.top)), TRUE);
}

void CFrameWnd::EnableDocking(DWORD sides)
{
    dockingSides_ = sides & CBRS_ALIGN_ANY;
}

BOOL CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT*)
{
    if (!bar || !bar->GetSafeHwnd() || ::GetParent(bar->GetSafeHwnd()) != GetSafeHwnd()) return FALSE;
    DWORD allowed = dockingSides_ & bar->GetDockingSides();
    UINT side = 0;
    if (dockBarId == 0) {
        for (DWORD align : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
            if (allowed & align) {
                side = DockSideOfAlign(align);
                break;
            }
        }
    } else if (allowed & AlignOfDockSide(dockBarId)) {
        side = dockBarId;
    }
    if (!side) return FALSE;
    bar->SetDockPlace(side, ++dockTurns_);
    RecalcLayout();
    Invalidate();
    return TRUE;
}

UINT CFrameWnd::DockSideAt(const CControlBar& bar, POINT screen) const
{
    RECT window{};
    GetWindowRect(&window);
    ::InflateRect(&window, kDockReach, kDockReach);
    if (!::PtInRect(&window, screen)) return 0;
    RECT client{};
    GetClientRect(&client);
    ::MapWindowPoints(GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const struct {
        DWORD align;
        LONG distance;
    } sides[] = {
        {CBRS_ALIGN_TOP, std::abs(screen.y - client.top)},
        {CBRS_ALIGN_BOTTOM, std::abs(screen.y - client.bottom)},
        {CBRS_ALIGN_LEFT, std::abs(screen.x - client.left)},
        {CBRS_ALIGN_RIGHT, std::abs(screen.x - client.right)},
    };
    DWORD allowed = dockingSides_ & bar.GetDockingSides();
    UINT nearest = 0;
    LONG best = 0;
    for (const auto& side : sides) {
        if ((allowed & side.align) && (!nearest || side.distance < best)) {
            nearest = DockSideOfAlign(side.align);
            best = side.distance;
        }
    }
    return nearest;
}
