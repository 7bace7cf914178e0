#pragma once
// A strip's settings as the strip setters, the reset and the snapshot
// sections reach them: one view over the fields that mono and stereo strip
// records share. Main thread only.

#include "engine/engine_ids.h"
#include "engine/model/engine_records.h"

// Pointers into one strip record and the strip's DSP strip number within its
// kind (the mixer slot of a mono strip, the left mixer input / 2 of a digital
// or user strip, 0 for the Wave and MIDI strips).
struct StripFields {
    WORD* level = nullptr;
    WORD* pan = nullptr;
    DWORD* mute = nullptr;
    char (*tag)[kTagSize] = nullptr;
    WORD* auxBusSelect = nullptr;  // kStripSends entries
    WORD* auxSendAmount = nullptr; // kStripSends entries
    WORD dspNumber = 0;
};

// The strip of type 0-4: types 0, 1 and 4 need an index below their count;
// the Wave and MIDI strips answer for any index. False (fields untouched) for
// another type, a bad index or a model not built.
bool FindStrip(WORD type, WORD index, StripFields& fields);

// The stereo strip record of type 1-4 (the Wave strip's common part), under
// the same index rule; null otherwise.
StereoStripRecord* FindStereoStrip(WORD type, WORD index);

// The MIDI strip's send s as the DSP gets it: the amount scaled by the strip's
// level, truncated toward zero, and 0 while the strip is muted.
WORD ScaledMidiSendLevel(WORD send);
