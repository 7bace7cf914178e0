#pragma once
// The looks the skinned windows give their controls, built in one place: a
// skin rectangle as a RECT, a knob cut from one of the skin's frame strips,
// the green-on-black read-outs and the flat text buttons drawn over the skin.
// Each window then sets what is its own (sizes, digits, steps, units).

#include "controls/knob.h"
#include "controls/numeric_control.h"
#include "controls/owner_draw_button.h"
#include "controls/skin_layout.h"

constexpr RECT ToRect(const SkinRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Where a knob's popup fader opens and what it is drawn with.
struct KnobPopupLook {
    int orientation; // 1: horizontal, 0: vertical
    int side;        // 1: above (horizontal) or left (vertical) of the knob; 0: below or right
    int trackBitmapId;
    int thumbBitmapId;
};

// A knob whose frames are the skin's strip at `frames`, cut out by the mask
// bitmap, over the skin (GetSkinDib) as it is when the style is made.
KnobStyle SkinKnobStyle(const SkinRect& frames, int maskBitmapId, const KnobPopupLook& popup);

// A read-out in `font`: green on black whether enabled or not, a dragged
// value in yellow; no edge, no focus frame, no leading zeros.
NumericControlStyle GreenReadoutStyle(int width, int height, int font);

// A flat text button over the skin: Arial 12, centred on its top line, no
// edge; the text colour and brush of each of its three states.
ButtonTextStyle FlatTextLook(int normal, int pressed, int disabled, int normalBrush, int pressedBrush,
                             int disabledBrush);
