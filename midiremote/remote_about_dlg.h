#pragma once
// CRemoteAboutDlg: the about box on the main dialog's system menu.

#include "platform/afx/dialog.h"

class CRemoteAboutDlg : public CDialog {
  public:
    explicit CRemoteAboutDlg(CWnd* parent = nullptr);
};
