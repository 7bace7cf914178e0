#pragma once
// The chorus's and flanger's built-in presets (menu 4320, submenus 2 and 3),
// one row per preset in the write order: LFO depth, feedback, delay, LFO
// frequency, then the waveform and last the phase (0..4, the phase
// selector's value). "Wet Mix" (parameter 6) is never written. Every
// flanger preset selects waveform 1. Plain constants only.

#include "platform/base/types.h"

namespace chorus_flanger_presets {

inline constexpr WORD kWriteOrder[] = {0, 1, 2, 3, 5, 4};
constexpr WORD kPhaseParam = 4;
constexpr WORD kWaveformParam = 5;

inline constexpr double kChorus[] = {
    10,  25,  16, 1.1,  1, 3, //
    100, 90,  5,  0.16, 1, 0, //
    50,  -50, 20, 10,   1, 0, //
    100, 60,  5,  1,    0, 0, //
    50,  50,  20, 6,    1, 2, //
    100, 92,  20, 1,    0, 0, //
    15,  60,  5,  5,    0, 0, //
    50,  50,  20, 0.1,  0, 0, //
    100, -50, 10, 0.2,  1, 2, //
};

inline constexpr double kFlanger[] = {
    100, -50, 2,   0.25, 1, 2, //
    20,  -99, 4,   0.95, 1, 4, //
    100, -50, 1,   0.1,  1, 2, //
    100, 80,  1.5, 0.1,  1, 0, //
    100, -90, 4,   9,    1, 0, //
    100, -90, 3,   0.1,  1, 0, //
    100, -90, 4,   5,    1, 4, //
    50,  99,  1,   0.1,  1, 4, //
    50,  -50, 0.2, 0.1,  1, 4, //
    50,  50,  0.2, 0.1,  1, 4, //
    100, -90, 1,   0.1,  1, 0, //
};

} // namespace chorus_flanger_presets
