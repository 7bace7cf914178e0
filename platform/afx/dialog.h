#pragma once
// CDialog: a dialog made from a dialog template of the resource chain,
// modal (DoModal: its own message loop until EndDialog) or modeless
// (Create). Once the template's controls exist the dialog's window is
// subclassed, so its messages reach the map; OnInitDialog then fills the
// controls from the fields (UpdateData(FALSE)). OK takes the controls back
// into the fields (UpdateData(TRUE)) and ends the dialog only when every
// value passes its checks; Cancel ends it without touching the fields.
//
// Commands the dialog does not handle go on to its owner, then the
// application.

#include "platform/afx/data_exchange.h"
#include "platform/afx/wnd.h"

class CDialog : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : templateId_(templateId), parent_(parent) {}

    // Runs the dialog; the answer is EndDialog's result (IDOK, IDCANCEL...),
    // -1 when the template is missing or the dialog cannot be made.
    virtual INT_PTR DoModal();
    // A modeless dialog; FALSE when it cannot be made.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT TemplateId() const { return templateId_; }
    // Whether it runs as a modal dialog (DoModal) now.
    bool IsModal() const { return modal_; }

  protected:
    void OnOkCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

  private:
    friend INT_PTR AfxDialogProc(HWND, UINT, WPARAM, LPARAM);
    HWND OwnerWindow() const;

    UINT templateId_ = 0;
    CWnd* parent_ = nullptr;
    bool modal_ = false;
};

// The dialog procedure of CDialog's windows.
INT_PTR AfxDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
