#pragma once
// The engine's own uses of the effect parameters (the exports are in
// mixcore.h). Main thread only.

#include "engine/engine_ids.h"

#include "platform/base/types.h"

// Puts the bound parameter's default through ZarnSetEffectParam with
// notification (cache and event as a client's put). Nothing where no
// parameter is bound, or while the effects are not loaded.
void ResetEffectParamToDefault(WORD effectId, WORD paramIndex);

// Every counted parameter of the 16 effects back to its default, effect by
// effect (the compressor's meters, bound beyond its count, are left alone).
void ResetAllEffectParams();
