/*
 * Draws a fader, a thumb bitmap or skin part over a track, and moves the thumb among a fixed
 * number of positions that follow a parameter. position_ is shared by drawing, hit testing,
 * dragging and parameter events, and ThumbOrigin turns it into pixels for either orientation. A
 * drag starts only on the thumb, moves it one position per pixel through MoveBy, and brackets the
 * moves with ParamDragBegin and ParamDragEnd on the parameter. When faders share an observer
 * group, LimitGroupDelta keeps each member's delta within range and OnGroupDelta applies the
 * broadcast delta. SetStyle must come before Create, which sizes the window from the track.
 */
#include "controls/bitmap_fader.h"

#include "controls/control_dc.h"
#include "controls/control_window_class.h"
#include "controls/observer_group.h"
#include "controls/skin_drawing.h"
#include "controls/travel.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

FaderStyle g_defaultFaderStyle; // every fader's style until SetStyle

int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

} // namespace

int FaderPositionCount(const FaderStyle& style)
{
    // Kinds 0, 1 and 2 give 256, 128 and 64 positions; any other kind uses customCount, never less
    // than 1, so 0 gives 1.
    switch (style.positionsKind) {
    case 0:
        return 256;
    case 1:
        return 128;
    case 2:
        return 64;
    default:
        return std::max(style.customCount, 1);
    }
}

const MessageMap& CBitmapFader::ThisMessageMap()
{
    // The right press is taken here and does nothing.
    static const MessageMap map(&CParameterControl::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CBitmapFader::OnEraseBkgnd),
                                    on::Paint(&CBitmapFader::OnPaint),
                                    on::LButtonDown(&CBitmapFader::OnLButtonDown),
                                    on::MouseMove(&CBitmapFader::OnMouseMove),
                                    on::LButtonUp(&CBitmapFader::OnLButtonUp),
                                    on::RButtonDown(&CBitmapFader::OnRButtonDown),
                                });
    return map;
}

CBitmapFader::CBitmapFader() : style_(&g_defaultFaderStyle) {}

CBitmapFader::~CBitmapFader()
{
    DestroyControl();
}

void CBitmapFader::SetStyle(FaderStyle* style)
{
    if (GetSafeHwnd() || !style) return;
    // The correction is written into the caller's record.
    if (style->skin != 0 && style->skin != 1) style->skin = 0;
    style_ = style;
}

BOOL CBitmapFader::Create(CWnd* parent, int x, int y, UINT id)
{
    SIZE track{0, 0};
    // The window takes the track's size; the thumb's size is kept for hit testing, drawing and
    // partial repaints.
    if (style_->skin) {
        track = SIZE{Width(style_->skinTrack), Height(style_->skinTrack)};
        thumbWidth_ = Width(style_->skinThumb);
        thumbHeight_ = Height(style_->skinThumb);
    } else {
        track = GetBitmapResourceSize(static_cast<UINT>(style_->trackBitmapId));
        SIZE thumb = GetBitmapResourceSize(static_cast<UINT>(style_->thumbBitmapId));
        thumbWidth_ = thumb.cx;
        thumbHeight_ = thumb.cy;
    }
    trackHeight_ = track.cy;
    // Computed before the window exists so the first paint draws the thumb in place.
    position_ = ValueToPosition();
    RECT place{x, y, x + track.cx, y + track.cy};
    return CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE, place, parent, id);
}

int CBitmapFader::ValueToPosition() const
{
    return ValueToStep(GetParameter(), GetPositionCount(), GetTaper());
}

POINT CBitmapFader::ThumbOrigin(int position) const
{
    // Vertical positions count up from the bottom: track 100, thumbY 4 and thumb height 10 put
    // position 0 at y 86 and position 86 at y 0.
    if (style_->vertical)
        return POINT{style_->thumbX, trackHeight_ - style_->thumbY - position - thumbHeight_};
    // Horizontal positions move the thumb right one pixel each, from thumbX.
    return POINT{style_->thumbX + position, style_->thumbY};
}

RECT CBitmapFader::ThumbHitRect() const
{
    POINT at = ThumbOrigin(position_);
    return RECT{at.x, at.y, at.x + thumbWidth_, at.y + thumbHeight_};
}

void CBitmapFader::DrawTrack(HDC dc) const
{
    if (style_->skin) {
        const RECT& t = style_->skinTrack;
        DrawSkinPart(dc, t.left, t.top, Width(t), Height(t), 0, 0);
    } else {
        DrawBitmapResource(dc, static_cast<UINT>(style_->trackBitmapId), 0, 0, Palette(), 0, 0);
    }
}

// Rows top..bottom of the track (skin look), at the same rows of the window.
void CBitmapFader::DrawTrackRows(HDC dc, int top, int bottom) const
{
    const RECT& t = style_->skinTrack;
    // Copies the same rows of the skin track; an empty span draws nothing.
    if (bottom > top) DrawSkinPart(dc, t.left, t.top + top, Width(t), bottom - top, 0, top);
}

void CBitmapFader::DrawThumb(HDC dc) const
{
    POINT at = ThumbOrigin(position_);
    if (style_->skin) {
        const RECT& t = style_->skinThumb;
        DrawSkinPart(dc, t.left, t.top, Width(t), Height(t), at.x - 1, at.y);
    } else {
        DrawBitmapResource(dc, static_cast<UINT>(style_->thumbBitmapId), at.x - 1, at.y, Palette(), 0, 0);
    }
}

void CBitmapFader::DrawWhole()
{
    ControlDc dc(GetSafeHwnd());
    if (!dc) return;
    DrawTrack(dc.Get());
    DrawThumb(dc.Get());
}

void CBitmapFader::SetPosition(int position)
{
    if (position == position_) return;
    // Read before position_ changes, since ThumbOrigin reads position_.
    const int oldTop = ThumbOrigin(position_).y;
    position_ = position;
    if (!GetSafeHwnd()) return;
    // Every other look redraws track and thumb in full.
    if (!(style_->vertical && style_->skin)) {
        DrawWhole();
        return;
    }
    // A vertical skin fader repaints only the band the thumb uncovered.
    ControlDc dc(GetSafeHwnd());
    if (!dc) return;
    const int newTop = ThumbOrigin(position_).y;
    // A thumb that moved down uncovers the rows above it, from its old top to its new top.
    if (newTop > oldTop)
        DrawTrackRows(dc.Get(), oldTop, newTop);
    else
        DrawTrackRows(dc.Get(), newTop + thumbHeight_, oldTop + thumbHeight_);
    DrawThumb(dc.Get());
}

int CBitmapFader::MoveBy(int delta)
{
    CParameter* parameter = GetParameter();
    if (!parameter) return 0;
    const int positions = GetPositionCount();
    // Held within 0..positions - 1; the result is 1 only when the thumb moved.
    const int moved = std::clamp(position_ + delta, 0, positions - 1);
    if (moved == position_) return 0;
    SetPosition(moved);
    SetValueQuietly(FaderPositionToValue(moved, positions, GetTaper()));
    return 1;
}

void CBitmapFader::OnParamEvent(CObservable*, ParamEvent event, void*)
{
    if (!GetSafeHwnd()) return;
    // These events leave the thumb as it is.
    if (event == ParamBeforeChange || event == ParamDetached || event == ParamDragBegin ||
        event == ParamDragEnd)
        return;
    const int position = ValueToPosition();
    if (position != position_) {
        SetPosition(position);
    } else if (event != ParamAfterChange) {
        Invalidate(FALSE);
        DrawWhole();
    }
}

void CBitmapFader::OnGroupDelta(CObserver*, int delta, int groupFlag)
{
    // Only deltas broadcast with group flag 1 move this fader.
    if (groupFlag != 1) return;
    MoveBy(delta);
    // Paints anything still invalid at once, so the group's members are drawn together during the
    // drag.
    UpdateWindow();
}

int CBitmapFader::LimitGroupDelta(CObserver*, int delta, int)
{
    const int top = GetPositionCount() - 1;
    // Cuts the delta to the room left: position 3 and delta -5 give -3; with 256 positions,
    // position 250 and delta 10 give 5.
    if (delta < 0 && position_ + delta <= 0) return -position_;
    if (delta > 0 && position_ + delta >= top) return top - position_;
    return delta;
}

BOOL CBitmapFader::OnEraseBkgnd(HDC dc)
{
    // The track is painted during erasing so invalidated areas show the track before OnPaint.
    DrawTrack(dc);
    return TRUE;
}

void CBitmapFader::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    DrawTrack(dc);
    DrawThumb(dc);
    EndPaint(GetSafeHwnd(), &ps);
}

void CBitmapFader::OnLButtonDown(UINT, POINT point)
{
    CParameter* parameter = GetParameter();
    RECT hit = ThumbHitRect();
    // A press anywhere but on the thumb does nothing.
    if (disabled_ || !parameter || !PtInRect(&hit, point)) return;
    dragging_ = TRUE;
    CaptureDrag();
    // Only the coordinate along the fader's axis is kept.
    anchor_ = style_->vertical ? point.y : point.x;
    parameter->Notify(ParamDragBegin);
}

void CBitmapFader::OnMouseMove(UINT, POINT point)
{
    if (!dragging_) return;
    const int at = style_->vertical ? point.y : point.x;
    // Vertical movement is inverted so moving up raises the position: anchor 50 and y 45 give +5.
    int delta = style_->vertical ? anchor_ - at : at - anchor_;
    CObserverGroup* group = GetObserver()->GetGroup();
    if (group) delta = group->Limit(GetObserver(), delta);
    MoveBy(delta);
    if (group) group->Broadcast(GetObserver(), delta);
    anchor_ = at;
}

void CBitmapFader::OnLButtonUp(UINT, POINT)
{
    if (dragging_) EndDrag(true);
}

// The right press is swallowed and does nothing.
void CBitmapFader::OnRButtonDown(UINT, POINT) {}

void CBitmapFader::EndDrag(bool takeFocus)
{
    dragging_ = FALSE; // first: releasing the capture below comes back here
    const POINT at = ThumbOrigin(position_);
    // Leaves the pointer in the middle of the thumb at its final place.
    ReleaseDrag(POINT{at.x + thumbWidth_ / 2, at.y + thumbHeight_ / 2});
    if (takeFocus) SetFocus();
    // DragEnd follows the release and the focus, and is sent only while a parameter is still
    // attached.
    if (CParameter* parameter = GetParameter()) parameter->Notify(ParamDragEnd);
}
