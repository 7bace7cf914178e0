#pragma once
// The stereo echo's built-in presets (menu 4320, submenu 6), as the values
// each writes to the engine in its write order: left delay, right delay,
// feedback, then "Panned Delay" off. The link of the two delays is not
// touched by a preset. The tables are plain constants.

#include "mixer/mixtext/mixdesk_command_ids.h"

#include <array>
#include <cstdint>

class CMixdeskDoc;

namespace echo_presets {

// The engine parameters a preset writes, in order.
inline constexpr std::array<std::uint16_t, 4> kWriteOrder{0, 1, 2, 3};
constexpr std::uint16_t kPannedDelayParam = 3;

struct Preset {
    unsigned command;
    std::array<double, kWriteOrder.size()> values; // in kWriteOrder's order
};

inline constexpr Preset kEcho[] = {
    {ID_PRESET_ECHO_FIRST + 0, {500, 500, 50, 0}},    {ID_PRESET_ECHO_FIRST + 1, {300, 200, 85, 0}},
    {ID_PRESET_ECHO_FIRST + 2, {50, 50, 75, 0}},      {ID_PRESET_ECHO_FIRST + 3, {20, 20, 85, 0}},
    {ID_PRESET_ECHO_FIRST + 4, {100, 100, 25, 0}},    {ID_PRESET_ECHO_FIRST + 5, {1600, 1800, 75, 0}},
    {ID_PRESET_ECHO_FIRST + 6, {300, 200, 20, 0}},    {ID_PRESET_ECHO_FIRST + 7, {1200, 1250, 50, 0}},
    {ID_PRESET_ECHO_FIRST + 8, {110, 90, 20, 0}},     {ID_PRESET_ECHO_FIRST + 9, {150, 150, 33, 0}},
    {ID_PRESET_ECHO_FIRST + 10, {200, 200, 33, 0}},   {ID_PRESET_ECHO_FIRST + 11, {250, 250, 33, 0}},
    {ID_PRESET_ECHO_FIRST + 12, {300, 300, 33, 0}},   {ID_PRESET_ECHO_FIRST + 13, {350, 350, 33, 0}},
    {ID_PRESET_ECHO_FIRST + 14, {100, 100, 10, 0}},   {ID_PRESET_ECHO_FIRST + 15, {150, 150, 10, 0}},
    {ID_PRESET_ECHO_FIRST + 16, {50, 50, 50, 0}},     {ID_PRESET_ECHO_FIRST + 17, {75, 75, 10, 0}},
};

// Writes the preset's values to the engine through the document, one call
// per parameter in the write order; each is reported back by the engine as
// a change of that parameter.
void WritePreset(CMixdeskDoc& document, std::uint16_t effect, const Preset& preset);

} // namespace echo_presets
