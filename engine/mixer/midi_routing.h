#pragma once
// What the rest of the mixer asks of the MIDI channel routing (midi_wave.cpp).
// Main thread only.

#include "platform/base/types.h"

// User strip `index` now reads other sources: the synthesizer channels routed
// to it are pointed at its new source pair on the card. Their routing entries
// do not change, so nothing is announced.
void FollowUserStripSources(WORD index);
