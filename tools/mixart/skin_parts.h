#pragma once
// The parts of the skin picture, each drawn at its place of the skin
// (controls/skin_layout.h) around the controls that sit on it
// (mixer/mixtext/surface_layout.h, editor_layout.h). DrawSkin calls them in
// order; parts that copy pixels of another part come after it.

#include "tools/mixart/canvas.h"

// The channel strip: its face, the tops with the gain knob or the digital
// source buttons, the separator, the fader track and thumb, mute and solo.
void DrawStripParts(Canvas& skin);

// The right-hand panel: aux buses, record panel, command buttons, stereo mix,
// its edges, the stereo-mix fader track and thumb.
void DrawPanelParts(Canvas& skin);

// The effect editors: header band, its buttons, the panels, the toggle and
// phase buttons.
void DrawEditorParts(Canvas& skin);

// The insert popup's patches and panels, the internal-sources dialogs and
// their buttons, and the menu patch.
void DrawPopupParts(Canvas& skin);

// The four knob strips.
void DrawKnobParts(Canvas& skin);

// The whole skin, kSkinWidth x kSkinHeight.
Canvas DrawSkin();

// Dial marks around a knob: `count` ticks over its 300 degrees of turn,
// between radius inner and outer from the centre.
void DialTicks(Canvas& canvas, double cx, double cy, double inner, double outer, int count, Rgb ink,
               double alpha);

// Where the fader's thumb centre lies for a level in dB (the fader-curve
// taper over 128 positions): the position 0..127.
double FaderPositionOfDecibels(double decibels);
