#pragma once
// CWavrateAboutDlg: the about box (dialog 100) with the program's icon, its
// version line and the maker's notice; shown modally by Help > About.

#include "platform/afx/afx.h"

class CWavrateAboutDlg : public CDialog {
  public:
    CWavrateAboutDlg();
};
