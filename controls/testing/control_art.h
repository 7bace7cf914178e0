#pragma once
// The controls' test skin: a dark studio panel's pictures (fader track and
// cap, popup fader tracks and caps, a strip of 31 knob frames, button faces,
// a send bar's groove, a menu patch), drawn by code into one 8-bit picture
// with the "control palette" (grey, amber, blue and green ramps; the key
// index 253), and the masks that go with it. The build-time writer of the
// test module (testart_main.cpp) stores them as bitmaps (test_module_ids.h);
// tests also build the skin as a CDib directly. The rectangles below are
// where each picture lies in the skin.

#include "controls/testing/test_art.h"
#include "platform/win/core/window_types.h"

namespace controls_test {

// The control palette: entries 0-10 the legend colours of test_art.h, a
// 64-step grey ramp from 16, amber from 80, blue from 112, green from 144
// (32 steps each), 253 the key.
std::vector<RGBQUAD> ControlPalette();
constexpr BYTE Grey(int level) // 0 (near black) .. 63 (near white)
{
    return static_cast<BYTE>(16 + (level < 0 ? 0 : level > 63 ? 63 : level));
}
constexpr BYTE Amber(int level) // 0..31
{
    return static_cast<BYTE>(80 + (level < 0 ? 0 : level > 31 ? 31 : level));
}
constexpr BYTE Blue(int level)
{
    return static_cast<BYTE>(112 + (level < 0 ? 0 : level > 31 ? 31 : level));
}
constexpr BYTE Green(int level)
{
    return static_cast<BYTE>(144 + (level < 0 ? 0 : level > 31 ? 31 : level));
}

constexpr int kControlSkinWidth = 768;
constexpr int kControlSkinHeight = 200;

// Where the pictures lie in the control skin.
constexpr RECT kFaderTrack{0, 0, 24, 158};         // 128 positions with the cap 15 x 23 at (5, 4)
constexpr int kFaderThumbX = 5, kFaderThumbY = 4;  // the cap's offsets in the track
constexpr RECT kFaderThumb{24, 0, 39, 23};         // 15 x 23
constexpr RECT kPopupTrackAcross{40, 0, 184, 10};  // 144 x 10, horizontal
constexpr RECT kPopupThumbAcross{184, 0, 200, 10}; // 16 x 10
constexpr RECT kPopupTrackDown{200, 0, 210, 144};  // 10 x 144, vertical
constexpr RECT kPopupThumbDown{210, 0, 220, 16};   // 10 x 16
constexpr RECT kButtonNormal{224, 0, 280, 22};     // 56 x 22 each
constexpr RECT kButtonPressed{224, 24, 280, 46};
constexpr RECT kButtonDisabled{224, 48, 280, 70};
constexpr RECT kBarGroove{288, 0, 352, 8};      // 64 x 8: a send bar's background
constexpr RECT kMenuPatch{288, 16, 488, 40};    // 200 x 24: behind menu items
constexpr RECT kPanel{496, 0, 768, 150};        // the panel texture behind knobs and buttons
constexpr RECT kDisplayInset{288, 48, 352, 64}; // 64 x 16: a dark inset behind a value display
constexpr RECT kKnobFrames{0, 160, 744, 184};   // 31 frames of 24 x 24
constexpr int kKnobSize = 24;

IndexedPicture ControlSkin();
// 24 x 24: the key inside the knob's round face, elsewhere the background.
IndexedPicture KnobMask();
// 56 x 22: the key inside the button's face with its corners cut.
IndexedPicture ButtonMask();
// 9 x 6: a spin button's face with its arrow, normal or pressed.
IndexedPicture SpinButtonPicture(bool up, bool pressed);
// 13 x 12: the infinity sign of a level at silence, green on black, or
// yellow while the level is dragged.
IndexedPicture SilencePicture(bool dragging);
// One rectangle of the skin as a picture of its own (the bitmap-resource looks).
IndexedPicture Cut(const IndexedPicture& picture, const RECT& rect);

} // namespace controls_test
