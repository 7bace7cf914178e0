#pragma once
// Which ports a strip channel runs between, and the insert chain in between,
// as the insert splicing (dsp_splice.h) reads them from the strip records.
// Strip indices are not checked against the strip counts (the record of an
// unused pool entry answers as it stands), only against the pools, and every
// record value is checked against the port table it indexes. Main thread only.

#include "engine/engine_ids.h"

#include <array>

// The I/O ports applet output that feeds the strip channel: the physical
// analog input of a mono strip (type 0), the left (channel 0) or right
// physical digital input of a digital strip (1), the wave (2) or MIDI (3)
// source of the channel, the left or right user source of a user strip (4).
// kNone for any other type, a channel other than 0 or 1 (only 0 for type 0),
// an index outside the pool, a model not built, or a record value outside
// the table.
WORD StripSourcePort(WORD type, WORD index, WORD channel);

// The DSP mixer input that takes the strip channel: the mixer analog slot
// (type 0), the left or right mixer digital input (1), the mixer Wave (2) or
// MIDI (3) input of the channel, the left or right mixer user input (4).
// kNone as for StripSourcePort.
WORD StripMixerInputPort(WORD type, WORD index, WORD channel);

// One strip channel's insert chain, copied from its record: position p holds
// effect[p] (an EffectId), fed at its input input[p] and taken from its
// output output[p].
struct InsertChain {
    std::array<WORD, kMaxInserts> effect{};
    std::array<WORD, kMaxInserts> input{};
    std::array<WORD, kMaxInserts> output{};
    unsigned count = 0;
};

// The chain of a strip channel of types 0-4; false (chain untouched) for other
// types, a bad channel, an index outside the pool or a model not built. The
// count is capped at the chain's 30 positions.
bool StripInsertChain(WORD type, WORD index, WORD channel, InsertChain& chain);
