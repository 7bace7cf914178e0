/*
 * Draws a segmented level meter and keeps three indices in step with its parameter: level_, the
 * highest lit segment; held_, a held segment; and marker_, the highest segment reached while
 * marking. OnParamEvent maps each reading to a segment through the taper. It lets the level rise
 * at once and fall by elapsed decay periods, then redraws only the changed segments through a
 * client DC. OnPaint redraws everything from the same state, and DecayStep lowers level and hold
 * by one. An index of -1 means no segment, and Segment drops any index outside 0..N - 1.
 */
#include "controls/peak_meter.h"

#include "controls/control_dc.h"
#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"

#include <cmath>

namespace {

// SetStyle normalises only the style it is given, so this shared default is never changed.
MeterStyle g_defaultMeterStyle; // every meter's style until SetStyle

void Fill(HDC dc, int left, int top, int right, int bottom, int colorIndex)
{
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetTableBrush(colorIndex));
}

} // namespace

const MessageMap& CPeakMeter::ThisMessageMap()
{
    static const MessageMap map(&CParameterControl::ThisMessageMap,
                                {
                                    on::Create(&CPeakMeter::OnCreate),
                                    on::Destroy(&CPeakMeter::OnDestroy),
                                    on::EraseBkgnd(&CPeakMeter::OnEraseBkgnd),
                                    on::Paint(&CPeakMeter::OnPaint),
                                    on::LButtonDown(&CPeakMeter::OnLButtonDown),
                                });
    return map;
}

// Only the address of meterObserver_ reaches the base, which is built before that member is.
CPeakMeter::CPeakMeter() : CParameterControl(&meterObserver_), meterObserver_(*this), style_(&g_defaultMeterStyle)
{
}

CPeakMeter::~CPeakMeter()
{
    DestroyControl();
}

void CPeakMeter::SetStyle(MeterStyle* style)
{
    // The window's size comes from the style at Create, so a style cannot be swapped once the
    // window exists.
    if (GetSafeHwnd() || !style) return;
    if (style->look != 0 && style->look != 1) style->look = 1;
    style_ = style;
}

void CPeakMeter::Bind(CParameter* parameter, BOOL notify)
{
    if (!parameter) return;
    // The start reading is set before attaching, so it arrives as an event only when notify asks
    // for one.
    parameter->SetValue(kStartReading);
    CParameterControl::Bind(parameter, notify);
}

BOOL CPeakMeter::Create(CWnd* parent, int x, int y, UINT id)
{
    const MeterStyle& s = *style_;
    const int n = SegmentCount();
    // With the default style (vertical, 10x2 segments, gap 1, 100 segments) this gives 12 x 302.
    const int width = s.vertical ? s.segmentWidth + 2 : (s.segmentWidth + s.gap) * n + 2;
    const int height = s.vertical ? (s.segmentHeight + s.gap) * n + 2 : s.segmentHeight + 2;
    RECT place{x, y, x + width, y + height};
    return CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE, place, parent, id);
}

int CPeakMeter::ValueToSegment() const
{
    const CParameter* parameter = GetParameter();
    if (!parameter) return -1;
    // Without a taper the meter stays at segment 0.
    if (!GetTaper()) return 0;
    const int n = SegmentCount();
    const double s = GetTaper()->ToScale(parameter->GetValue());
    if (s == 1.0) return n - 1;
    // Exactly 0, below the floor, and no number at all light nothing.
    if (!(s > 0.0)) return -1;
    // With N = 100: a scale of 0.5 gives trunc(49.5) = 49, a scale of 0.999 gives 98, and a scale
    // above 1 is held at 99.
    const double segment = std::trunc((n - 1) * s);
    return segment >= n - 1 ? n - 1 : static_cast<int>(segment);
}

RECT CPeakMeter::SegmentRect(int index) const
{
    const MeterStyle& s = *style_;
    RECT client{};
    GetClientRect(&client);
    if (s.vertical) {
        int y = index * (s.segmentHeight + s.gap) + 1;
        // For bottom-first with a client bottom of 302, index 0 gives y = 302 - 1 - 2 = 299, just
        // inside the one-pixel border.
        if (!s.topFirst) y = client.bottom - y - s.segmentHeight;
        return RECT{1, y, 1 + s.segmentWidth, y + s.segmentHeight};
    }
    int x = index * (s.segmentWidth + s.gap) + 1;
    if (!s.topFirst) x = client.right - x - s.segmentWidth;
    return RECT{x, 1, x + s.segmentWidth, 1 + s.segmentHeight};
}

void CPeakMeter::DrawBackground(HDC dc)
{
    if (style_->backgroundBitmapId) {
        if (style_->backgroundThroughDib)
            DrawBitmapResource(dc, style_->backgroundBitmapId, 0, 0, Palette(), 0, 0);
        else
            BlitBitmapResource(dc, style_->backgroundBitmapId, 0, 0);
        return;
    }
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, GetTableBrush(style_->backgroundBrush));
}

void CPeakMeter::DrawSegment(HDC dc, int index, BOOL lit)
{
    const MeterStyle& s = *style_;
    // Zone ends add up: with sizes 50, 30, 20, segments 0..49 are zone 0, 50..79 zone 1 and 80..99
    // zone 2.
    int color = 0; // past the three zones
    for (int zone = 0, end = 0; zone < 3; ++zone) {
        end += s.zoneSizes[zone];
        if (index < end) {
            color = lit ? s.litColors[zone] : s.unlitColors[zone];
            break;
        }
    }
    const RECT r = SegmentRect(index);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (s.look == 0) {
        Fill(dc, r.left, r.top, r.right, r.bottom, color);
        // The highlight pixel needs room, so the default 10x2 segment gets none.
        if (width >= 4 && height >= 3)
            Fill(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 2, lit ? ColorWhite : ColorSilver);
        return;
    }
    if (lit) {
        Fill(dc, r.left, r.top, r.right, r.bottom, color);
        return;
    }
    // Unlit, look 1: the outer thirds across the meter in the background.
    if (s.vertical) {
        // For a width of 10 the third is 3, giving 3 background, 4 colour and 3 background.
        const int third = width / 3;
        Fill(dc, r.left, r.top, r.left + third, r.bottom, s.backgroundBrush);
        Fill(dc, r.left + third, r.top, r.right - third, r.bottom, color);
        Fill(dc, r.right - third, r.top, r.right, r.bottom, s.backgroundBrush);
    } else {
        const int third = height / 3;
        Fill(dc, r.left, r.top, r.right, r.top + third, s.backgroundBrush);
        Fill(dc, r.left, r.top + third, r.right, r.bottom - third, color);
        Fill(dc, r.left, r.bottom - third, r.right, r.bottom, s.backgroundBrush);
    }
}

void CPeakMeter::Segment(HDC dc, int index, BOOL lit)
{
    // A client DC that could not be had is null, and nothing is drawn.
    if (dc && IsSegment(index)) DrawSegment(dc, index, lit);
}

void CPeakMeter::Segments(HDC dc, int first, int last, BOOL lit)
{
    for (int i = first; i <= last; ++i)
        Segment(dc, i, lit);
}

void CPeakMeter::OnParamEvent(CObservable*, ParamEvent, void*)
{
    // active_ is set only between OnCreate and OnDestroy.
    if (!GetSafeHwnd() || !active_) return;
    const int s = ValueToSegment();
    const bool marking = style_->markerEnabled != 0;
    if (marking && s > marker_) marker_ = s;
    const DWORD now = GetTickCount();
    const int old = level_, oldHeld = held_;
    if (s >= old) {
        level_ = s;
    } else {
        // A fall: one segment per decay period since the last change.
        const DWORD period = style_->decayPeriod > 0 ? static_cast<DWORD>(style_->decayPeriod) : 0;
        // With no decay period, the step count exceeds the drop, so the level falls straight to
        // the reading. Unsigned tick arithmetic stays right across the counter's wrap.
        const DWORD steps = period ? (now - lastChange_) / period : static_cast<DWORD>(old - s) + 1;
        // With a period of 60 ms, 150 ms elapsed gives 2 steps, so a fall from 40 toward 10 stops
        // at 38.
        level_ = steps > static_cast<DWORD>(old - s) ? s : old - static_cast<int>(steps);
    }
    // The clock restarts only when the level moves, so elapsed time builds up across readings.
    // With readings every 20 ms, the third reading finds 60 ms and steps once.
    if (level_ != old) lastChange_ = now;

    ControlDc dc(GetSafeHwnd());
    // holdStart_ of 0 disables the expiry branch until the level moves again.
    if (level_ != oldHeld && level_ != old) {
        held_ = level_;
        holdStart_ = now;
    } else if (now - holdStart_ > static_cast<DWORD>(style_->holdTime) && holdStart_ != 0 && marking) {
        holdStart_ = 0;
        held_ = -1;
        // The held segment goes out, unless the level still lights it.
        Segment(dc.Get(), oldHeld, oldHeld <= level_);
    }
    // A rise from 3 to 6 lights segments 4..6; a fall from 6 to 3 clears 4..6.
    if (level_ > old)
        Segments(dc.Get(), old + 1, level_, TRUE);
    else if (level_ < old)
        Segments(dc.Get(), level_ + 1, old, FALSE);
    // The cleared run may have covered the marker, so the marker is painted again.
    if (marking && level_ <= old) Segment(dc.Get(), marker_, TRUE);
}

void CPeakMeter::DecayStep()
{
    ControlDc dc(GetSafeHwnd());
    if (level_ >= 0) {
        Segment(dc.Get(), level_, FALSE);
        --level_;
        if (level_ >= 0) Segment(dc.Get(), level_, TRUE);
    }
    if (held_ >= 0) {
        Segment(dc.Get(), held_, FALSE);
        --held_;
        if (held_ > 0) Segment(dc.Get(), held_, TRUE);
    }
}

int CPeakMeter::OnCreate(CREATESTRUCT*)
{
    // holdStart_ of 0 means that no hold is running.
    active_ = TRUE;
    holdStart_ = 0;
    return 0;
}

void CPeakMeter::OnDestroy()
{
    // Events that arrive during destruction draw nothing.
    active_ = FALSE;
    CWnd::OnDestroy();
}

BOOL CPeakMeter::OnEraseBkgnd(HDC dc)
{
    DrawBackground(dc);
    return TRUE;
}

void CPeakMeter::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // An unbound or inactive meter shows every segment unlit; a last index of -1 makes the first
    // Segments call draw nothing.
    const int shown = GetParameter() && active_ ? level_ : -1;
    Segments(dc, 0, shown, TRUE);
    Segments(dc, shown + 1, SegmentCount() - 1, FALSE);
    // The marker is drawn last, over the unlit run.
    if (style_->markerEnabled) Segment(dc, marker_, TRUE);
    EndPaint(GetSafeHwnd(), &ps);
}

void CPeakMeter::OnLButtonDown(UINT, POINT)
{
    if (!style_->markerEnabled) return;
    ControlDc dc(GetSafeHwnd());
    // The marker goes out, unless the level still lights its segment.
    Segment(dc.Get(), marker_, marker_ <= level_);
    // While marking, the next reading above -1 sets the marker again.
    marker_ = -1;
}
