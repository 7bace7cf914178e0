#pragma once
// CCodecAboutDlg: the codec panel's about box. Its contact button opens the
// maker's address with the shell, on behalf of the box's parent window.

#include "platform/afx/dialog.h"

// The address behind the contact button.
constexpr const char kCodecPanelContact[] = "mailto:codecpanel@orvane.example";

class CCodecAboutDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CCodecAboutDlg(CWnd* parent = nullptr);

  private:
    void OnContact();
    CWnd* parent_;
};
