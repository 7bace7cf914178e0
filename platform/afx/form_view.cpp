/*
 * Creates a form view from a dialog template. CreateEx finds the template on the resource chain
 * and rewrites its styles so the dialog becomes a borderless child at the view's place. It creates
 * the dialog with FormViewProc, which subclasses the new window into this view on WM_INITDIALOG.
 * The template's size, converted from dialog units, becomes the scroll size. Keyboard messages go
 * to the frames' accelerators, then to the dialog manager. The focused control is remembered on
 * deactivation and restored when the view gets the focus.
 */
#include "platform/afx/form_view.h"

#include "platform/afx/dialog_init_exec.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/resource_image.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <optional>

namespace {

// What a template's own frame brings that a form inside a view drops.
constexpr DWORD kTemplateFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                       WS_MAXIMIZEBOX | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME | DS_CENTER |
                                       DS_ABSALIGN;

// Passed as the creation parameter, so the dialog procedure knows which view to link and can
// report whether the link succeeded.
struct FormCreation {
    CFormView* view;
    bool linked = false;
};

INT_PTR FormViewProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_INITDIALOG) return FALSE;
    auto* creation = reinterpret_cast<FormCreation*>(lParam);
    if (creation && creation->view->SubclassWindow(hwnd)) creation->linked = true;
    // The frame gives the focus when it activates the view.
    return FALSE;
}

} // namespace

const CRuntimeClass* CFormView::Class()
{
    static const CRuntimeClass cls("CFormView", &CScrollView::Class, nullptr);
    return &cls;
}

const MessageMap& CFormView::ThisMessageMap()
{
    static const MessageMap map(&CScrollView::ThisMessageMap, {
                                                                  on::SetFocus(&CFormView::OnSetFocus),
                                                              });
    return map;
}

BOOL CFormView::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                         const RECT& rect, CWnd* parent, UINT_PTR id, void* param)
{
    // A view that already has a window is left unchanged.
    if (GetSafeHwnd()) return FALSE;
    CREATESTRUCT cs = CreateStructFor(exStyle, className, windowName, style, rect, parent, id, param);
    HINSTANCE module = nullptr;
    std::optional<DialogTemplate> form;
    // No parent, a refusing PreCreateWindow or a template that cannot be found or loaded all leave
    // form empty.
    if (cs.hwndParent && PreCreateWindow(cs) && AfxFindResourceHandle(templateId_, RT_DIALOG, &module))
        form = LoadDialogTemplate(module, templateId_);
    if (!form) {
        // Called on every failure, so a self-deleting view is gone when FALSE returns.
        PostNcDestroy();
        return FALSE;
    }
    // For example, a template with WS_POPUP | WS_CAPTION and a view style of WS_BORDER |
    // WS_VISIBLE end as WS_BORDER | WS_CHILD | DS_CONTROL; visibility is applied only at the end.
    form->style = (form->style & ~kTemplateFrameStyles) | (static_cast<DWORD>(cs.style) & ~WS_VISIBLE) |
                  WS_CHILD | DS_CONTROL;
    form->exStyle = (form->exStyle & ~WS_EX_DLGMODALFRAME) | cs.dwExStyle | WS_EX_CONTROLPARENT;
    form->x = 0;
    form->y = 0;
    form->caption.clear();
    // The template's common controls need their classes registered before the dialog makes them.
    InitCommonControls();
    FormCreation creation{this};
    HWND hwnd = CreateDialogIndirectParam(module, *form, cs.hwndParent, &FormViewProc,
                                          reinterpret_cast<LPARAM>(&creation));
    if (!hwnd) {
        // A form destroyed before it was linked never reached PostNcDestroy.
        if (!creation.linked) PostNcDestroy();
        return FALSE;
    }
    ::SetWindowLongPtr(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
    ::MoveWindow(hwnd, cs.x, cs.y, cs.cx, cs.cy, FALSE);
    RECT extent{0, 0, form->cx, form->cy};
    // Dialog units are converted to pixels with the form's own font.
    MapDialogRect(hwnd, &extent);
    SetScrollSizes(MM_TEXT, SIZE{extent.right, extent.bottom});
    AfxExecuteDlgInit(this, templateId_);
    // SW_SHOWNA shows the form without activating it.
    if (cs.style & WS_VISIBLE) ::ShowWindow(hwnd, SW_SHOWNA);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // Fills the controls from the fields before the base update.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    HWND form = GetSafeHwnd();
    bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    // Messages that are not keyboard messages, or that are aimed outside the form, take the usual
    // path.
    if (!form || !keyboard || (msg->hwnd != form && !::IsChild(form, msg->hwnd)))
        return CScrollView::PreTranslateMessage(msg);
    // The dialog manager would take the keys of the frames' accelerators.
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
        if (frame->PreTranslateMessage(msg)) return TRUE;
    }
    // TRUE when the dialog manager used the message, so it is not dispatched again.
    return IsDialogMessage(form, msg);
}

void CFormView::OnActivateFrame(UINT state, CFrameWnd* frame)
{
    const HWND focus = ::GetFocus();
    // Remembered only when the frame is deactivated and the focus is inside the form.
    if (state == WA_INACTIVE && focus && ::IsChild(GetSafeHwnd(), focus)) focusControl_ = focus;
    CScrollView::OnActivateFrame(state, frame);
}

void CFormView::OnSetFocus(HWND previous)
{
    // Restored only while the control is still a visible, enabled child of the form.
    if (focusControl_ && ::IsChild(GetSafeHwnd(), focusControl_) && ::IsWindowVisible(focusControl_) &&
        ::IsWindowEnabled(focusControl_)) {
        ::SetFocus(focusControl_);
        return;
    }
    // The dialog manager's choice: the first control that takes the focus.
    CScrollView::OnSetFocus(previous);
}
