#pragma once
// Ids of the pictures in the mixer's resource library (Mixtext) that the
// controls library loads itself. The library's script includes this header,
// so the ids are written once. Plain #defines, as the resource compiler
// reads them.

// The level display's silence picture (the level is 0: minus infinity dB),
// drawn 13 x 12 beside the sign; the second while the level's fader or knob
// is dragged (CLevelDisplay).
#define IDB_SILENCE 4109
#define IDB_SILENCE_DRAGGING 171
