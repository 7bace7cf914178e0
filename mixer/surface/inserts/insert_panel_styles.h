#pragma once
// The looks the insert panels share: the two knob styles over the small knob
// frames of the skin (popup fader horizontal above, or vertical to the
// left), the value displays' style, and the skin palette every control of a
// panel is given. UI thread only.

#include "controls/knob.h"
#include "controls/numeric_control.h"
#include "controls/parameter_control.h"
#include "controls/taper.h"

#include <string>

class CDoubleParameter;

// The knob style with a horizontal popup fader (above the knob) or a
// vertical one (to its left).
KnobStyle InsertKnobStyle(bool horizontalPopup);

// A value display `width` wide showing `digits` integer digits and
// `decimals` decimals, stepping by `step` (and by `fineStep` with Shift and
// Ctrl), with the unit text.
NumericControlStyle InsertDisplayStyle(int width, int digits, int decimals, double step, double fineStep,
                                       const std::string& unit);

// The skin's palette; null without a skin.
HPALETTE InsertPanelPalette();

// Binds a knob to a parameter through a taper over the parameter's range.
void BindInsertKnob(CKnob& knob, KnobStyle* style, CLinearTaper& taper, CDoubleParameter* parameter);
