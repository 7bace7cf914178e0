/*
 * Installs a thread message filter that relays messages to tooltips and, inside a modal dialog's
 * loop, lets a modeless framework dialog pre-translate its keys.
 */
#include "platform/afx/modal_loop_filter.h"

#include "platform/afx/dialog.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/windows/window_geometry.h"

namespace {

BOOL FrameworkFilter(MSG* msg, int code)
{
    CWnd::FilterToolTipMessage(msg);
    if (code != static_cast<int>(MSGF_DIALOGBOX) || !msg->hwnd) return FALSE;
    const HWND top = GetAncestor(msg->hwnd, GA_ROOT);
    const auto* dialog = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(top));
    // A modal dialog's own loop gives it its keys.
    if (!dialog || dialog->IsModal()) return FALSE;
    // The walk goes from the message's window up to the dialog and stops at the root; TRUE tells
    // the loop the message was consumed.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (hwnd == top) break;
    }
    return FALSE;
}

} // namespace

void AfxFilterModalLoops()
{
    SetMessageFilter(&FrameworkFilter);
}
