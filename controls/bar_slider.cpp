/*
 * Draws a bar whose length follows a parameter and lets the user drag it. position_ is the state
 * that drawing, dragging and parameter events share: drawing reads it, while OnMouseMove and
 * OnParamEvent change it through SetBarPosition. A drag goes OnLButtonDown, then OnMouseMove,
 * MoveBy, SetBarPosition and SetValueQuietly, while an outside change arrives in OnParamEvent and
 * is passed to the observer group as a position delta. SetStyle must come before Create, because
 * once the window exists it refuses a new style.
 */
#include "controls/bar_slider.h"

#include "controls/control_dc.h"
#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/observer_group.h"
#include "controls/skin_drawing.h"
#include "controls/travel.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

BarSliderStyle g_defaultSliderStyle; // every slider's style until SetStyle

} // namespace

const MessageMap& CBarSlider::ThisMessageMap()
{
    // Built on the first call and chained to the base control's map, so messages not listed here
    // reach CParameterControl.
    static const MessageMap map(&CParameterControl::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CBarSlider::OnEraseBkgnd),
                                    on::Paint(&CBarSlider::OnPaint),
                                    on::LButtonDown(&CBarSlider::OnLButtonDown),
                                    on::MouseMove(&CBarSlider::OnMouseMove),
                                    on::LButtonUp(&CBarSlider::OnLButtonUp),
                                });
    return map;
}

CBarSlider::CBarSlider() : style_(&g_defaultSliderStyle) {}

CBarSlider::~CBarSlider()
{
    // Runs while the object is still a CBarSlider, so messages sent during the teardown reach this
    // class's handlers.
    DestroyControl();
}

void CBarSlider::SetStyle(BarSliderStyle* style)
{
    if (GetSafeHwnd() || !style) return;
    // The correction is written into the caller's record, not into a copy.
    if (style->skin != 0 && style->skin != 1) style->skin = 0;
    style_ = style;
}

BOOL CBarSlider::Create(CWnd* parent, int x, int y, UINT id)
{
    // Computed before the window exists so the first paint draws the right length.
    position_ = ValueToPosition();
    // The window is one column narrower than width: width 32 gives 31 columns, while positions
    // reach 31.
    RECT place{x, y, x + style_->width - 1, y + style_->height};
    return CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE, place, parent, id);
}

int CBarSlider::ValueToPosition() const
{
    return ValueToStep(GetParameter(), style_->width, GetTaper());
}

double CBarSlider::PositionToValue(int position) const
{
    const int width = style_->width;
    if (position < 0 || width < 1) return 0.0;
    // Linear without a taper: width 32 and position 16 give 16 * 65536 / 32 = 32768. Position -1
    // gives 0.
    if (!GetTaper()) return position * 65536.0 / width;
    // The taper receives a fraction of width - 1: width 32 and position 31 give 1.0. A width of 1
    // always gives 0.
    return GetTaper()->FromScale(width > 1 ? static_cast<double>(position) / (width - 1) : 0.0);
}

HBRUSH CBarSlider::BarBrush() const
{
    return GetTableBrush(active_ ? style_->activeBrush : style_->inactiveBrush);
}

void CBarSlider::DrawBackground(HDC dc, int left, int right, bool bandOnly) const
{
    if (right <= left) return;
    const int width = right - left, height = style_->height;
    // A brush background may cover the band only; a skin or bitmap background is always drawn over
    // the full height of the columns.
    if (style_->backgroundBitmapId == -1) {
        const int top = bandOnly ? BandTop() : 0;
        RECT r{left, top, right, bandOnly ? top + style_->thickness : height};
        FillRect(dc, &r, GetTableBrush(style_->backgroundBrush));
    } else if (style_->skin) {
        // The skin part is offset by left, so the columns drawn match the window columns.
        DrawSkinPart(dc, style_->skinX + left, style_->skinY, width, height, left, 0);
    } else {
        DrawBitmapResourcePart(dc, static_cast<UINT>(style_->backgroundBitmapId), left, 0, width, height,
                               left, 0, Palette());
    }
}

void CBarSlider::DrawBar(HDC dc) const
{
    const int top = BandTop(), width = style_->width;
    RECT bar = style_->growsLeft ? RECT{0, top, position_, top + style_->thickness}
                                 : RECT{width - position_, top, width, top + style_->thickness};
    // Position 0 or -1 gives an empty rectangle, so no bar is drawn.
    if (bar.right > bar.left) FillRect(dc, &bar, BarBrush());
}

void CBarSlider::SetBarPosition(int position)
{
    if (position == position_) return;
    const int old = position_;
    // Stored first: the repaint below draws from it.
    position_ = position;
    if (!GetSafeHwnd()) return;
    if (!style_->growsLeft) {
        // A bar growing from the right moves its left end, so the whole window is repainted,
        // synchronously because of UpdateWindow.
        Invalidate(TRUE);
        UpdateWindow();
        return;
    }
    ControlDc dc(GetSafeHwnd());
    if (!dc) return;
    if (position > old) {
        const int top = BandTop();
        // Only the new columns are filled: 5 to 9 fills columns 5..9. old may be -1, hence the
        // max.
        RECT grown{std::max(old, 0), top, position, top + style_->thickness};
        FillRect(dc.Get(), &grown, BarBrush());
    } else {
        // Shrinking redraws the background over the freed columns, the band alone when the
        // background is a brush.
        DrawBackground(dc.Get(), std::max(position, 0), old, style_->backgroundBitmapId == -1);
    }
}

void CBarSlider::MoveBy(int delta)
{
    CParameter* parameter = GetParameter();
    if (!parameter) return;
    // Held within -1..width - 1: with width 32, position 30 plus 5 gives 31.
    const int moved = std::clamp(position_ + delta, -1, style_->width - 1);
    if (moved == position_) return;
    SetBarPosition(moved);
    // The value comes from the clamped position, not from the pointer.
    SetValueQuietly(PositionToValue(moved));
}

void CBarSlider::SetActive(BOOL active)
{
    active_ = active;
    // Only queues a repaint; the change shows when the window next paints.
    Invalidate(TRUE);
}

void CBarSlider::OnParamEvent(CObservable*, ParamEvent event, void*)
{
    if (!GetSafeHwnd() || event == ParamDragBegin || event == ParamDragEnd) return;
    const int old = position_, position = ValueToPosition();
    // With the position unchanged, the slider is redrawn at once and a repaint is also queued.
    if (position == old) {
        Invalidate(FALSE);
        ControlDc dc(GetSafeHwnd());
        if (!dc) return;
        DrawBackground(dc.Get(), 0, style_->width, false);
        DrawBar(dc.Get());
        return;
    }
    SetBarPosition(position);
    // The group is told the move in positions: 10 to 14 broadcasts 4.
    if (CObserverGroup* group = GetObserver()->GetGroup()) group->Broadcast(GetObserver(), position - old);
}

BOOL CBarSlider::OnEraseBkgnd(HDC)
{
    // Erasing is skipped because OnPaint draws every column of the window.
    return TRUE;
}

void CBarSlider::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    DrawBackground(dc, 0, style_->width, false);
    DrawBar(dc);
    EndPaint(GetSafeHwnd(), &ps);
}

void CBarSlider::OnLButtonDown(UINT flags, POINT point)
{
    if (disabled_ || !GetParameter()) return;
    CaptureDrag();
    dragging_ = TRUE;
    anchor_ = position_;
    // anchor_ holds the old position, so the move's delta takes the bar to the pointer: position 5
    // and a press at x 12 move it by 7.
    OnMouseMove(flags, point); // the bar jumps to the pointer
}

void CBarSlider::OnMouseMove(UINT, POINT point)
{
    if (!dragging_) return;
    // A bar growing from the right measures from the right edge: width 32 and x 20 give 12.
    const int at = style_->growsLeft ? point.x : style_->width - point.x;
    int delta = at - anchor_;
    CObserverGroup* group = GetObserver()->GetGroup();
    // The group may shrink the delta; this slider moves first, then the others are told the delta
    // it was allowed.
    if (group) delta = group->Limit(GetObserver(), delta);
    MoveBy(delta);
    if (group) group->Broadcast(GetObserver(), delta);
    anchor_ = at;
}

void CBarSlider::OnLButtonUp(UINT, POINT)
{
    // Ignores a release that did not end a drag begun here.
    if (dragging_) EndDrag(true);
}

void CBarSlider::EndDrag(bool takeFocus)
{
    dragging_ = FALSE; // first: releasing the capture below comes back here
    // For a bar growing from the right, its end lies at width - position.
    ReleaseDrag(POINT{style_->growsLeft ? position_ : style_->width - position_, BandTop()});
    if (takeFocus) SetFocus();
}
