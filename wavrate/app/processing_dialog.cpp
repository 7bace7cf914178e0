/*
 * Fills the processing dialog's texts and progress bar as the batch window calls the setters for
 * each file. The window must exist through Create before the setters run, since they address its
 * controls by handle. Cancel only sets a flag and leaves the dialog showing.
 */
#include "wavrate/app/processing_dialog.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/win/controls/common_controls.h"

const MessageMap& CProcessingDialog::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap, {});
    return map;
}

BOOL CProcessingDialog::Create(CWnd* owner)
{
    return CDialog::Create(IDD_PROCESSING, owner);
}

BOOL CProcessingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SendDlgItemMessage(GetSafeHwnd(), IDC_PROGRESS, PBM_SETRANGE, 0, static_cast<LPARAM>(MAKELONG(0, 100)));
    return TRUE;
}

void CProcessingDialog::OnCancel()
{
    // Skipping the base OnCancel keeps the dialog from closing here.
    cancelRequested_ = true;
}

void CProcessingDialog::SetSourceName(const std::string& path)
{
    ::SetDlgItemText(GetSafeHwnd(), IDC_SOURCE_NAME, ("Converting File: " + path).c_str());
}

void CProcessingDialog::SetOutputName(const std::string& path)
{
    ::SetDlgItemText(GetSafeHwnd(), IDC_OUTPUT_NAME, ("Output File: " + path).c_str());
}

void CProcessingDialog::SetPercent(int percent)
{
    ::SetDlgItemText(GetSafeHwnd(), IDC_PERCENT, ("Percent Done: " + std::to_string(percent)).c_str());
    ::SendDlgItemMessage(GetSafeHwnd(), IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}
