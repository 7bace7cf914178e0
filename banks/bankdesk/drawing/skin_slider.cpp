#include "banks/bankdesk/drawing/skin_slider.h"

#include "controls/gdi_tables.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"

#include <utility>

const MessageMap& CSkinSlider::ThisMessageMap()
{
    static const MessageMap map(&CCustomSlider::ThisMessageMap,
                                {
                                    on::SetFocus(&CSkinSlider::OnSetFocus),
                                    on::KillFocus(&CSkinSlider::OnKillFocus),
                                    on::LButtonDown(&CSkinSlider::OnLButtonDown),
                                    on::Message(WM_ENABLE, &CSkinSlider::OnEnable),
                                    on::Message(WM_SYSCOLORCHANGE, &CSkinSlider::OnSysColorChange),
                                });
    return map;
}

CSkinSlider::~CSkinSlider()
{
    DestroyWindow();
    DeletePens();
}

void CSkinSlider::SetTickSide(int count, int side)
{
    if (side == 1)
        nearTicks_ = count;
    else
        farTicks_ = count;
}

void CSkinSlider::PrepareDrawing()
{
    RECT client{};
    if (GetSafeHwnd()) GetClientRect(&client);
    thumbBand_ = client;
    if (nearTicks_ != 0) {
        // A quarter of the slider's width across it, for the near side's
        // marks, and one more for the far side's when it has marks too.
        const int quarter = (IsVertical() ? client.right : client.bottom) / 4;
        if (IsVertical()) {
            thumbBand_.right -= quarter;
            if (farTicks_ != 0) thumbBand_.left += quarter;
        } else {
            thumbBand_.bottom -= quarter;
            if (farTicks_ != 0) thumbBand_.top += quarter;
        }
    }
    MakePens();
}

void CSkinSlider::MakePens()
{
    DeletePens();
    highlightPen_ = CreatePen(PS_SOLID, 1, HighlightColour());
    shadowPen_ = CreatePen(PS_SOLID, 1, ShadowColour());
}

void CSkinSlider::DeletePens()
{
    if (highlightPen_) DeleteObject(std::exchange(highlightPen_, nullptr));
    if (shadowPen_) DeleteObject(std::exchange(shadowPen_, nullptr));
}

void CSkinSlider::DrawChannel(HDC, const RECT& channel)
{
    if (!HasFocus()) return;
    if (frameDrawn_) RedrawWithoutFocus();
    // The frame goes round the whole channel even when only the thumb's old
    // and new places are being painted (after a step), so it is drawn on the
    // client area, not within the paint's update region.
    HDC dc = GetDC(GetSafeHwnd());
    if (!dc) return;
    HGDIOBJ oldPen = SelectObject(dc, GetTablePen(ColorNavy));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, channel.left, channel.top, channel.right, channel.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(GetSafeHwnd(), dc);
    frameDrawn_ = 1;
}

void CSkinSlider::DrawThumb(HDC dc, const RECT& thumb)
{
    if (GetThumbSize() == 0) return;
    if (!highlightPen_ || !shadowPen_) MakePens();
    RECT r = thumb;
    if (nearTicks_ != 0) {
        if (IsVertical()) {
            r.left = thumbBand_.left;
            r.right = thumbBand_.right;
        } else {
            r.top = thumbBand_.top;
            r.bottom = thumbBand_.bottom;
        }
    }
    InflateRect(&r, -2, -2);
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The face, outlined in the highlight colour.
    HBRUSH face = CreateSolidBrush(ThumbColour());
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldPen = SelectObject(dc, highlightPen_);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The bottom and right edges dark (the shadow colour while disabled), a
    // shadow line inside them.
    HPEN dark = IsWindowEnabled() ? static_cast<HPEN>(GetStockObject(BLACK_PEN)) : shadowPen_;
    SelectObject(dc, dark);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top - 1);
    SelectObject(dc, shadowPen_);
    MoveToEx(dc, r.left + 1, r.bottom - 2, nullptr);
    LineTo(dc, r.right - 2, r.bottom - 2);
    LineTo(dc, r.right - 2, r.top);
    // Grip lines across the thumb inside its edges (1 pixel in at the top
    // and left, 2 at the bottom and right): every two pixels a shadow line
    // with a highlight line one pixel further on.
    const RECT grip{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
    if (IsVertical()) {
        for (int y = grip.top; y + 1 < grip.bottom; y += 2) {
            SelectObject(dc, shadowPen_);
            MoveToEx(dc, grip.left, y, nullptr);
            LineTo(dc, grip.right, y);
            SelectObject(dc, highlightPen_);
            MoveToEx(dc, grip.left, y + 1, nullptr);
            LineTo(dc, grip.right, y + 1);
        }
    } else {
        for (int x = grip.left; x + 1 < grip.right; x += 2) {
            SelectObject(dc, shadowPen_);
            MoveToEx(dc, x, grip.top, nullptr);
            LineTo(dc, x, grip.bottom);
            SelectObject(dc, highlightPen_);
            MoveToEx(dc, x + 1, grip.top, nullptr);
            LineTo(dc, x + 1, grip.bottom);
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(face);
}

void CSkinSlider::RedrawWithoutFocus()
{
    HDC dc = GetDC(GetSafeHwnd());
    if (!dc) return;
    DrawBackground(dc);
    DrawThumb(dc, ThumbRect(GetPos()));
    ReleaseDC(GetSafeHwnd(), dc);
    frameDrawn_ = 0;
}

void CSkinSlider::OnSetFocus(HWND)
{
    if (frameDrawn_) return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CSkinSlider::OnKillFocus(HWND)
{
    RedrawWithoutFocus();
}

void CSkinSlider::OnLButtonDown(UINT flags, POINT point)
{
    if (!frameDrawn_) SetFocus();
    CCustomSlider::OnLButtonDown(flags, point);
}

LRESULT CSkinSlider::OnEnable(WPARAM, LPARAM)
{
    Invalidate(TRUE);
    UpdateWindow();
    return 0;
}

LRESULT CSkinSlider::OnSysColorChange(WPARAM wParam, LPARAM lParam)
{
    CCustomSlider::OnSysColorChange(wParam, lParam);
    MakePens();
    return 0;
}
