#pragma once
// The mixer applet's strip list, as its "Strip Selection" choices number it:
// the strips the engine tests select before reading or writing a value.

#include "platform/base/types.h"

enum MixerStrip : LONG {
    Midi = 0,
    GmReverb = 1,
    GmChorus = 2,
    Wave = 3,
    Analog1 = 4,
    Digital1 = 8,
    Fx1 = 10,
    AuxReturn1 = 15,
};
