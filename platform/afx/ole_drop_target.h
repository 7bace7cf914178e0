#pragma once
// COleDropTarget: a window of the program that takes OLE-style drops. A
// program derives from it, registers it for a window (Register) and answers
// as a drag enters, moves over, leaves and drops on the window, with the
// key state (MK_) and the point in the window's client coordinates; the
// data comes as a COleDataObject. What a drop does is the program's: the
// answer is the effect it had (DROPEFFECT_).
//
// The drop: OnDropEx first, with the effect OnDragOver answers for the drop
// point as the default and the effects the source allows as the list; a
// target that answers -1 there (the base) gets OnDrop, whose TRUE makes the
// default the effect. While a drag moves, OnDragScroll may scroll the window
// (answering DROPEFFECT_SCROLL, which skips OnDragOver).
//
// The target is the program's object; destroying it revokes it. A window
// destroyed first drops its registration. Everything runs on the UI thread.

#include "platform/afx/ole_data.h"

#include <memory>

class CWnd;

class COleDropTarget {
  public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Makes this the drop target of the window; FALSE when the window is
    // none or already has a target, or this one is registered elsewhere.
    BOOL Register(CWnd* wnd);
    void Revoke();
    HWND RegisteredWindow() const { return hwnd_; }

    // The base answers DROPEFFECT_NONE.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point);
    // The base does nothing.
    virtual void OnDragLeave(CWnd* wnd);
    // The base takes nothing (FALSE).
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT dropEffect, POINT point);
    // The base answers -1: OnDrop decides.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                POINT point);
    // The base scrolls nothing (DROPEFFECT_NONE).
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, POINT point);

  private:
    class Sink;
    friend class Sink;
    CWnd* Window() const;
    POINT ClientPoint(POINTL screen) const;
    DROPEFFECT DragOver(DWORD keyState, POINT point);

    std::unique_ptr<Sink> sink_;
    HWND hwnd_ = nullptr;
    COleDataObject data_;
};
