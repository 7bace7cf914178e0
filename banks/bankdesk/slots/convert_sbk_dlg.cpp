/*
 * Gives the open-file dialog used to name a converted SoundFont 2 file its run-time class and a
 * hook. The constructor switches on the explorer style and installs the hook before the dialog is
 * shown. The hook then renames the OK button while the dialog starts up.
 */
#include "banks/bankdesk/slots/convert_sbk_dlg.h"

#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/win/core/window.h"

const CRuntimeClass* CConvertSBKToSF2Dlg::Class()
{
    static const CRuntimeClass cls("CConvertSBKToSF2Dlg", &CFileDialog::Class, nullptr);
    return &cls;
}

CConvertSBKToSF2Dlg::CConvertSBKToSF2Dlg(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                         DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
    GetOFN().Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    GetOFN().lpfnHook = &HookProc;
}

UINT_PTR CConvertSBKToSF2Dlg::HookProc(HWND hookDialog, UINT msg, WPARAM, LPARAM lParam)
{
    // In the explorer style the hook window is a child of the real dialog, so the button is found
    // through GetParent. The rename happens at WM_INITDIALOG and again at CDN_INITDONE. Returning
    // 0 leaves all processing to the dialog.
    bool rename = msg == WM_INITDIALOG;
    if (msg == WM_NOTIFY && lParam)
        rename = reinterpret_cast<const OFNOTIFY*>(lParam)->hdr.code == CDN_INITDONE;
    if (rename) SetDlgItemText(GetParent(hookDialog), IDOK, LoadResString(IDS_CONVERT_BUTTON).c_str());
    return 0;
}
