#pragma once
// Where a step of the numeric value control lands: the arrow keys, the spin
// buttons and the counting of one digit all move the value by a number of
// display units (1 dB, one pan step, 0.01 of a unit), and the value the
// parameter then holds must show the next displayed number.
//
// Without a taper the step is added to the value as it is. With one, a step
// the display can show goes from the shown number (a whole-number pan
// display showing +1 for 1.998 steps to +2, not to 2.998, which shows +3),
// the target goes back through the taper's FromScale, and for a 16-bit
// parameter the result is checked the way the parameter will store it: when
// the whole number it keeps shows another number than the target, the
// nearest stored value that shows the target is taken, and when none does
// (one unit of a level near silence is more than a decibel) the next stored
// value past the shown number in the step's direction. A step finer than
// the display shows goes from the value itself, to the nearest stored value
// the taper puts past value + step, so that fine steps add up. Values
// outside the parameter's range are held at its ends (a parameter with its
// range limit on would refuse them).

#include "controls/numeric_format.h"
#include "controls/parameter.h"
#include "controls/taper.h"

#include <optional>

// The value the control shows for the parameter's value: through the
// taper's ToScale when there is one.
double DisplayValue(const CParameter& parameter, const CTaper* taper);

// The parameter's value for a display value: through the taper's FromScale
// when there is one, held within the parameter's range when its range
// limit is on.
double ParameterValueOf(const CParameter& parameter, const CTaper* taper, double display);

// The value a step of `step` display units (negative: down) gives the
// parameter; none when the step cannot move it (a step of 0, a value at
// the end of its range).
std::optional<double> SteppedValue(const CParameter& parameter, const CTaper* taper,
                                   const NumericFormat& format, double step);
