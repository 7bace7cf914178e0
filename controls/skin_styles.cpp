/*
 * Fills the style structs that the skinned windows hand to their knobs, numeric read-outs and flat
 * text buttons, so that each window sets only its own sizes and values afterwards. Each function
 * builds a fresh struct, returns it by value and keeps no state between calls.
 */
#include "controls/skin_styles.h"

#include "controls/skin_drawing.h"

KnobStyle SkinKnobStyle(const SkinRect& frames, int maskBitmapId, const KnobPopupLook& popup)
{
    KnobStyle style;
    // The frame count always comes from the shared kKnobFrames; only the strip's place comes from
    // the caller, through ToRect below.
    style.frames = kKnobFrames;
    style.popupOrientation = popup.orientation;
    style.popupSide = popup.side;
    style.popupTrackBitmapId = popup.trackBitmapId;
    style.popupThumbBitmapId = popup.thumbBitmapId;
    style.skin = 1;
    style.maskBitmapId = maskBitmapId;
    style.keyIndex = SkinKeyIndex;
    // skinDib and skinBackground both take whatever GetSkinDib returns at this call, so build the
    // style after the skin is loaded.
    style.skinDib = GetSkinDib();
    style.framesRect = ToRect(frames);
    style.skinBackground = GetSkinDib();
    return style;
}

NumericControlStyle GreenReadoutStyle(int width, int height, int font)
{
    NumericControlStyle style;
    style.width = width;
    style.height = height;
    style.font = font;
    style.backgroundBitmapId = 0;
    style.disabledBackgroundBitmapId = 0;
    style.backgroundBrush = ColorBlack;
    // The enabled and disabled states get the same brush and text colour, so disabling a read-out
    // does not change how it looks.
    style.disabledBackgroundBrush = ColorBlack;
    style.textColor = ColorGreen;
    style.disabledTextColor = ColorGreen;
    style.dragColor = ColorYellow;
    style.leadingZeros = 0;
    style.edge = 0;
    style.focusFrame = 0;
    return style;
}

ButtonTextStyle FlatTextLook(int normal, int pressed, int disabled, int normalBrush, int pressedBrush,
                             int disabledBrush)
{
    ButtonTextStyle style;
    style.font = FontArial12;
    style.normalColor = normal;
    style.pressedColor = pressed;
    style.disabledColor = disabled;
    style.normalBrush = normalBrush;
    style.pressedBrush = pressedBrush;
    style.disabledBrush = disabledBrush;
    style.edge = 0;
    // DT_CENTER alone centres the text across the button; without DT_VCENTER the text stays on its
    // top line.
    style.format = DT_CENTER;
    return style;
}
