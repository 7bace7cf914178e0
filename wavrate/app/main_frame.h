#pragma once
// CMainFrame: the converter's main window around the batch window, with a
// toolbar of the main commands (dockable on any side) and a status bar that
// shows the commands' prompts and the lock keys. It records the place and
// size of its client area in the application's settings as they change.

#include "platform/afx/afx.h"

class CMainFrame : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CToolBar& ToolBar() { return toolBar_; }
    CStatusBar& StatusBar() { return statusBar_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnSize(UINT kind, int width, int height);
    void OnMove(int x, int y);

    CToolBar toolBar_;
    CStatusBar statusBar_;
};
