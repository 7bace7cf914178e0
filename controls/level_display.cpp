/*
 * Shows the silence picture in place of the number while the bound level reads as
 * kSilenceDecibels, and hands every other case to CNumericControl. The drag events pick which
 * picture is used, and the paint request from the base's OnPaint draws it. showingSilence_ records
 * that the picture was drawn, so that leaving silence repaints the whole value area.
 */
#include "controls/level_display.h"

#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "controls/taper.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

CLevelDisplay::CLevelDisplay()
{
    SetUnitRect(kUnitRect);
}

bool CLevelDisplay::AtSilence() const
{
    // An exact comparison; an unbound control never shows silence.
    return IsBound() && Display() == CDecibelTaper::kSilenceDecibels;
}

void CLevelDisplay::OnParamEvent(CObservable* subject, ParamEvent event, void* extra)
{
    if (event == ParamDragBegin) silenceBitmap_ = IDB_SILENCE_DRAGGING;
    if (event == ParamDragEnd) silenceBitmap_ = IDB_SILENCE;
    if (!AtSilence()) {
        // The number comes back: the whole value area is drawn anew first.
        if (showingSilence_ && GetSafeHwnd() && event != ParamPaintRequest) {
            showingSilence_ = FALSE;
            InvalidateRect(GetSafeHwnd(), &ValueArea(), TRUE);
            UpdateWindow();
        }
        CNumericControl::OnParamEvent(subject, event, extra);
        return;
    }
    switch (event) {
    case ParamPaintRequest:
        if (extra) DrawSilence(static_cast<HDC>(extra));
        break;
    case ParamDragBegin:
    case ParamDragEnd:
        CNumericControl::OnParamEvent(subject, event, extra); // the colours swap, and a repaint
        break;
    case ParamBeforeChange:
        CNumericControl::OnParamEvent(subject, event, extra);
        break;
    default:
        // A change, attach or detach repaints the control, which comes back here as a paint
        // request.
        if (GetSafeHwnd()) Invalidate(FALSE);
        break;
    }
}

void CLevelDisplay::DrawSilence(HDC dc)
{
    showingSilence_ = TRUE;
    DrawBackground(dc);
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetTableFont(GetStyle().font));
    SetTextColor(dc, GetTableColor(CurrentTextColor()));
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT sign = kSignRect;
    DrawText(dc, "-", 1, &sign, format);
    RECT unit = kUnitRect;
    const std::string& text = GetStyle().unit;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &unit, format);
    RestoreDC(dc, saved);
    BlitBitmapResource(dc, silenceBitmap_, ValueArea().left + kSilenceX, ValueArea().top + kSilenceY);
    DrawBorder(dc);
}
