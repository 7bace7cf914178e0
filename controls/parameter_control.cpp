/*
 * Gives the parameter controls their observer wiring and drag handling. A control writes its own
 * values through SetValueQuietly, so its observer is not told. A drag starts by capturing the
 * mouse and hiding the pointer. It ends on the button's release, or through WM_CAPTURECHANGED and
 * WM_CANCELMODE when the capture is taken away.
 */
#include "controls/parameter_control.h"

#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

void SetValueQuietly(CParameter* parameter, CObserver* observer, double value)
{
    // The observer is out of the list only for this one SetValue and must be added back
    // afterwards, or it would stop following the parameter.
    parameter->RemoveSilently(observer);
    parameter->SetValue(value);
    parameter->AddSilently(observer);
}

void CDragPointer::Hide()
{
    // The flag keeps the system's show-count balanced: that count adds up every call, so two hides
    // with one show would leave the pointer hidden.
    if (hidden_) return;
    hidden_ = true;
    ::ShowCursor(FALSE);
}

void CDragPointer::Show()
{
    if (!hidden_) return;
    hidden_ = false;
    ::ShowCursor(TRUE);
}

const MessageMap& CParameterControl::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Message(WM_CAPTURECHANGED, &CParameterControl::OnCaptureChanged),
                                    on::Message(WM_CANCELMODE, &CParameterControl::OnCancelMode),
                                });
    return map;
}

// observer_ points either at the plain observer or at the part a derived control passes in; a null
// part falls back to the plain one.
CParameterControl::CParameterControl() : plainObserver_(*this), observer_(&plainObserver_) {}

CParameterControl::CParameterControl(CObserver* observerPart)
    : plainObserver_(*this), observer_(observerPart ? observerPart : &plainObserver_)
{
}

void CParameterControl::Bind(CParameter* parameter, BOOL notify)
{
    if (parameter) parameter->Attach(observer_, notify);
}

void CParameterControl::DestroyControl()
{
    // The observer leaves its subject before the window is destroyed.
    if (CObservable* subject = observer_->GetSubject()) subject->Detach(observer_, FALSE);
    pointer_.Show(); // a drag cut short
    DestroyWindow();
}

void CParameterControl::SetValueQuietly(double value)
{
    if (CParameter* parameter = GetParameter()) ::SetValueQuietly(parameter, observer_, value);
}

void CParameterControl::OnGroupDelta(CObserver*, int, int) {}

int CParameterControl::LimitGroupDelta(CObserver*, int delta, int)
{
    return delta;
}

bool CParameterControl::IsDragging() const
{
    return false;
}

void CParameterControl::EndDrag(bool) {}

void CParameterControl::CaptureDrag()
{
    ::SetCapture(GetSafeHwnd());
    pointer_.Hide();
}

void CParameterControl::ReleaseDrag(POINT pointerAt)
{
    // Checking the capture first means a capture that another window has already taken is not
    // released.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    ::ClientToScreen(GetSafeHwnd(), &pointerAt);
    ::SetCursorPos(pointerAt.x, pointerAt.y);
    pointer_.Show();
}

LRESULT CParameterControl::OnCaptureChanged(WPARAM, LPARAM newHolder)
{
    // newHolder is the window that now holds the capture. If it is this control itself, the drag
    // goes on; otherwise it ends without taking the focus.
    if (IsDragging() && HwndFromValue(static_cast<DWORD>(newHolder)) != GetSafeHwnd()) EndDrag(false);
    return 0;
}

LRESULT CParameterControl::OnCancelMode(WPARAM, LPARAM)
{
    if (IsDragging()) EndDrag(false);
    // After the drag ends, the default handling still runs.
    return Default();
}
