#pragma once
// How strip removal and the insert functions keep the peak meter tap and the
// record source's tap in step with the strips (meter_record.cpp). Main thread
// only.

#include "platform/base/types.h"

// Strip `index` of `type` is about to be removed: meters that watch it move to
// the stereo mix; meters that watch a higher strip of the same kind keep
// watching it at its new index (one lower).
void PeakMeterFollowStripRemoval(WORD type, WORD index);

// The chain of strip `index` of `type` changed: meters that watch that strip
// tap its new end.
void RetapPeakMeterIfWatching(WORD type, WORD index);

// Connects the record source's ports to the record dither again after a
// strip's or a bus's connections on the same physical inputs or user sources
// were dropped; the source's connections that are still there stay as they
// are. Nothing for sources that do not read such ports.
void ReconnectRecordSource();

// Record select reads aux bus `bus` (source part 4 with that bus, whatever
// the output part): it is set to record nothing before the bus is freed or
// routed elsewhere.
void StopRecordingAuxBus(WORD bus);
