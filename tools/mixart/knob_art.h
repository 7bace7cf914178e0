#pragma once
// The knobs: strips of 31 frames of a knob turning through 300 degrees, from
// seven o'clock (frame 0, the lowest value) through twelve (frame 15) to
// five (frame 30), and the masks that cut them out of their frames. The
// knob's body, knurling and pointer turn with it; its lighting (from the
// upper left) stays put, so the turning reads as a real knob does.

#include "tools/mixart/art_book.h"
#include "tools/mixart/canvas.h"

enum class KnobLook {
    Pan,   // the strips' pan knob: black knurled skirt, graphite cap, white pointer
    Large, // the editors' large knobs: black skirt, spun aluminium cap, black pointer
    Small, // gain, equaliser and the editors' small knobs: graphite with a white pointer
    Trim,  // record level and the reverb's middle knobs: a red cap, white pointer
};

// Where the knob lies in its frame.
struct KnobShape {
    double cx;
    double cy;
    double radius;
};
// The large frames (26 wide) and the small ones (19 wide); each mask is cut
// from its shape, so the knob drawn and the pixels the mask shows agree.
constexpr KnobShape kLargeKnobShape{13.0, 13.5, 12.6};
constexpr KnobShape kSmallKnobShape{9.5, 8.5, 8.6};

// One frame at (x, y), turned `turn` of the way (0..1).
void DrawKnobFrame(Canvas& canvas, int x, int y, int width, int height, KnobLook look, double turn);
// The 31 frames side by side over the strip (its spare columns filled).
void DrawKnobStrip(Canvas& canvas, const SkinRect& strip, KnobLook look);

// The mask: the key wherever a pixel's centre lies on the knob.
MaskPicture KnobMask(const KnobShape& shape, int width, int height);
