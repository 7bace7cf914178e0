// The default handling of the interactive messages: hit testing, activation
// on click, context menus and wheel turns passed up to the parent, the frame's
// buttons and the system commands.

#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_detail;

namespace {

LRESULT PassToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(hwnd);
    return parent ? SendMessage(parent, msg, wParam, lParam) : 0;
}

POINT ScreenPointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LPARAM PackScreen(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

void SystemCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT at =
            lParam && (command & 0xFFF0) == SC_MOUSEMENU ? ScreenPointOf(lParam) : POINT{r.left, r.top};
        UINT chosen = TrackSystemMenu(hwnd, at);
        if (chosen) PostMessage(hwnd, WM_SYSCOMMAND, chosen, PackScreen(at));
        break;
    }
    case SC_MOVE:
        if (lParam) MoveWindowWithMouse(hwnd, ScreenPointOf(lParam));
        break;
    }
}

// Fills the area to paint with the class background: a brush, or a system
// colour index + 1 as Win32 classes give it.
LRESULT EraseBackground(HWND hwnd, HDC hdc)
{
    HBRUSH brush = nullptr;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return 0;
        brush = w->cls->background;
    }
    if (!brush || !hdc) return 0;
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value <= COLOR_INFOBK + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT box;
    GetClipBox(hdc, &box);
    FillRect(hdc, &box, brush);
    return 1;
}

} // namespace

namespace win_detail {

HBRUSH DefaultControlColors(UINT message, HDC hdc)
{
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int back = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : field ? COLOR_WINDOW : COLOR_3DFACE;
    if (hdc) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(back));
    }
    return GetSysColorBrush(back);
}

LRESULT DefaultHitTest(HWND hwnd, POINT screen)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) return HTNOWHERE;
    RECT r = WindowRectScreenLocked(sys, *w);
    if (!PtInRect(&r, screen)) return HTNOWHERE;
    RECT c = ClientRectScreenLocked(sys, *w);
    if (PtInRect(&c, screen)) return HTCLIENT;
    FrameParts parts = FramePartsOf(*w, r);
    if (PtInRect(&parts.closeBox, screen)) return HTCLOSE;
    if (PtInRect(&parts.maxBox, screen)) return HTMAXBUTTON;
    if (PtInRect(&parts.minBox, screen)) return HTMINBUTTON;
    if (PtInRect(&parts.sysMenu, screen)) return HTSYSMENU;
    if (PtInRect(&parts.caption, screen)) return HTCAPTION;
    if (PtInRect(&parts.menuBar, screen)) return HTMENU;
    return HTBORDER;
}

std::optional<LRESULT> DefaultInteractiveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYF1: {
        // F1 asks the focus window for help about itself.
        HELPINFO help;
        help.iCtrlId = static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID));
        help.hItemHandle = reinterpret_cast<HANDLE>(hwnd);
        help.dwContextId = GetWindowContextHelpId(hwnd);
        GetCursorPos(&help.MousePos);
        SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return 0;
    }
    case WM_HELP:
        // Unanswered by a child: its parent may know.
        return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? PassToParent(hwnd, msg, wParam, lParam) : 0;
    case WM_NCHITTEST:
        return DefaultHitTest(hwnd, ScreenPointOf(lParam));
    case WM_MOUSEACTIVATE:
        if (GetParent(hwnd))
            if (LRESULT r = PassToParent(hwnd, msg, wParam, lParam)) return r;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !HIWORD(static_cast<DWORD>(wParam)))
            SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (wp) SendSizeAndMove(hwnd, !(wp->flags & SWP_NOSIZE), !(wp->flags & SWP_NOMOVE));
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), PackScreen(p));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        return PassToParent(hwnd, msg, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        switch (static_cast<LRESULT>(wParam)) {
        case HTCLOSE:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            break;
        case HTMINBUTTON:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            break;
        case HTMAXBUTTON:
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            break;
        case HTSYSMENU:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            break;
        case HTCAPTION:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            break;
        case HTMENU:
            TrackMenuBar(hwnd, ScreenPointOf(lParam));
            break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(wParam) == HTCAPTION && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29))) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ') SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SYSCOMMAND:
        SystemCommand(hwnd, wParam, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
        DrawFrame(hwnd);
        return 0;
    case WM_NCACTIVATE: {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        if (auto w = sys.FindLocked(hwnd)) InvalidateFrameLocked(sys, *w);
        return TRUE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(DefaultControlColors(msg, reinterpret_cast<HDC>(wParam)));
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    }
    return std::nullopt;
}

} // namespace win_detail
