#pragma once
// Where the controls of the mixer surface's skinned windows sit, each in its
// window's own coordinates: the channel strip, the right-hand panel (aux
// buses, record panel, command buttons, stereo mix), the insert popup's
// panels and the internal-sources dialogs. The windows create their controls
// at these places and the skin generator (tools/mixart) draws each window's
// face around them, so every number lives here once. Plain constants only:
// no platform header, nothing to link.

struct PanelPoint {
    int x;
    int y;
};

// A control's box: top-left corner and size.
struct PanelBox {
    int x;
    int y;
    int width;
    int height;
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
};

// The channel strip, 56 x 439.
namespace strip_layout {
constexpr int kWidth = 56;
constexpr int kHeight = 439;
constexpr PanelPoint kGainKnob{20, 3};             // mono strips, one small knob frame
constexpr PanelPoint kDigitalSourceButtons{20, 4}; // digital strips, both buttons at one place
constexpr PanelBox kNameButton{12, 30, 30, 10};
constexpr PanelBox kRecordIndicator{42, 30, 7, 10};
constexpr PanelBox kInsertButton{13, 41, 30, 19}; // the size of its pictures
// The second bus name starts a row higher and is a row shorter than the
// first, so that its text ends above the send bar below it.
constexpr PanelBox kAuxBusButton[2] = {{13, 62, 36, 9}, {13, 81, 36, 8}};
constexpr PanelBox kSendSlider[2] = {{13, 72, 31, 6}, {13, 89, 31, 6}}; // a 32-wide style, one pixel less
constexpr PanelBox kLinkButtonMono{23, 109, 12, 12};
constexpr PanelBox kLinkButton{33, 109, 12, 12};
constexpr PanelBox kStereoBadge{11, 109, 20, 12}; // bitmap 4238, beside the link of stereo strips
constexpr PanelBox kPanDisplay{12, 124, 35, 14};
constexpr PanelBox kLevelDisplay{12, 138, 35, 14};
constexpr PanelPoint kPanKnob{14, 174}; // one frame of the pan knob strip
constexpr PanelBox kFader{16, 241, 23, 152};
constexpr PanelBox kUserTag{7, 396, 40, 12};
constexpr PanelPoint kMuteButton{8, 411};
constexpr PanelPoint kSoloButton{29, 411};
constexpr PanelBox kFocusArea{3, 414, 49, 17};
// The dark glass fields the skin draws behind the texts (inside their
// borders, which lie one pixel around them): the name with the record
// indicator, each send's bus name, the user tag. A text stays inside its
// field.
constexpr PanelBox kNameField{kNameButton.x - 1, kNameButton.y - 1,
                              kRecordIndicator.Right() - kNameButton.x + 2, kNameButton.height + 2};
constexpr PanelBox kAuxBusField[2] = {
    {kAuxBusButton[0].x - 1, kAuxBusButton[0].y - 1, kAuxBusButton[0].width + 2,
     kSendSlider[0].y - kAuxBusButton[0].y + 1},
    {kAuxBusButton[1].x - 1, kAuxBusButton[1].y - 1, kAuxBusButton[1].width + 2,
     kSendSlider[1].y - kAuxBusButton[1].y + 1},
};
constexpr PanelBox kUserTagField{kUserTag.x - 1, kUserTag.y - 1, kUserTag.width + 2, kUserTag.height + 2};
// Where the skin prints the sends' letters A and B: left of their bars,
// clear of the bus names' glass.
constexpr PanelBox kSendLetter[2] = {
    {2, kSendSlider[0].y - 2, kSendSlider[0].x - 4, 9},
    {2, kSendSlider[1].y - 2, kSendSlider[1].x - 4, 9},
};
// The fader's thumb sits thumb-x pixels into the track (drawn one to the
// left), 128 positions from the bottom.
constexpr int kFaderThumbX = 5;
constexpr int kFaderPositions = 128;
} // namespace strip_layout

// The right-hand panel, 125 wide, and the windows in it (view coordinates
// relative to the panel's left edge).
namespace panel_layout {
constexpr int kWidth = 125;
constexpr PanelBox kAuxBusPanel{0, 0, 130, 142};
constexpr PanelBox kRecordPanel{0, 148, 43, 65};
constexpr PanelBox kCommandPanel{47, 148, 52, 65};
constexpr PanelBox kStereoMixStrip{0, 213, 116, 216};
} // namespace panel_layout

// The aux bus panel, bus b = 0..3 one row of 26 pixels each.
namespace aux_layout {
constexpr int kRowPitch = 26;
// The send's name ends above the return bar, which paints over what lies
// below its top.
constexpr PanelBox kSendButton{37, 30, 47, 8};
constexpr PanelBox kReturnBar{35, 38, 64, 6}; // a 65-wide style, one pixel less
constexpr PanelBox kReturnButton{73, 44, 26, 10};
constexpr PanelPoint kLabel{25, 36};
// The dark glass fields the skin draws behind the bus number and the send's
// name (inside their borders); a text stays inside its field.
constexpr PanelBox kLabelField{kLabel.x - 3, kLabel.y - 1, 12, 13};
constexpr PanelBox kSendField = kSendButton;
// The return key's face inside its one-pixel bevel.
constexpr PanelBox kReturnKeyField{kReturnButton.x + 1, kReturnButton.y + 1, kReturnButton.width - 2,
                                   kReturnButton.height - 2};
constexpr int kFocusBandHeight = 20;
constexpr PanelBox Row(const PanelBox& box, int bus)
{
    return {box.x, box.y + kRowPitch * bus, box.width, box.height};
}
} // namespace aux_layout

// The record panel, 43 x 65.
namespace record_layout {
constexpr PanelBox kTitle{18, 1, 25, 8};
constexpr PanelBox kLevelLabel{18, 9, 25, 7};
constexpr PanelPoint kKnob{23, 16}; // one frame of the alternative small knob strip
constexpr PanelBox kLamp{18, 39, 25, 7};
constexpr PanelBox kSourceButton{19, 50, 24, 13}; // the size of its pictures
} // namespace record_layout

// The command button panel, 52 x 65: buttons 31-39, three rows of three.
namespace command_layout {
constexpr int kButtonCount = 9;
constexpr PanelBox kButtons[kButtonCount] = {
    {0, 2, 16, 16},   {18, 2, 16, 16}, {36, 2, 16, 16},  {0, 20, 16, 16},  {18, 20, 16, 16},
    {36, 20, 16, 16}, {0, 45, 16, 18}, {18, 45, 16, 18}, {36, 45, 16, 18},
};
} // namespace command_layout

// The stereo-mix strip, 116 x 216.
namespace stereo_layout {
constexpr PanelBox kLevelDisplay[2] = {{22, 4, 30, 14}, {70, 4, 30, 14}}; // left, right
constexpr PanelBox kUnitText{53, 1, 12, 20};
constexpr PanelBox kFader[2] = {{31, 32, 15, 151}, {71, 32, 15, 151}};
constexpr int kFaderThumbX = 1;
constexpr int kFaderThumbY = 1;
// The two master meters: 32 segments of 3 x 3 with a gap of 1, bottom up.
constexpr int kMeterSegments = 32;
constexpr int kMeterSegmentHeight = 3;
constexpr int kMeterGap = 1;
constexpr PanelBox kMeter[2] = {{52, 42, 5, 130}, {61, 42, 5, 130}};
constexpr PanelBox kRoutingButton{21, 195, 69, 12};
constexpr PanelBox kRecordIndicator{90, 195, 7, 12};
// The glass of the routing plate and of the record indicator: each button
// whole, its border on the face around it, so that the 12-pixel face's
// descenders stay on the glass. A text stays inside its field.
constexpr PanelBox kRoutingField = kRoutingButton;
constexpr PanelBox kRecordIndicatorField = kRecordIndicator;
constexpr PanelBox kFocusArea{10, 212, 96, 13};
} // namespace stereo_layout

// The insert popup and the panels of its inserted effects (100 wide).
namespace insert_layout {
constexpr int kWidth = 100;
constexpr int kHeaderHeight = 18;
constexpr int kAppendHeight = 20;
constexpr int kEffectPanelHeight = 23;
constexpr int kShelvingPanelHeight = 127;
constexpr int kParametricPanelHeight = 149;
constexpr int kTitleBandHeight = 20;
constexpr PanelPoint kEffectKnob{2, 3}; // reverb, chorus, flanger, stereo echo and pitch shifter
// The equalisers' knobs (small knob frames) and their value displays.
constexpr PanelPoint kParametricKnobs[3] = {{14, 40}, {14, 78}, {14, 117}};
constexpr PanelBox kParametricDisplays[3] = {{43, 44, 48, 10}, {43, 82, 48, 10}, {43, 121, 48, 10}};
constexpr PanelPoint kParametricLabels[3] = {{10, 28}, {10, 66}, {13, 105}};
constexpr PanelPoint kShelvingKnobs[2] = {{10, 64}, {10, 100}};
constexpr PanelBox kShelvingDisplays[2] = {{39, 68, 49, 10}, {39, 104, 49, 10}};
constexpr PanelPoint kShelvingLabels[2] = {{11, 53}, {11, 89}};
constexpr PanelPoint kShelvingTypeButton{15, 28};
constexpr PanelPoint kShelvingTypeLabels[2] = {{29, 27}, {29, 40}}; // high (pressed), low
} // namespace insert_layout

// The internal-sources dialog (client 319 x 176) and the assign dialog
// (173 x 210).
namespace sources_layout {
constexpr int kClientWidth = 319;
constexpr int kClientHeight = 176;
constexpr PanelBox kList{6, 8, 245, 160};
// Add, Remove, Change, Remove all, Help.
constexpr PanelBox kButtons[5] = {
    {260, 10, 53, 22}, {260, 41, 53, 24}, {260, 75, 53, 24}, {260, 110, 53, 21}, {260, 145, 53, 23},
};
constexpr int kAssignWidth = 173;
constexpr int kAssignHeight = 210;
constexpr PanelBox kAssignOk{12, 145, 53, 22};
constexpr PanelBox kAssignCancel{102, 145, 53, 22};
constexpr PanelBox kAssignLists[3] = {{14, 26, 139, 13}, {14, 68, 139, 10}, {14, 112, 139, 12}};
constexpr PanelPoint kAssignLabels[3] = {{14, 8}, {14, 50}, {14, 94}};
// Controls 4102 and 4103, marked while their MIDI device is the chosen kind:
// where the dialog template's units put them with its font.
constexpr PanelBox kAssignMarks[2] = {{121, 4, 14, 17}, {139, 4, 14, 17}};
} // namespace sources_layout
