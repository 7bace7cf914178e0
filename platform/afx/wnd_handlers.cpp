// CWnd's handlers: the default processing of each message, for the
// classes that map a message and call their base.
#include "platform/afx/wnd.h"

// The handler answers whatever the default processing returns for WM_CREATE. Under the window
// system's rule, 0 lets creation go on and -1 makes it fail, so an override that returns this
// value keeps that behavior.
int CWnd::OnCreate(CREATESTRUCT*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC)
{
    return static_cast<BOOL>(Default());
}
HBRUSH CWnd::OnCtlColor(HDC dc, CWnd* control, UINT ctlType)
{
    // The control's own answer first (reflection), then the default.
    if (control && control != this && FromHandlePermanent(control->GetSafeHwnd()) == control) {
        // Reached only when the control has a permanent object of its own and is not this window
        // itself. A control seen only through a temporary object, or no control at all, gets the
        // default brush.
        LRESULT brush = 0;
        // WM_CTLCOLORMSGBOX plus the CTLCOLOR_ kind rebuilds the message the parent received; for
        // example, ctlType CTLCOLOR_EDIT (1) gives WM_CTLCOLOREDIT. When the control handles it,
        // its brush is returned as is, even a null one.
        if (control->OnChildNotify(WM_CTLCOLORMSGBOX + ctlType, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(control->GetSafeHwnd()), &brush))
            return reinterpret_cast<HBRUSH>(brush);
    }
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnMouseMove(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, POINT)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, POINT)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, POINT)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, POINT)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, POINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSetFocus(HWND)
{
    Default();
}
void CWnd::OnKillFocus(HWND)
{
    Default();
}
void CWnd::OnInitMenuPopup(HMENU, UINT, BOOL)
{
    Default();
}
LRESULT CWnd::OnMenuChar(UINT, UINT, HMENU)
{
    return Default();
}
void CWnd::OnMoving(UINT, RECT*)
{
    Default();
}
void CWnd::OnSettingChange(UINT, const char*)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}
void CWnd::OnActivate(UINT, HWND, BOOL)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnContextMenu(HWND, POINT)
{
    Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* item)
{
    // Menu items are left to the default. A measure record carries no window handle, so the
    // control is found by its id among this window's children. An id with no child, or a child
    // without a permanent object, falls through to Default.
    if (item && item->CtlType != ODT_MENU) {
        if (CWnd* control = FromHandlePermanent(::GetDlgItem(hwnd_, static_cast<int>(item->CtlID)))) {
            LRESULT result = 0;
            if (control->OnChildNotify(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(item), &result)) return;
        }
    }
    Default();
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    if (item && item->CtlType != ODT_MENU) {
        // A draw record names the control's window directly, so no id lookup is needed here. A
        // handled notification returns without the default drawing.
        if (CWnd* control = FromHandlePermanent(item->hwndItem)) {
            LRESULT result = 0;
            if (control->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(item), &result)) return;
        }
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, HWND)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, HWND)
{
    Default();
}
