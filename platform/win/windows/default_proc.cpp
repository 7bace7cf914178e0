// The default handling of the interactive messages: hit testing, activation
// on click, context menus and wheel turns passed up to the parent, the frame's
// buttons and the system commands.

#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/painting/system_icons.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <array>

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

// Posts the command chosen in a window's system menu ahead of what waits in
// its thread's queue: the keys typed after the choice are the command's own
// (the arrows of a Move), as posted messages come before input on Windows.
void PostChosenCommand(HWND hwnd, UINT command, LPARAM lParam)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w || !w->queue) return;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = WM_SYSCOMMAND;
    msg.wParam = command;
    msg.lParam = lParam;
    w->queue->PostNext(msg);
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
        // Space: the system menu; else the menu bar, by F10 or Alt (0) or a mnemonic.
        if (lParam != ' ') {
            TrackMenuBarByKey(hwnd, static_cast<char32_t>(lParam));
            break;
        }
        [[fallthrough]];
    case SC_MOUSEMENU: {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT at =
            lParam && (command & 0xFFF0) == SC_MOUSEMENU ? ScreenPointOf(lParam) : POINT{r.left, r.top};
        UINT chosen = TrackSystemMenu(hwnd, at);
        if (chosen) PostChosenCommand(hwnd, chosen, PackScreen(at));
        break;
    }
    // The caption or a border pressed names itself in the low bits, and the
    // mouse moves or sizes the window; Move and Size of the system menu name
    // none, and the keys do.
    case SC_MOVE:
        if ((command & 0xF) != HTCAPTION)
            MoveWindowByKeys(hwnd);
        else if (lParam)
            MoveWindowWithMouse(hwnd, ScreenPointOf(lParam));
        break;
    case SC_SIZE:
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_THICKFRAME)
            SizeWindowInteractively(hwnd, command & 0xF,
                                    lParam ? std::optional(ScreenPointOf(lParam)) : std::nullopt);
        break;
    case SC_CONTEXTHELP:
        RunContextHelpMode(hwnd);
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

// Over a sizing border: the edge or corner (HTLEFT ... HTBOTTOMRIGHT); 0
// elsewhere. A corner reaches along its edges as far as a caption is high.
LRESULT SizingEdgeAt(const Window& w, const RECT& r, POINT p)
{
    if (!(w.style & WS_THICKFRAME) || (w.style & (WS_MINIMIZE | WS_MAXIMIZE))) return 0;
    const int border = GetSystemMetrics(SM_CXFRAME);
    RECT inner = r;
    InflateRect(&inner, -border, -border);
    if (PtInRect(&inner, p)) return 0;
    const int corner = border + GetSystemMetrics(SM_CYCAPTION);
    const bool left = p.x < r.left + corner, right = p.x >= r.right - corner;
    const bool top = p.y < r.top + corner, bottom = p.y >= r.bottom - corner;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (p.x < inner.left) return HTLEFT;
    if (p.x >= inner.right) return HTRIGHT;
    return p.y < inner.top ? HTTOP : HTBOTTOM;
}

// WM_SETICON: the window's own icon of a size; answers the one it replaces.
HICON SetIconOf(HWND hwnd, WPARAM size, HICON icon)
{
    HICON old;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return nullptr;
        HICON& slot = size == ICON_BIG ? w->bigIcon : w->smallIcon;
        old = std::exchange(slot, icon);
        if (old != icon) InvalidateFrameLocked(sys, *w); // the caption shows it
    }
    if (old != icon) NotifyTopLevelWatcher(hwnd);
    return old;
}

// WM_GETICON: the window's own icon of a size (ICON_SMALL2: the small one, or
// the big one when it has no small one); nullptr when it has none.
HICON IconOf(HWND hwnd, WPARAM size)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) return nullptr;
    if (size == ICON_BIG) return w->bigIcon;
    if (size == ICON_SMALL) return w->smallIcon;
    return w->smallIcon ? w->smallIcon : w->bigIcon;
}

} // namespace

namespace win_detail {

HICON OwnIconLocked(const Window& w, bool small)
{
    const std::array<HICON, 4> choices =
        small ? std::array{w.smallIcon, w.cls->smallIcon, w.bigIcon, w.cls->icon}
              : std::array{w.bigIcon, w.cls->icon, w.smallIcon, w.cls->smallIcon};
    for (HICON icon : choices)
        if (icon) return icon;
    return nullptr;
}

HICON ShownIconOf(HWND hwnd, bool small)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    return w ? OwnIconLocked(*w, small) : nullptr;
}

HICON CaptionIconOf(HWND hwnd)
{
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return nullptr;
        if (HICON own = OwnIconLocked(*w, true)) return own;
        // As on Windows, a dialog frame shows no icon unless it was given one.
        if (w->exStyle & WS_EX_DLGMODALFRAME) return nullptr;
        // Any other window shows the program's: that of the window it belongs to.
        constexpr int kMostOwners = 64; // a bound, should owners ever form a loop
        auto owner = sys.FindLocked(w->owner);
        for (int step = 0; owner && step < kMostOwners; ++step, owner = sys.FindLocked(owner->owner))
            if (HICON icon = OwnIconLocked(*owner, true)) return icon;
    }
    return SystemIcon(IDI_APPLICATION);
}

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
    if (LRESULT edge = SizingEdgeAt(*w, r, screen)) return edge;
    FrameParts parts = FramePartsOf(*w, r);
    if (PtInRect(&parts.closeBox, screen)) return HTCLOSE;
    if (PtInRect(&parts.maxBox, screen)) return HTMAXBUTTON;
    if (PtInRect(&parts.minBox, screen)) return HTMINBUTTON;
    if (PtInRect(&parts.helpBox, screen)) return HTHELP;
    if (PtInRect(&parts.sysMenu, screen)) return HTSYSMENU;
    if (PtInRect(&parts.caption, screen)) return HTCAPTION;
    if (PtInRect(&parts.menuBar, screen)) return HTMENU;
    return HTBORDER;
}

std::optional<LRESULT> DefaultInteractiveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYF1: {
        // Shift+F1: the context-help mode of the window's top-level window.
        if (GetKeyState(VK_SHIFT) < 0) {
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            return 0;
        }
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
    case WM_SETCURSOR:
        return DefaultSetCursor(hwnd, wParam, lParam);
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
        // A greyed box (its style not asked for) does nothing.
        case HTMINBUTTON:
            if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZEBOX)
                SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            break;
        case HTMAXBUTTON:
            if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)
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
        case HTHELP:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CONTEXTHELP, lParam);
            break;
        default:
            // A sizing edge: SC_SIZE with the edge as WMSZ_ in the low bits.
            if (wParam >= static_cast<WPARAM>(HTLEFT) && wParam <= static_cast<WPARAM>(HTBOTTOMRIGHT))
                SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + WMSZ_LEFT), lParam);
            break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // On the caption: a maximized or minimized window is restored, another
        // one maximized when it has a maximize box.
        if (static_cast<LRESULT>(wParam) == HTCAPTION) {
            if (IsZoomed(hwnd) || IsIconic(hwnd))
                SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            else if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)
                SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, as its close box does, whichever
        // of its windows has the focus.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            PostMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        // F10 enters the menu bar of the window's top-level window.
        if (wParam == VK_F10 && !(lParam & (1 << 30)))
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone enters the menu bar.
        if (wParam == VK_MENU && AltWasPressedAlone())
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt+Space: the system menu; Alt+letter: the menu bar's item of that mnemonic.
        if (wParam == ' ' || (lParam & (1 << 29)))
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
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
    case WM_SETICON:
        return reinterpret_cast<LRESULT>(SetIconOf(hwnd, wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(IconOf(hwnd, wParam));
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(ShownIconOf(hwnd, false));
    }
    return std::nullopt;
}

} // namespace win_detail
