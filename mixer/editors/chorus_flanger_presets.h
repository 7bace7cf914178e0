#pragma once
// The chorus's and flanger's built-in presets (menu 4320, submenus 2 and 3),
// as the values each writes to the engine in its write order: LFO depth,
// feedback, delay, LFO frequency, then the waveform and last the phase
// (0..4, the phase selector's value). "Wet Mix" (parameter 6) is never
// written. Every flanger preset selects waveform 1. The tables are plain constants.

#include "mixer/mixtext/mixdesk_command_ids.h"

#include <array>
#include <cstdint>

class CMixdeskDoc;

namespace chorus_flanger_presets {

// The engine parameters a preset writes, in order.
inline constexpr std::array<std::uint16_t, 6> kWriteOrder{0, 1, 2, 3, 5, 4};
constexpr std::uint16_t kWaveformParam = 5;
constexpr std::uint16_t kPhaseParam = 4;

struct Preset {
    unsigned command;
    std::array<double, kWriteOrder.size()> values; // in kWriteOrder's order
};

inline constexpr Preset kChorus[] = {
    {ID_PRESET_CHORUS_FIRST + 0, {10, 25, 16, 1.1, 1, 3}},
    {ID_PRESET_CHORUS_FIRST + 1, {100, 90, 5, 0.16, 1, 0}},
    {ID_PRESET_CHORUS_FIRST + 2, {50, -50, 20, 10, 1, 0}},
    {ID_PRESET_CHORUS_FIRST + 3, {100, 60, 5, 1, 0, 0}},
    {ID_PRESET_CHORUS_FIRST + 4, {50, 50, 20, 6, 1, 2}},
    {ID_PRESET_CHORUS_FIRST + 5, {100, 92, 20, 1, 0, 0}},
    {ID_PRESET_CHORUS_FIRST + 6, {15, 60, 5, 5, 0, 0}},
    {ID_PRESET_CHORUS_FIRST + 7, {50, 50, 20, 0.1, 0, 0}},
    {ID_PRESET_CHORUS_FIRST + 8, {100, -50, 10, 0.2, 1, 2}},
};

inline constexpr Preset kFlanger[] = {
    {ID_PRESET_FLANGER_FIRST + 0, {100, -50, 2, 0.25, 1, 2}},
    {ID_PRESET_FLANGER_FIRST + 1, {20, -99, 4, 0.95, 1, 4}},
    {ID_PRESET_FLANGER_FIRST + 2, {100, -50, 1, 0.1, 1, 2}},
    {ID_PRESET_FLANGER_FIRST + 3, {100, 80, 1.5, 0.1, 1, 0}},
    {ID_PRESET_FLANGER_FIRST + 4, {100, -90, 4, 9, 1, 0}},
    {ID_PRESET_FLANGER_FIRST + 5, {100, -90, 3, 0.1, 1, 0}},
    {ID_PRESET_FLANGER_FIRST + 6, {100, -90, 4, 5, 1, 4}},
    {ID_PRESET_FLANGER_FIRST + 7, {50, 99, 1, 0.1, 1, 4}},
    {ID_PRESET_FLANGER_FIRST + 8, {50, -50, 0.2, 0.1, 1, 4}},
    {ID_PRESET_FLANGER_FIRST + 9, {50, 50, 0.2, 0.1, 1, 4}},
    {ID_PRESET_FLANGER_FIRST + 10, {100, -90, 1, 0.1, 1, 0}},
};

// Writes the preset's values to the engine through the document, one call
// per parameter in the write order; each is reported back by the engine as
// a change of that parameter.
void WritePreset(CMixdeskDoc& document, std::uint16_t effect, const Preset& preset);

} // namespace chorus_flanger_presets
