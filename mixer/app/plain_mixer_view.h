#pragma once
// CPlainMixerView: the view the document template makes while the program
// holds no mixer view class of its own (CMixdeskApp::kMainViewClassName). It
// shows the program's title and what the document holds of the engine's
// mixer (strips by kind, the snapshot in use), redrawn on every update.
// UI thread.

#include "platform/afx/view.h"

class CPlainMixerView : public CView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
};
