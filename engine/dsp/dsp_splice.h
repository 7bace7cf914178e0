#pragma once
// Insert splicing: re-patches one strip channel's signal path after an insert
// was put into or taken out of its chain in the strip record. The path runs
// from the channel's source (a Ports output, StripSourcePort) through the
// chain's inserts, each from its stored effect input to its stored effect
// output, to the channel's DSP mixer input (StripMixerInputPort).
//
// Guarded like the patch primitives (dsp_patch.h). 1 when the new
// connections were made; 0 with nothing done while the card is disabled or
// the effects are not loaded, for a strip channel without a source or mixer
// input, a position that does not fit the chain, or an effect id above 15
// (at the position or a neighbour). Main thread only.

#include "platform/base/types.h"

// The insert at `position` is already in the chain (count includes it):
// the connection from the insert before it (or the source) to the one after
// it (or the mixer input) is replaced by the path through `effect`.
int SpliceInsertIn(WORD type, WORD index, WORD channel, WORD position, WORD effect, WORD effectInput,
                   WORD effectOutput);

// The insert that was at `position` is already removed from the chain (count
// is what remains): the path through `effect` is dropped and its neighbours
// (or the source and the mixer input) are connected to each other.
int SpliceInsertOut(WORD type, WORD index, WORD channel, WORD position, WORD effect, WORD effectInput,
                    WORD effectOutput);
