/*
 * Runs dialogs from templates found along the resource chain through one dialog procedure. That
 * procedure receives the CDialog as its creation parameter and subclasses the window, after which
 * messages reach the message map. DoModal and Create share the same checks and owner choice.
 * modal_ marks the DoModal run so PreTranslateMessage leaves the dialog keys to the modal loop.
 * Unhandled commands travel from the dialog to its owner's object and then to the application.
 */
#include "platform/afx/dialog.h"

#include "platform/afx/dialog_init_exec.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/modal_loop_filter.h"
#include "platform/afx/win_app.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/resource_image.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"

const CRuntimeClass* CDialog::Class()
{
    static const CRuntimeClass cls("CDialog", &CWnd::Class, nullptr);
    return &cls;
}

const MessageMap& CDialog::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Command(IDOK, &CDialog::OnOkCommand),
                                                           on::Command(IDCANCEL, &CDialog::OnCancelCommand),
                                                       });
    return map;
}

INT_PTR AfxDialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    // Only WM_INITDIALOG is handled; every other message answers FALSE, leaving it to the default
    // dialog handling.
    if (msg != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog || !dialog->SubclassWindow(hwnd)) return FALSE;
    // TRUE lets the system give the focus to the first control.
    return dialog->OnInitDialog();
}

HWND CDialog::OwnerWindow() const
{
    if (parent_) return parent_->GetSafeHwnd();
    CWnd* main = AfxGetMainWnd();
    // Without an explicit parent the main window owns the dialog, unless the dialog is itself the
    // main window.
    return main && main != this ? main->GetSafeHwnd() : nullptr;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE module = nullptr;
    // A dialog whose window already exists is not run again.
    if (GetSafeHwnd() || !AfxFindResourceHandle(templateId_, RT_DIALOG, &module)) return -1;
    InitCommonControls();
    modal_ = true;
    INT_PTR result =
        DialogBoxParam(module, templateId_, OwnerWindow(), &AfxDialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    // Kept even when creation fails below.
    templateId_ = templateId;
    parent_ = parent;
    HINSTANCE module = nullptr;
    if (GetSafeHwnd() || !AfxFindResourceHandle(templateId_, RT_DIALOG, &module)) return FALSE;
    InitCommonControls();
    modal_ = false;
    // Its dialog keys also while a modal dialog's loop runs.
    AfxFilterModalLoops();
    return CreateDialogParam(module, templateId_, OwnerWindow(), &AfxDialogProc,
                             reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(GetSafeHwnd(), result);
}

BOOL CDialog::OnInitDialog()
{
    // The template's list strings first, so the data exchange can select among them.
    AfxExecuteDlgInit(this, templateId_);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    if (CWnd::OnCmdMsg(id, code, extra, probe)) return TRUE;
    // Only commands (not control notifications) go on, and no system commands.
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || id >= 0xF000) return FALSE;
    // Only an owner with a permanent object takes part, and never the dialog itself, so the route
    // cannot loop back.
    CWnd* owner = CWnd::FromHandlePermanent(OwnerWindow());
    if (owner && owner != this && owner->OnCmdMsg(id, code, extra, probe)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, probe);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A modal dialog's own loop does the dialog keys; a modeless one gets them here.
    if (!modal_ && GetSafeHwnd() && IsDialogMessage(GetSafeHwnd(), msg)) return TRUE;
    return CWnd::PreTranslateMessage(msg);
}
