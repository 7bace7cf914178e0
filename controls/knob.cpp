/*
 * Draws a parameter as one frame of a knob strip and turns a press into a popup-fader drag. Create
 * sizes the window to one frame, taken from the style's strip bitmap or skin rectangle. Parameter
 * events map the value to a frame through ValueToStep with the taper, redraw it at once and pass
 * the frame change to the observer group, whose other knobs follow through OnGroupDelta and
 * MoveBy. A press opens the popup, takes the capture and tells DragBegin; moves feed the popup
 * while the capture lasts; EndDrag closes it and tells DragEnd. The popup_ pointer is the drag
 * state all of these share.
 */
#include "controls/knob.h"

#include "controls/control_dc.h"
#include "controls/control_window_class.h"
#include "controls/observer_group.h"
#include "controls/skin_drawing.h"
#include "controls/travel.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

KnobStyle g_defaultKnobStyle; // every knob's style until SetStyle

} // namespace

const MessageMap& CKnob::ThisMessageMap()
{
    static const MessageMap map(&CParameterControl::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CKnob::OnEraseBkgnd),
                                    on::Paint(&CKnob::OnPaint),
                                    on::LButtonDown(&CKnob::OnLButtonDown),
                                    on::MouseMove(&CKnob::OnMouseMove),
                                    on::LButtonUp(&CKnob::OnLButtonUp),
                                    on::LButtonDblClk(&CKnob::OnLButtonDblClk),
                                    on::RButtonDown(&CKnob::OnRButtonDown),
                                    on::Message(WM_CAPTURECHANGED, &CKnob::OnCaptureChanged),
                                    on::Message(WM_CANCELMODE, &CKnob::OnCancelMode),
                                });
    return map;
}

CKnob::CKnob() : style_(&g_defaultKnobStyle) {}

CKnob::~CKnob()
{
    // An open popup goes first (its fader observes the parameter too).
    if (popup_) {
        popup_.reset();
        // Only a capture this knob holds is released; a capture held by another window is left
        // alone.
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    }
    DestroyControl();
}

void CKnob::SetStyle(KnobStyle* style)
{
    // Once the window exists its size is fixed to one frame, so a new style is refused; a null
    // style keeps the current one.
    if (GetSafeHwnd() || !style) return;
    if (style->skin != 0 && style->skin != 1) style->skin = 0;
    style_ = style;
}

BOOL CKnob::Create(CWnd* parent, int x, int y, int backgroundX, int backgroundY, UINT id)
{
    // With fewer than one frame no window is made, since the strip width could not be divided into
    // frames.
    const int frames = FrameCount();
    if (frames < 1) return FALSE;
    backgroundX_ = backgroundX;
    backgroundY_ = backgroundY;
    if (style_->framesBitmapId) {
        SIZE strip = GetBitmapResourceSize(static_cast<UINT>(style_->framesBitmapId));
        // The strip holds the frames side by side: a 620 x 30 strip of 31 frames gives 20 x 30
        // frames. With neither a strip bitmap nor a skin, the 10 x 10 defaults stay.
        frameWidth_ = strip.cx / frames;
        frameHeight_ = strip.cy;
    } else if (style_->skin) {
        const RECT& r = style_->framesRect;
        frameWidth_ = (r.right - r.left) / frames;
        frameHeight_ = r.bottom - r.top;
    }
    // The frame is set before the window exists, so the first erase draws the right picture.
    frame_ = ValueToFrame();
    RECT place{x, y, x + frameWidth_, y + frameHeight_};
    return CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE, place, parent, id);
}

int CKnob::ValueToFrame() const
{
    return ValueToStep(GetParameter(), FrameCount(), GetTaper());
}

void CKnob::Draw(HDC dc) const
{
    // Frame f starts at f times the frame width in the strip: frame 15 of 20-pixel frames starts
    // at x 300.
    const int ownX = frame_ * frameWidth_;
    // A skin with a background bitmap masks the strip bitmap's frame over that bitmap. A skin
    // without one masks the skin DIB's frame over the skin background. With no skin the frame is
    // copied unmasked.
    if (style_->skin && style_->backgroundBitmapId) {
        DrawBitmapResourceMasked(dc, static_cast<UINT>(style_->framesBitmapId),
                                 static_cast<UINT>(style_->backgroundBitmapId), backgroundX_, backgroundY_,
                                 static_cast<UINT>(style_->maskBitmapId), style_->keyIndex, 0, 0, ownX, 0,
                                 Palette());
    } else if (style_->skin) {
        DrawDibMasked(dc, style_->skinDib, style_->skinBackground, backgroundX_, backgroundY_,
                      static_cast<UINT>(style_->maskBitmapId), style_->keyIndex, 0, 0,
                      style_->framesRect.left + ownX, style_->framesRect.top);
    } else {
        DrawBitmapResourcePart(dc, static_cast<UINT>(style_->framesBitmapId), ownX, 0, frameWidth_,
                               frameHeight_, 0, 0, Palette());
    }
}

void CKnob::DrawNow()
{
    ControlDc dc(GetSafeHwnd());
    // Drawn straight into the window's DC, outside any paint, so the new frame shows at once;
    // without a DC nothing is drawn.
    if (dc) Draw(dc.Get());
}

void CKnob::SetFrame(int frame)
{
    if (frame == frame_) return;
    frame_ = frame;
    DrawNow();
}

void CKnob::MoveBy(int delta)
{
    CParameter* parameter = GetParameter();
    if (!parameter) return;
    const int frames = FrameCount();
    // Held within 0..N-1: frame 29 moved by +5 with 31 frames stops at 30. With no frames the only
    // frame is 0.
    const int moved = std::clamp(frame_ + delta, 0, std::max(frames - 1, 0));
    if (moved == frame_) return;
    SetFrame(moved);
    // The frame is shown before the value is written. Per the header, the quiet write keeps this
    // knob's OnParamEvent from running, so a follower does not broadcast the move again.
    SetValueQuietly(KnobFrameToValue(moved, frames, GetTaper()));
}

void CKnob::OnParamEvent(CObservable*, ParamEvent event, void*)
{
    // Drag begin and end change no value, and before the window exists there is nothing to draw.
    if (!GetSafeHwnd() || event == ParamDragBegin || event == ParamDragEnd) return;
    const int old = frame_, frame = ValueToFrame();
    if (frame == old) {
        // Invalidate(FALSE) asks for no erase, and the knob draws only on erase, so the unchanged
        // frame is drawn here directly; the group is not told.
        Invalidate(FALSE);
        DrawNow();
        return;
    }
    SetFrame(frame);
    // Only the frame difference is sent: a move from frame 10 to 13 tells the group +3, and a knob
    // that follows moves three frames from its own frame.
    if (CObserverGroup* group = GetObserver()->GetGroup()) group->Broadcast(GetObserver(), frame - old);
}

void CKnob::OnGroupDelta(CObserver*, int delta, int groupFlag)
{
    if (groupFlag == 1) MoveBy(delta);
}

BOOL CKnob::OnEraseBkgnd(HDC dc)
{
    Draw(dc);
    return TRUE;
}

void CKnob::OnPaint()
{
    // The knob is drawn on erase; painting only validates.
    PAINTSTRUCT ps;
    // BeginPaint sends WM_ERASEBKGND when the update region is marked for erasing, and that
    // reaches OnEraseBkgnd, which draws the knob.
    if (BeginPaint(GetSafeHwnd(), &ps)) EndPaint(GetSafeHwnd(), &ps);
}

POINT CKnob::PopupOrigin() const
{
    RECT client{};
    GetClientRect(&client);
    POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
    ::ClientToScreen(GetSafeHwnd(), &topLeft);
    ::ClientToScreen(GetSafeHwnd(), &bottomRight);
    const int left = topLeft.x, top = topLeft.y, right = bottomRight.x, height = bottomRight.y - topLeft.y;
    const bool first = style_->popupSide == 1;
    // For a knob at screen (100, 200), 20 wide and 20 high, a horizontal popup goes at (37, 188)
    // on side 1, or at (37, 224) otherwise.
    if (style_->popupOrientation == 1)
        return POINT{left - 63,
                     first ? top - static_cast<int>(0.6 * height) : top + static_cast<int>(1.2 * height)};
    // A vertical popup goes 65 pixels above the knob's top: at x 84 on side 1, or two knob widths
    // further right, at x 124, for the same knob.
    return POINT{first ? left - 16 : left - 16 + 2 * (right - left), top - 65};
}

void CKnob::OnLButtonDown(UINT, POINT point)
{
    // The focus is taken even when the press is then refused.
    SetFocus();
    CParameter* parameter = GetParameter();
    // A press during a drag opens no second popup.
    if (disabled_ || !parameter || popup_) return;
    auto popup = std::make_unique<CPopupFader>(parameter, style_);
    popup->GetSlider()->SetTaper(GetTaper());
    const POINT at = PopupOrigin();
    // When the popup window cannot be made, the knob stays as it was: no capture and no DragBegin.
    if (!popup->Create(GetParent(), at.x, at.y)) return;
    popup_ = std::move(popup);
    ::SetCapture(GetSafeHwnd()); // the popup hides the pointer
    // Observers learn of the drag only once the popup and capture are in place, so IsDragging is
    // already true for them.
    parameter->Notify(ParamDragBegin);
    // The capture may have been taken away meanwhile (an observer of the
    // drag's start): the popup is closed again then.
    if (popup_) popup_->BeginDrag(point.x, point.y);
}

void CKnob::OnMouseMove(UINT, POINT point)
{
    // Moves count only while the knob itself holds the capture.
    if (popup_ && ::GetCapture() == GetSafeHwnd()) popup_->DragTo(point.x, point.y);
}

void CKnob::OnLButtonUp(UINT, POINT)
{
    if (popup_) EndDrag(true);
}

void CKnob::OnLButtonDblClk(UINT, POINT)
{
    CParameter* parameter = GetParameter();
    if (!doubleClick_ || !parameter) return;
    const int frames = FrameCount();
    // The centre frame of 31 is (31-1)/2 = 15. The value goes through SetValue, not quietly, so
    // OnParamEvent runs and the group follows.
    parameter->SetValue(KnobFrameToValue((frames - 1) / 2, frames, GetTaper()));
}

void CKnob::OnRButtonDown(UINT, POINT) {}

void CKnob::EndDrag(bool takeFocus)
{
    // Taken out first: releasing the capture below comes back here.
    std::unique_ptr<CPopupFader> closing = std::move(popup_);
    RECT client{};
    GetClientRect(&client);
    const POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    // Per the header, this releases the capture and puts the pointer on the knob's centre, given
    // here in client coordinates.
    ReleaseDrag(centre);
    // The popup is told where the drag ended before it is destroyed.
    closing->EndDrag(centre.x, centre.y);
    closing.reset();
    if (takeFocus) SetFocus();
    // DragEnd is told last, once the popup is gone, so observers such as the level display see the
    // drag already over.
    if (CParameter* parameter = GetParameter()) parameter->Notify(ParamDragEnd);
}
