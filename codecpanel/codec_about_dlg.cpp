/*
 * Shows the about box. Its one extra handler is the contact button, which asks the shell to open
 * kCodecPanelContact. The shell call is owned by the parent's window when a parent was given, and
 * by no window otherwise.
 */
#include "codecpanel/codec_about_dlg.h"

#include "codecpanel/codecpanel_ids.h"
#include "platform/win/shell/shell_execute.h"

const MessageMap& CCodecAboutDlg::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap,
                                {
                                    on::Command(IDC_CONTACT, &CCodecAboutDlg::OnContact),
                                });
    return map;
}

CCodecAboutDlg::CCodecAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent), parent_(parent) {}

void CCodecAboutDlg::OnContact()
{
    ShellExecute(parent_ ? parent_->GetSafeHwnd() : nullptr, "open", kCodecPanelContact, nullptr, nullptr,
                 SW_SHOWNORMAL);
}
