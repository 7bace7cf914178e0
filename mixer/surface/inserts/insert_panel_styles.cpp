#include "mixer/surface/inserts/insert_panel_styles.h"

#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"

KnobStyle InsertKnobStyle(bool horizontalPopup)
{
    KnobStyle style;
    style.frames = kKnobFrames;
    style.popupOrientation = horizontalPopup ? 1 : 0;
    style.popupTrackBitmapId = horizontalPopup ? IDB_POPUP_TRACK : IDB_POPUP_TRACK_VERTICAL;
    style.popupThumbBitmapId = horizontalPopup ? IDB_POPUP_THUMB : IDB_POPUP_THUMB_VERTICAL;
    style.popupThumbX = 0;
    style.popupThumbY = 0;
    style.popupSide = horizontalPopup ? 0 : 1;
    style.skin = 1;
    style.maskBitmapId = IDB_SMALL_KNOB_MASK;
    style.keyIndex = SkinKeyIndex;
    style.skinDib = GetSkinDib();
    style.framesRect = RECT{SkinSmallKnobFrames.left, SkinSmallKnobFrames.top, SkinSmallKnobFrames.right,
                            SkinSmallKnobFrames.bottom};
    style.skinBackground = GetSkinDib();
    return style;
}

NumericControlStyle InsertDisplayStyle(int width, int digits, int decimals, double step, double fineStep,
                                       const std::string& unit)
{
    const bool fraction = decimals > 0;
    NumericControlStyle style;
    style.width = width;
    style.height = 10;
    style.font = FontSmall10;
    style.backgroundBitmapId = 0;
    style.disabledBackgroundBitmapId = 0;
    style.backgroundBrush = ColorBlack;
    style.disabledBackgroundBrush = ColorBlack;
    style.textColor = ColorGreen;
    style.disabledTextColor = ColorGreen;
    style.dragColor = ColorYellow;
    style.interactive = 1;
    style.spinButtons = 1;
    style.decimals = decimals;
    style.digits = digits;
    style.leadingZeros = 0;
    style.keepTrailingZeros = fraction ? 1 : 0;
    style.unused = fraction ? 1 : 0;
    style.steps[0] = step;
    style.steps[1] = fineStep;
    style.steps[2] = fineStep;
    style.unit = unit;
    style.edge = 0;
    style.focusFrame = 0;
    style.backgroundThroughDib = 1;
    style.showPlus = fraction ? 1 : 0;
    return style;
}

HPALETTE InsertPanelPalette()
{
    const CDib* skin = GetSkinDib();
    return skin ? skin->GetPalette() : nullptr;
}

void BindInsertKnob(CKnob& knob, KnobStyle* style, CLinearTaper& taper, CDoubleParameter* parameter)
{
    knob.SetStyle(style);
    if (parameter) taper.SetRange(parameter->GetMin(), parameter->GetMax());
    knob.SetTaper(&taper);
    if (parameter) knob.Bind(parameter, TRUE);
}
