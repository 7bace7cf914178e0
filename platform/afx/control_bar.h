#pragma once
// CControlBar: what a frame's bars (toolbar, status bar) share. Its bar style
// (CBRS_) tells which side of the frame the bar stands on, its tooltips and
// fly-by prompts (a button's prompt in the status bar while the mouse is on
// it) and a grip. A bar made dockable (EnableDocking) on a frame that
// allows docking (CFrameWnd::EnableDocking) is docked with
// CFrameWnd::DockControlBar, and the user docks it on another side by
// dragging it (by its grip or any place between its items) to that side of
// the frame; a bar dragged away from the frame stays where it was (bars do
// not float in windows of their own). The frame places its bars in its
// layout by the size each asks for (CalcFixedLayout).
// Everything runs on the UI thread.

#include "platform/afx/wnd.h"

// Bar styles (CBRS_): the side a bar stands on, its borders, its behaviour.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
// Every bar style bit: CreateEx takes them out of the window style.
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_NOALIGN = 0;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The sides of a frame a bar is docked on (DockControlBar).
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

// The CBRS_ALIGN_ bit of a dock side, and back (0 for anything else).
DWORD AlignOfDockSide(UINT dockBarId);
UINT DockSideOfAlign(DWORD align);

class CControlBar : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    DWORD GetBarStyle() const { return barStyle_; }
    // Replaces the bar style (only its CBRS_ bits are kept); a bar whose
    // side, grip or tooltips change shows the change at once.
    void SetBarStyle(DWORD style);
    // The sides (CBRS_ALIGN_ bits) the bar may be docked on; 0: none.
    void EnableDocking(DWORD sides);
    DWORD GetDockingSides() const { return dockingSides_; }
    // Stands along the top or the bottom (or on no side).
    BOOL IsHorizontal() const { return !(barStyle_ & CBRS_ORIENT_VERT); }
    // The size the bar takes standing horizontally or vertically; stretch:
    // it spans the frame's side. The base keeps the window's size.
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal);

    // Where the frame docked the bar (AFX_IDW_DOCKBAR_*, 0 when it was never
    // docked) and its turn among the bars of that side.
    UINT DockedSide() const { return dockedSide_; }
    unsigned DockTurn() const { return dockTurn_; }
    // For the frame: records the side and turn, and takes the side's style.
    void SetDockPlace(UINT side, unsigned turn);

  protected:
    // The style changed from `previous` (the bar updates its window).
    virtual void OnBarStyleChange(DWORD previous, DWORD style);
    // Whether a press at this client point takes the bar (not an item).
    virtual BOOL IsGrip(POINT point);
    // Takes the CBRS_ bits out of a window style into the bar style.
    DWORD TakeBarStyle(DWORD windowStyle);

    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnCaptureChanged(WPARAM, LPARAM newCapture);

  private:
    void EndDrag(bool dock);

    DWORD barStyle_ = 0;
    DWORD dockingSides_ = 0;
    UINT dockedSide_ = 0;
    unsigned dockTurn_ = 0;
    bool dragging_ = false;
    HCURSOR cursorBeforeDrag_ = nullptr;
};
