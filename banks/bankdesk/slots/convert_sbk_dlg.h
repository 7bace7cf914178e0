#pragma once
// CConvertSBKToSF2Dlg: the dialog that names the SoundFont 2 file a
// SoundFont 1 conversion writes. An open-file dialog in the explorer style
// whose hook names the OK button "&Convert" (text 61311) as the dialog comes
// up and again once it is ready; the hook leaves every message to the dialog.

#include "platform/afx/file_dialog.h"

class CConvertSBKToSF2Dlg : public CFileDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CConvertSBKToSF2Dlg(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                        const char* filter, CWnd* parent);

    static UINT_PTR HookProc(HWND hookDialog, UINT msg, WPARAM wParam, LPARAM lParam);
};
