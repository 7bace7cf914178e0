// CWnd::EnableToolTips: one tooltip per window, fed with the tool under
// the mouse as OnToolHitTest names it. The application's loop and modal
// dialogs' loops (through the message filter) relay the mouse.
#include "platform/afx/wnd_tooltips.h"

#include "platform/afx/modal_loop_filter.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

namespace {

bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

bool SameTool(const TOOLINFO& a, const TOOLINFO& b)
{
    return a.hwnd == b.hwnd && a.uId == b.uId && a.uFlags == b.uFlags && EqualRect(&a.rect, &b.rect);
}

} // namespace

CWnd::ToolTips::~ToolTips()
{
    if (tooltip && ::IsWindow(tooltip)) ::DestroyWindow(tooltip);
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    if (!hwnd_) return FALSE;
    if (!toolTips_) {
        if (!enable) return TRUE;
        InitCommonControls();
        auto tips = std::make_unique<ToolTips>();
        tips->tooltip = ::CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                                         0, 0, hwnd_, nullptr, nullptr, nullptr);
        if (!tips->tooltip) return FALSE;
        toolTips_ = std::move(tips);
        // Modal dialogs run loops of their own: they relay through the filter.
        AfxFilterModalLoops();
    }
    toolTips_->enabled = enable != FALSE;
    ::SendMessage(toolTips_->tooltip, TTM_ACTIVATE, toolTips_->enabled, 0);
    return TRUE;
}

HWND CWnd::GetToolTipWindow() const
{
    return toolTips_ ? toolTips_->tooltip : nullptr;
}

INT_PTR CWnd::OnToolHitTest(POINT point, TOOLINFO* info) const
{
    // The topmost visible child under the point (the child list starts at the top).
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        RECT place{};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
        if (!::PtInRect(&place, point)) continue;
        info->hwnd = hwnd_;
        info->uFlags = TTF_IDISHWND;
        info->uId = reinterpret_cast<UINT_PTR>(child);
        info->lpszText = LPSTR_TEXTCALLBACK;
        return ::GetDlgCtrlID(child);
    }
    return -1;
}

void CWnd::FilterToolTipMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd || !IsMouseMessage(msg->message)) return;
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->toolTips_ && wnd->toolTips_->enabled) {
            wnd->RelayToolTip(*msg);
            return;
        }
        if (!(::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) return;
    }
}

void CWnd::RelayToolTip(const MSG& msg)
{
    ToolTips& tips = *toolTips_;
    POINT point = msg.pt;
    ::ScreenToClient(hwnd_, &point);
    TOOLINFO info{};
    INT_PTR hit = OnToolHitTest(point, &info);
    if (hit != tips.lastHit || (hit != -1 && !SameTool(info, tips.lastTool))) {
        if (tips.lastHit != -1)
            ::SendMessage(tips.tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tips.lastTool));
        tips.lastHit = hit;
        if (hit != -1) {
            info.hwnd = hwnd_;
            if (!info.lpszText) info.lpszText = LPSTR_TEXTCALLBACK;
            ::SendMessage(tips.tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
            tips.lastTool = info;
        }
    }
    // The tooltip finds the tool by this window and the point in it.
    MSG relay{hwnd_, msg.message, msg.wParam, MAKELPARAM(point.x, point.y), msg.time, msg.pt};
    ::SendMessage(tips.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}
