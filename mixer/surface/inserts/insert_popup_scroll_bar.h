#pragma once
// The vertical scroll bar of an insert popup whose chain is taller than the
// popup: a child of the frame beside the view (the window layer's views
// have no scroll bars of their own), drawn and hit-tested as the window
// layer's list controls draw theirs. Arrows move by a line, the track by a
// page, the thumb drags; each move scrolls the view. UI thread only.

#include "platform/afx/wnd.h"

class CScrollView;

class CInsertPopupScrollBar : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // A child of `frame` (hidden until placed) that scrolls `view`.
    BOOL Create(CWnd* frame, CScrollView* view);
    // The view's content height, its visible height and its scroll position changed.
    void Sync();

  private:
    void ScrollViewTo(int top);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);

    CScrollView* view_ = nullptr;
    int total_ = 0;
    int page_ = 0;
    int pos_ = 0;
    // Where on the thumb it was taken; -1 while it is not dragged.
    int grab_ = -1;
};
