#pragma once
// Building and forgetting the mixer model: the strip pools, the Wave, MIDI and
// stereo-mix strips, the aux buses and the effect usage records, all taken
// from the tracked allocator (34 blocks), plus the tables that describe an
// empty mixer. Main thread only.

#include "platform/base/types.h"

constexpr WORD kDefaultStripLevel = 30000;
constexpr WORD kCentrePan = 32768;
constexpr WORD kInitialStereoMixLevel = 1000;
constexpr WORD kInitialAuxReturnLevel = 65535;

// Builds the model: clears the client table, allocates and initialises every
// record, empties the strip pools, routes every MIDI channel to the MIDI
// submix, clears every in-use table and leaves both digital sources
// unassigned. A model already built is freed first. TRUE when built; FALSE
// when a block could not be had, in which case the blocks it took are given
// back and the model stays not built.
BOOL BuildEngineModel();

// TRUE between a successful BuildEngineModel and the freeing of the model.
BOOL IsEngineModelBuilt();

// Clears every record pointer and strip count and marks the model not built.
// Called when the tracked blocks are given back.
void ForgetEngineModel();
