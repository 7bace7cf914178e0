/*
 * Builds the looks every insert panel shares from the skin: a knob style picked by popup
 * orientation, a value display style derived from the green readout, the skin palette, and the
 * step that ties a knob, its taper and a document parameter together.
 */
#include "mixer/surface/inserts/insert_panel_styles.h"

#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/skin_styles.h"

KnobStyle InsertKnobStyle(bool horizontalPopup)
{
    // A horizontal popup opens below the knob, a vertical one to its left.
    constexpr KnobPopupLook kHorizontal{1, 0, IDB_POPUP_TRACK, IDB_POPUP_THUMB};
    constexpr KnobPopupLook kVertical{0, 1, IDB_POPUP_TRACK_VERTICAL, IDB_POPUP_THUMB_VERTICAL};
    return SkinKnobStyle(SkinSmallKnobFrames, IDB_SMALL_KNOB_MASK, horizontalPopup ? kHorizontal : kVertical);
}

NumericControlStyle InsertDisplayStyle(int width, int digits, int decimals, double step, double fineStep,
                                       const std::string& unit)
{
    // fraction sets three flags below: decimals 2 sets keepTrailingZeros, unused and showPlus to
    // 1, while decimals 0 leaves all three 0.
    const bool fraction = decimals > 0;
    // The base is the green readout at the given width, with a height of 10 and FontSmall10; every
    // other field set below overrides it.
    NumericControlStyle style = GreenReadoutStyle(width, 10, FontSmall10);
    style.interactive = 1;
    style.spinButtons = 1;
    style.decimals = decimals;
    style.digits = digits;
    style.keepTrailingZeros = fraction ? 1 : 0;
    style.unused = fraction ? 1 : 0;
    style.steps[0] = step;
    // Steps 1 and 2 both get fineStep, so the two modifier steps are the same.
    style.steps[1] = fineStep;
    style.steps[2] = fineStep;
    style.unit = unit;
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
    // With a null parameter the taper keeps the range it had and the knob stays unbound, but the
    // style and the taper are still set.
    if (parameter) taper.SetRange(parameter->GetMin(), parameter->GetMax());
    knob.SetTaper(&taper);
    if (parameter) knob.Bind(parameter, TRUE);
}
