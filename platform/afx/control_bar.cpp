/*
 * Maps dock bar ids to alignment bits and back through kDockSides, and keeps a bar's CBRS_ bits
 * apart from its window style. It also lets the user drag a bar to another side of the frame. A
 * left press on the grip captures the mouse and shows the size-all cursor, but only when both the
 * bar and its frame allow docking. Releasing the button asks the frame which side lies under the
 * cursor and docks the bar there. Escape, or losing the capture, ends the drag without docking.
 * dragging_ and cursorBeforeDrag_ carry the drag between these handlers.
 */
#include "platform/afx/control_bar.h"

#include "platform/afx/frame_wnd.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/window_geometry.h"

namespace {

constexpr struct {
    UINT side;
    DWORD align;
} kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// The border a bar draws towards the frame's middle on each side.
DWORD SideStyle(DWORD align)
{
    switch (align) {
    case CBRS_ALIGN_TOP:
        return CBRS_TOP;
    case CBRS_ALIGN_BOTTOM:
        return CBRS_BOTTOM;
    case CBRS_ALIGN_LEFT:
        return CBRS_LEFT;
    case CBRS_ALIGN_RIGHT:
        return CBRS_RIGHT;
    default:
        return 0;
    }
}

} // namespace

DWORD AlignOfDockSide(UINT dockBarId)
{
    for (const auto& side : kDockSides) {
        if (side.side == dockBarId) return side.align;
    }
    // An id outside the table gives 0; DockSideOfAlign likewise gives 0 for an alignment that is
    // not exactly one listed side.
    return 0;
}

UINT DockSideOfAlign(DWORD align)
{
    for (const auto& side : kDockSides) {
        if (side.align == align) return side.side;
    }
    return 0;
}

const CRuntimeClass* CControlBar::Class()
{
    static const CRuntimeClass cls("CControlBar", &CWnd::Class, nullptr);
    return &cls;
}

const MessageMap& CControlBar::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::LButtonDown(&CControlBar::OnLButtonDown),
                                    on::MouseMove(&CControlBar::OnMouseMove),
                                    on::LButtonUp(&CControlBar::OnLButtonUp),
                                    on::KeyDown(&CControlBar::OnKeyDown),
                                    on::Message(WM_CAPTURECHANGED, &CControlBar::OnCaptureChanged),
                                });
    return map;
}

void CControlBar::SetBarStyle(DWORD style)
{
    DWORD previous = barStyle_;
    barStyle_ = style & CBRS_ALL;
    // OnBarStyleChange runs only for a real change on an existing window; before creation the bits
    // are just stored.
    if (previous != barStyle_ && GetSafeHwnd()) OnBarStyleChange(previous, barStyle_);
}

void CControlBar::EnableDocking(DWORD sides)
{
    dockingSides_ = sides & CBRS_ALIGN_ANY;
}

SIZE CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    RECT place{};
    GetWindowRect(&place);
    // The default fixed size is simply the bar's current window size.
    return SIZE{place.right - place.left, place.bottom - place.top};
}

void CControlBar::SetDockPlace(UINT side, unsigned turn)
{
    dockedSide_ = side;
    dockTurn_ = turn;
    // Clears every alignment and border bit and sets the one that SideStyle gives for the side,
    // such as CBRS_LEFT for AFX_IDW_DOCKBAR_LEFT; an unknown side leaves none of them set.
    SetBarStyle((barStyle_ & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | SideStyle(AlignOfDockSide(side)));
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

BOOL CControlBar::IsGrip(POINT)
{
    return TRUE;
}

DWORD CControlBar::TakeBarStyle(DWORD windowStyle)
{
    // Splits a window style: the CBRS_ bits become the bar style, and the rest is returned for the
    // window.
    barStyle_ = windowStyle & CBRS_ALL;
    return windowStyle & ~CBRS_ALL;
}

void CControlBar::OnLButtonDown(UINT flags, POINT point)
{
    CFrameWnd* frame = GetParentFrame();
    // A drag starts only when none is in progress, the bar and its frame each allow some side, and
    // the point is on the grip, which by default is the whole bar.
    if (!dragging_ && dockingSides_ && frame && frame->GetDockingSides() && IsGrip(point)) {
        dragging_ = true;
        SetCapture(GetSafeHwnd());
        cursorBeforeDrag_ = SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CControlBar::OnMouseMove(UINT flags, POINT point)
{
    if (dragging_) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
        return;
    }
    CWnd::OnMouseMove(flags, point);
}

void CControlBar::OnLButtonUp(UINT flags, POINT point)
{
    if (dragging_) {
        EndDrag(true);
        return;
    }
    CWnd::OnLButtonUp(flags, point);
}

void CControlBar::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (dragging_ && key == VK_ESCAPE) {
        EndDrag(false);
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

LRESULT CControlBar::OnCaptureChanged(WPARAM, LPARAM newCapture)
{
    // Another window took the mouse: the drag ends where it is.
    if (dragging_ && reinterpret_cast<HWND>(newCapture) != GetSafeHwnd()) {
        dragging_ = false;
        SetCursor(cursorBeforeDrag_);
    }
    return Default();
}

void CControlBar::EndDrag(bool dock)
{
    // dragging_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds no drag
    // and does not restore the cursor a second time.
    dragging_ = false;
    ReleaseCapture();
    SetCursor(cursorBeforeDrag_);
    CFrameWnd* frame = GetParentFrame();
    if (!dock || !frame) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    UINT side = frame->DockSideAt(*this, cursor);
    // The frame is asked to dock the bar only for a side it found that differs from the current
    // one; 0 means no side lies under the cursor.
    if (side && side != dockedSide_) frame->DockControlBar(this, side);
}
