// CWnd's operations on its window: thin calls of the window layer.
#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <vector>

// FromHandle may answer a temporary object that is dropped when the application is next idle, so
// callers should use the pointer only while handling the current message.
CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(hwnd_));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(hwnd_, GW_OWNER));
}

// The walk starts at the parent, so a frame never finds itself. Only windows with a permanent
// object are tested with dynamic_cast, and the nearest match wins.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND up = ::GetParent(hwnd_); up; up = ::GetParent(up)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(up))) return frame;
    }
    return nullptr;
}

// Climbs until ::GetParent answers nullptr. A window with no parent answers its own object.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = hwnd_;
    for (HWND up = ::GetParent(top); up; up = ::GetParent(up))
        top = up;
    return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(hwnd_, id));
}

// A null text clears the control instead of being passed on.
void CWnd::SetDlgItemText(int id, const char* text)
{
    ::SetDlgItemText(hwnd_, id, text ? text : "");
}

CString CWnd::GetDlgItemText(int id) const
{
    CWnd* control = GetDlgItem(id);
    // An id with no control gives an empty string instead of failing.
    return control ? control->GetWindowText() : CString();
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    ::CheckDlgButton(hwnd_, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(hwnd_, id);
}

void CWnd::CheckRadioButton(int first, int last, int check)
{
    ::CheckRadioButton(hwnd_, first, last, check);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(hwnd_, id, msg, wParam, lParam);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(hwnd_);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtr(hwnd_, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtr(hwnd_, GWL_EXSTYLE));
}

// Example: style 0x0F with remove 0x03 and add 0x10 gives 0x1C and TRUE. Adding a bit that is
// already set changes nothing and answers FALSE without writing. Only the style word is written;
// nothing else is sent to the window.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(changed));
    return TRUE;
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(hwnd_, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(hwnd_);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(hwnd_);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(hwnd_, enable);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(hwnd_);
}

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(hwnd_, nullptr, erase);
}

void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(hwnd_, rect);
}

void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(hwnd_, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(hwnd_, x, y, width, height, repaint);
}

// A rect of {10, 20, 110, 70} moves the window to x 10, y 20 with width 100 and height 50.
void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    ::MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWnd::SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags)
{
    return ::SetWindowPos(hwnd_, after, x, y, width, height, flags);
}

void CWnd::SetWindowText(const char* text)
{
    ::SetWindowText(hwnd_, text);
}

CString CWnd::GetWindowText() const
{
    // The buffer holds the length plus one for the terminator. The string is then cut to the count
    // actually copied, so a shorter text or a failed copy (0) leaves no trailing zeros.
    int length = ::GetWindowTextLength(hwnd_);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = ::GetWindowText(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// Answers the object of the window that had the focus before, which may be temporary or nullptr.
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(hwnd_));
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(hwnd_, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(hwnd_, msg, wParam, lParam);
}

namespace {

void SendToChildren(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, bool deep)
{
    // The list is taken first: a handler may create or destroy windows.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // A child destroyed by an earlier handler in this pass is skipped.
        if (!::IsWindow(child)) continue;
        ::SendMessage(child, msg, wParam, lParam);
        // Each child gets the message before its own children do, so the order is depth first.
        if (deep) SendToChildren(child, msg, wParam, lParam, deep);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep) const
{
    SendToChildren(hwnd_, msg, wParam, lParam, deep != FALSE);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(hwnd_, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(hwnd_, id);
}

HMENU CWnd::GetMenu() const
{
    return ::GetMenu(hwnd_);
}

BOOL CWnd::SetMenu(HMENU menu)
{
    return ::SetMenu(hwnd_, menu);
}

HMENU CWnd::GetSystemMenu(BOOL revert) const
{
    return ::GetSystemMenu(hwnd_, revert);
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    ::DragAcceptFiles(hwnd_, accept);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT mine{};
    GetWindowRect(&mine);
    // The area defaults to the whole primary screen when there is no owner.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = alternateOwner ? alternateOwner->GetSafeHwnd() : ::GetWindow(hwnd_, GW_OWNER);
    // A child always centres in its parent, which overrides alternateOwner. For a child the area
    // becomes the parent's client rectangle, whose 0,0 origin matches the coordinates SetWindowPos
    // uses for a child.
    if (GetStyle() & WS_CHILD) owner = ::GetParent(hwnd_);
    if (owner) {
        ::GetWindowRect(owner, &area);
        if (GetStyle() & WS_CHILD) ::GetClientRect(owner, &area);
    }
    int width = mine.right - mine.left;
    int height = mine.bottom - mine.top;
    // Example: an area of 1920 x 1080 and a 400 x 300 window give x 760, y 390. The zero size is
    // ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    // Without a caption the application's name is used, or an empty title when there is no
    // application object.
    CString title = caption ? CString(caption) : (AfxGetApp() ? AfxGetApp()->AppName() : CString());
    return ::MessageBox(hwnd_, text, title.c_str(), type);
}
