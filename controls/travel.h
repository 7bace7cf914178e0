#pragma once
// The steps of a control's travel and the values they stand for, shared by
// the controls that move a parameter in whole steps: the fader's positions
// and the knob's frames (N steps, 0 at the bottom or left). A taper
// (taper.h) maps the value onto 0..1 of the travel; without one the value's
// 0..65535 is spread over the steps.

#include "controls/parameter.h"
#include "controls/taper.h"

// The step showing the parameter's value: no parameter gives 0; without a
// taper N * value / 65536, with one ToScale(value) * (N - 1), each truncated
// toward zero. The result is held within 0..N-1, so a value outside the
// taper's range (or a NaN from it) never puts a thumb or frame outside its
// picture. N below 1 gives 0.
int ValueToStep(const CParameter* parameter, int steps, const CTaper* taper);

// The fader's value of position p of N: without a taper p * 65535 / (N - 1),
// with one FromScale(p / (N - 1)). Position 64 of 128 without a taper is
// 33025.51, which a word parameter stores as 33025. N below 2 gives 0.
double FaderPositionToValue(int position, int positions, const CTaper* taper);

// The knob's value of frame f of N: with a taper FromScale(f / (N - 1));
// without one f * 65536 / (N - 1) held at 65535, so that of 31 frames the
// centre frame 15 is exactly 32768, the engine's pan centre. N below 2 gives 0.
double KnobFrameToValue(int frame, int frames, const CTaper* taper);
