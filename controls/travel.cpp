/*
 * Converts between a parameter's value and the whole step that a fader position or knob frame
 * shows, in both directions. Going down to steps, the value is truncated and clamped into 0..N-1.
 * Going back to values, the step is spread over N - 1 intervals, through the taper when one is
 * given.
 */
#include "controls/travel.h"

#include <cmath>

int ValueToStep(const CParameter* parameter, int steps, const CTaper* taper)
{
    if (!parameter || steps < 1) return 0;
    double value = parameter->GetValue();
    // Without a taper, full scale 65535 of 128 steps gives 127.998, which is not truncated but
    // caught by the clamp below.
    double step = taper ? taper->ToScale(value) * (steps - 1) : steps * value / 65536.0;
    if (!(step > 0.0)) return 0; // NaN too
    if (step >= steps - 1) return steps - 1;
    return static_cast<int>(std::trunc(step));
}

double FaderPositionToValue(int position, int positions, const CTaper* taper)
{
    if (positions < 2) return 0.0;
    if (taper) return taper->FromScale(static_cast<double>(position) / (positions - 1));
    return position * 65535.0 / (positions - 1);
}

double KnobFrameToValue(int frame, int frames, const CTaper* taper)
{
    if (frames < 2) return 0.0;
    if (taper) return taper->FromScale(static_cast<double>(frame) / (frames - 1));
    double value = frame * 65536.0 / (frames - 1);
    // The last frame gives f * 65536 / f = 65536 here, one past the word range, so it is held at
    // 65535.
    return value > 65535.0 ? 65535.0 : value;
}
