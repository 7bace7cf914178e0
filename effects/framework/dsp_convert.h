#pragma once
// Value conversions shared by the applets' parameters: from a value in the
// parameter's own unit (percent, dB, milliseconds, Hz) to what the DSP program
// reads from its registers, at the card's fixed 48 kHz sample rate.
//
// All arithmetic is in double precision. The double-to-integer steps never
// reach undefined behaviour: a NaN converts to 0 and a value beyond the range
// of the intermediate integer saturates. Within that range the conversions
// keep the DSP's exact wrap: the truncation goes through 64 bits and the low
// 32 bits are written, which the equaliser applets rely on.

#include "platform/base/types.h"

// Samples per millisecond at 48 kHz.
inline constexpr double kFxSamplesPerMillisecond = 48.0;
// Angle per sample for 1 Hz: 2 * 3.1415926535 / 48000; half and quarter of it.
inline constexpr double kFxAnglePerHz = 0.00013089969389583334;
inline constexpr double kFxHalfAnglePerHz = 6.544984694791667e-05;
inline constexpr double kFxQuarterAnglePerHz = 3.2724923473958335e-05;
// Increment of a 32-bit phase accumulator per sample for 1 Hz: 2^32 / 48000.
inline constexpr double kFxPhasePerHz = 89478.48533333333;

// Truncates toward zero through a 64-bit integer and returns its low 32 bits,
// so a negative result reads as its two's complement word. NaN gives 0; values
// beyond the 64-bit range saturate there before the low bits are taken.
DWORD DspTruncate(double x);

// Truncates toward zero into a signed 32-bit integer. NaN gives 0; values
// beyond the range saturate at INT32_MIN / INT32_MAX.
LONG TruncateToLong(double x);

// The signed 1.31 register format: x >= 0 -> trunc(x * 2147483647),
// x < 0 -> trunc(4294967296 + x * 2147483648), low 32 bits. 1.0 gives
// 0x7FFFFFFF, 0.5 0x3FFFFFFF, -0.5 0xC0000000, -1.0 0x80000000. Values beyond
// +-1 wrap (4.0 gives 0xFFFFFFFC); NaN gives 0.
DWORD DspFraction(double x);

// x percent as a fraction: x * 0.01.
double PercentToFraction(double percent);

// x dB as a linear gain: 10^(0.05 * x).
double DecibelsToGain(double decibels);

// A peak or hold word of the meters, read as unsigned, in dB: 0x7FFFFFFF is
// 0 dB, 0 is -186 dB and 0xFFFFFFFF +186 dB (186 / 2147483647 dB per step,
// as the meters have always held it). Not rounded.
double PeakWordDecibels(DWORD word);

// The per-sample factor 10^(-1 / (48 * t)) that falls by a factor 10 over t
// milliseconds at 48 kHz.
double TimeConstantFactor(double milliseconds);

// t milliseconds as a (fractional) sample count: 48 * t.
double MillisecondsToSamples(double milliseconds);

// f Hz as the angle per sample (radians), its half and its quarter.
double FrequencyToAngle(double hertz);
double FrequencyToHalfAngle(double hertz);
double FrequencyToQuarterAngle(double hertz);

// f Hz as the per-sample increment of a 32-bit phase accumulator (not yet
// truncated): f * 2^32 / 48000.
double FrequencyToPhaseIncrement(double hertz);
