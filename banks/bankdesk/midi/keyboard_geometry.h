#pragma once
// The playback keyboard's geometry: 26 white keys (three octaves and a
// fifth, C to G) with 18 black keys, laid out over the keyboard window's
// client area, and the rules that turn a point into a note and a velocity
// and a note into its key's rectangle. Plain values; the keyboard window
// (CPlaybackKeyboard) computes one from its size.

#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <array>

constexpr int kWhiteKeyCount = 26;
constexpr int kOctaveRangeCount = 4;
constexpr int kDefaultOctaveRange = 1;
// The lowest note of each octave range (texts 116-119 name them).
constexpr std::array<int, kOctaveRangeCount> kOctaveLowestNote = {0, 36, 72, 84};
// The first white key of the middle C (note 60) in range 1.
constexpr int kMiddleCKey = 14;
// Velocities by the quarter of the key's height that was hit, from the top.
constexpr std::array<BYTE, 4> kQuarterVelocity = {32, 64, 96, 127};

// The range index held inside the table.
int ClampOctaveRange(int index);

struct KeyboardGeometry {
    int left = 0;        // client x of key 0's left edge
    int top = 0;         // client y of the keys' top
    int right = 0;       // client x of the keyboard's right edge (left + 26 W + 1)
    int bottom = 0;      // client y of the keys' bottom
    int whiteWidth = 1;  // W
    int blackWidth = 0;  // B = W - W/4 - 2
    int rightZone = 0;   // R = W - B/2: from here a white key's top half belongs to the black key above
    int leftZone = 0;    // L = B - B/2: up to here it belongs to the black key below
    int blackBottom = 0; // Y: the black keys end here
    int whiteQuarter = 1;
    int blackQuarter = 1;

    // The geometry of a keyboard window whose client area is width x height
    // (the keys take the window shrunk by 2 pixels at top and bottom).
    static KeyboardGeometry ForClientSize(int width, int height);

    // Whether a client point lies on the keys (their bottom row included).
    bool Contains(POINT point) const;
    // The note under a client point in the range whose lowest note is given.
    int NoteAt(int x, int y, int lowestNote) const;
    // The rectangle of a note's key; true for a white key, false for a black
    // one. A note outside the keyboard gives an empty rectangle and false.
    bool KeyRect(int note, int lowestNote, RECT* rect) const;
    // The note-on velocity for a press at client y on the key of `note`.
    BYTE VelocityAt(int y, int note, int lowestNote) const;
    // Whether the note's key is black.
    static bool IsBlack(int note, int lowestNote);
};
