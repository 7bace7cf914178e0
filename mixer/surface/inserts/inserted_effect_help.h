#pragma once
// The help contexts of the effects, for the insert popup's panels and the
// effects list alike: 132 Reverb, 133 Chorus, 135 Flanger, 134 Stereo Echo,
// 136 Auto-Wah, 137 Pitch Shifter, 138 Distortion, 139 Compressor (the
// effect editors' own contexts), 204 the shelving and 203 the parametric
// equalisers. One table, so that a panel and a list row of the same effect
// open the same page.

#include "platform/base/types.h"

// The context of `effect`; `other` for an id that names no effect.
int HelpIdForEffect(WORD effect, int other);

// The insert popup's choice: 114 (the insert popup's own page) for a
// control id that names no effect.
inline int HelpIdForInsertedEffect(WORD effect)
{
    return HelpIdForEffect(effect, 114);
}
