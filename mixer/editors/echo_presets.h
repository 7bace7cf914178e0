#pragma once
// The stereo echo's built-in presets (menu 4320, submenu 6), one row per
// preset in the write order: left delay, right delay, feedback, then
// "Panned Delay" off. A preset leaves the delays' link alone. Plain
// constants only.

#include "platform/base/types.h"

namespace echo_presets {

inline constexpr WORD kWriteOrder[] = {0, 1, 2, 3};

inline constexpr double kEcho[] = {
    500,  500,  50, 0, //
    300,  200,  85, 0, //
    50,   50,   75, 0, //
    20,   20,   85, 0, //
    100,  100,  25, 0, //
    1600, 1800, 75, 0, //
    300,  200,  20, 0, //
    1200, 1250, 50, 0, //
    110,  90,   20, 0, //
    150,  150,  33, 0, //
    200,  200,  33, 0, //
    250,  250,  33, 0, //
    300,  300,  33, 0, //
    350,  350,  33, 0, //
    100,  100,  10, 0, //
    150,  150,  10, 0, //
    50,   50,   50, 0, //
    75,   75,   10, 0, //
};

} // namespace echo_presets
