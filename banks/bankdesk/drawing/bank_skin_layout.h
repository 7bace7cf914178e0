#pragma once
// The bank manager's skin layout: where its windows cut their pictures from
// the skin (bitmap 152 of Banktext) and where the main dialog puts its
// controls and labels over it. The skin's generator (tools/bankart) draws
// every picture at these places and the windows draw from them, so the
// numbers live here once. Plain constants only: no platform header, nothing
// to link (the rectangle and point types are the controls library's).

#include "banks/banktext/banktext_ids.h"
#include "controls/skin_layout.h"

namespace bank_layout {

// The skin: 480 x 850, 8 bits per pixel. Its top 472 rows are the main
// dialog's background; below them lie the dialogs' background, the button
// faces, the switch states and the menu strip.
constexpr int kBankSkinWidth = 480;
constexpr int kBankSkinHeight = 850;
constexpr int kBackgroundHeight = 472;

// The main dialog's window (moved to (0, 0) and sized before it is centred).
constexpr int kMainWindowWidth = 490;
constexpr int kMainWindowHeight = 472;

// Switches: the whole client area copied 1:1 from one of two points. The
// largest switch is 14 x 16 (the preset and factory/user switches); smaller
// ones show the top-left part of the picture.
constexpr SkinPoint kSwitchOn{44, 580};
constexpr SkinPoint kSwitchOff{44, 603};
constexpr int kSwitchWidth = 14;
constexpr int kSwitchHeight = 16;

// Small buttons (Browse, Restore; 43 x 14 or 43 x 15): copied 1:1.
constexpr SkinPoint kSmallButtonFace{36, 482};
constexpr SkinPoint kSmallButtonPressed{36, 444};
constexpr int kSmallButtonWidth = 43;
constexpr int kSmallButtonHeight = 15;

// Large buttons: a face of the mask's size (86 x 27) composed through the
// mask over the background behind the button; the buttons are 84 x 24, so
// the face's shape lies within that part of the mask. The dialogs copy the
// 84 x 24 face straight (no mask), so the face's corners show the dialogs'
// background.
constexpr SkinPoint kLargeButtonFace{257, 757};
constexpr SkinPoint kLargeButtonPressed{148, 757};
constexpr int kLargeButtonMaskWidth = 86;
constexpr int kLargeButtonMaskHeight = 27;
constexpr int kLargeButtonWidth = 84;
constexpr int kLargeButtonHeight = 24;
constexpr int kLargeButtonRadius = 4; // the face's rounded corners
// The background each masked large button is composed over.
constexpr SkinPoint kMidiInButtonBackground{199, 150};
constexpr SkinPoint kMidiResetButtonBackground{357, 258};
constexpr SkinPoint kPreferencesButtonBackground{320, 480};

// Menus: the menu bar's rows tiled from one point in tiles of 360, the
// popups' items cut from another; the strip holds any item's size.
constexpr SkinPoint kMenuBarStrip{66, 813};
constexpr SkinPoint kMenuPopupStrip{26, 813};
constexpr int kMenuBarTileWidth = 360;
constexpr SkinRect kMenuStrip{26, 813, 480, 850};

// The dialogs' background: each dialog copies the part of its client size
// from this point (Select Synthesizer Mode 285 x 220, Global Preferences
// 297 x 144, Select MIDI In Device 325 x 255, Select Instrument 291 x 295).
constexpr SkinPoint kDialogBackground{136, 440};
constexpr SkinRect kDialogArea{136, 440, 461, 735};

// The main dialog's controls, in client pixels (left, top, right, bottom).
// The preset lists are wide enough for every factory preset's name in a
// narrower form of their font (the audition row's bank list and labels sit
// a little to the left to give its preset list the room).
constexpr SkinRect kMemoryPlace{34, 62, 85, 79};
constexpr SkinRect kLockSwitch{232, 349, 245, 365};
constexpr SkinRect kSynthModes{76, 317, 198, 335};
constexpr SkinRect kUserPresets{74, 367, 230, 385};
constexpr SkinRect kVariationBanks{293, 340, 415, 358};
constexpr SkinRect kAuditionBank{125, 59, 243, 79};
constexpr SkinRect kAuditionPreset{290, 59, 426, 79};
constexpr SkinRect kKeyboardPlace{105, 90, 417, 133};
constexpr SkinRect kOctaveSlider{432, 69, 450, 133};
constexpr SkinRect kControllerSliders[4] = {
    {37, 216, 101, 230}, {152, 216, 215, 230}, {268, 216, 331, 230}, {385, 216, 447, 230}};
constexpr SkinRect kControllerChoices[4] = {
    {17, 183, 120, 204}, {132, 183, 235, 204}, {245, 183, 348, 204}, {360, 183, 464, 204}};
constexpr SkinRect kSustainSwitch{54, 99, 67, 115};
constexpr SkinRect kPresetSwitches[3] = {{181, 258, 195, 274}, {234, 258, 248, 274}, {288, 258, 302, 274}};
constexpr SkinRect kMidiInButton{199, 150, 283, 174};
constexpr SkinRect kMidiResetButton{380, 258, 464, 282};
constexpr SkinRect kSynthBrowse{117, 344, 160, 358};
constexpr SkinRect kUserPresetBrowse{84, 395, 127, 409};
constexpr SkinRect kUserPresetRestore{148, 395, 191, 409};
constexpr SkinRect kVariationBrowse{306, 367, 349, 382};
constexpr SkinRect kVariationRestore{364, 367, 407, 382};
constexpr SkinRect kFactoryUserSwitch{80, 344, 94, 360};
constexpr SkinRect kDrumSwitch{390, 155, 404, 170};

// The plates of the two sound sets below their titles: the default set's
// (modes, user set, lock, user presets) and the variation banks'. A title
// too wide for its place beside the plate's edge is centred over its plate.
constexpr SkinRect kDefaultSoundSetPlate{8, 313, 254, 419};
constexpr SkinRect kVariationSoundSetPlate{260, 313, 472, 419};

// The thumbs of the sliders (pixels along the slider) and the octave
// slider's range, whose steps the skin marks beside its track.
constexpr int kOctaveThumbSize = 15;
constexpr int kControllerThumbSize = 10;
constexpr int kOctaveRangeCount = 4;

// The labels the main dialog paints in black over the skin: the text's
// top-left corner (fonts 3, and 4 for the two titles of the sound sets).
struct LabelPlace {
    int textId;
    int x;
    int y;
    bool bold;
};
constexpr LabelPlace kLabels[] = {
    {IDS_LABEL_MEMORY, 42, 81, false},
    {IDS_LABEL_SUSTAIN, 45, 117, false},
    {IDS_LABEL_LOCK, 200, 348, false},
    {IDS_LABEL_MODE, 42, 320, false},
    {IDS_LABEL_VARIATION_BANK, 340, 321, false},
    {IDS_LABEL_USER_PRESET, 36, 371, false},
    {IDS_LABEL_AUDITION_BANK, 93, 61, false},
    {IDS_LABEL_AUDITION_PRESET, 251, 61, false},
    {IDS_LABEL_OCTAVE, 430, 55, false},
    {IDS_LABEL_CONTROLLERS, 213, 241, false},
    {IDS_LABEL_GM, 180, 273, false},
    {IDS_LABEL_QOR, 230, 273, false},
    {IDS_LABEL_USER, 284, 273, false},
    {IDS_LABEL_USER_SET, 25, 345, false},
    {IDS_LABEL_DRUM_KIT, 410, 155, false},
    {IDS_LABEL_DEFAULT_SOUND_SET, 46, 295, true},
    {IDS_LABEL_VARIATION_SOUND_SETS, 246, 295, true},
};

} // namespace bank_layout
