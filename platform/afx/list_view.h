#pragma once
// CListView: a view that is a list view control ("SysListView32") itself.
// The control paints and handles its own input; the view adds what every
// view has: its document, hints, commands routed to the document.

#include "platform/afx/list_ctrl.h"
#include "platform/afx/view.h"

class CListView : public CView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The control: this very window, through a second object that only
    // borrows it (the view stays the window's object).
    CListCtrl& GetListCtrl();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The control draws itself; OnDraw has nothing to add.
    void OnDraw(CDC*) override {}

  private:
    void OnPaint() { Default(); }
    void OnDestroy();

    CListCtrl control_;
};
