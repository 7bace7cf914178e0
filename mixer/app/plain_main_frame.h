#pragma once
// CPlainMainFrame: the main window the document template makes while the
// program holds no main frame class of its own (CMixdeskApp::
// kMainFrameClassName). It does the main frame's part in the program's
// start and its links: its window class is registered under text 11395, the
// name a second instance looks for; the engine's notifications go to the
// document, a lost engine to CMixdeskDoc::OnEngineLost, and a snapshot
// handed over by a second instance is opened through the document. UI
// thread.

#include "platform/afx/frame_wnd.h"

class CPlainMainFrame : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The title is the document's (CMixdeskDoc::UpdateTitle); until it sets
    // one, the application's title.
    void OnUpdateFrameTitle(BOOL addToTitle) override;

  private:
    LRESULT OnVarimixNotify(WPARAM code, LPARAM param);
    LRESULT OnEngineLostMessage(WPARAM, LPARAM);
    // WM_MIXDESK_OPEN_SHELL_FILE: the handed-over path (shell_file_handover.h)
    // opened by the active document. Answers 1.
    LRESULT OnOpenShellFile(WPARAM, LPARAM);

    std::string className_;
};
