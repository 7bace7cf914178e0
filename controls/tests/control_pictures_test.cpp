// Each control in each of its states, drawn from the control skin on the
// host's panel and compared with the stored pictures in tests/data
// (ZARN_WRITE_PICTURES=<folder> writes them anew, to be looked at).
#include "controls/bar_slider.h"
#include "controls/bitmap_fader.h"
#include "controls/knob.h"
#include "controls/owner_draw_button.h"
#include "controls/peak_meter.h"
#include "controls/testing/control_access.h"
#include "controls/tests/control_fixture.h"
#include "controls/travel.h"
#include "platform/win/input/focus.h"
#include "platform/win/testing/stored_picture.h"

#include <array>

namespace controls_test {
namespace {

using Access = ControlTestAccess;

class ControlPictures : public ControlTest {};

// Faders at four places, each in one state: still, dragged, focused, disabled;
// and send bars growing from either side, active and inactive.
TEST_F(ControlPictures, FadersAndBars)
{
    SizeHost(360, 240);
    FaderStyle style;
    style.positionsKind = 1;
    style.thumbX = kFaderThumbX;
    style.thumbY = kFaderThumbY;
    style.skin = 1;
    style.skinTrack = kFaderTrack;
    style.skinThumb = kFaderThumb;
    std::array<CWordParameter, 4> levels;
    std::array<CBitmapFader, 4> faders;
    const int positions[4] = {100, 64, 30, 127};
    const char* captions[4] = {"normal", "dragged", "focused", "disabled"};
    for (int i = 0; i < 4; ++i) {
        levels[i].SetValue(positions[i] * 65535.0 / 127 + 1);
        faders[i].SetStyle(&style);
        faders[i].Bind(&levels[i], FALSE);
        ASSERT_TRUE(faders[i].Create(&host_, 16 + i * 52, 16, 10 + i));
        host_.AddCaption(6 + i * 52, 180, captions[i]);
    }
    faders[3].SetDisabled(TRUE);
    Click(faders[2].GetSafeHwnd(), {12, 142 - 30});
    Drag(faders[1].GetSafeHwnd(), {12, 142 - 64}, {12, 142 - 80}, false);
    ASSERT_TRUE(Access::Dragging(faders[1]));

    BarSliderStyle bars;
    bars.width = 65;
    bars.height = 8;
    bars.thickness = 4;
    bars.activeBrush = ColorCyan;
    bars.inactiveBrush = ColorTeal;
    bars.backgroundBitmapId = 0;
    bars.skin = 1;
    bars.skinX = kBarGroove.left;
    bars.skinY = kBarGroove.top;
    BarSliderStyle fromRight = bars;
    fromRight.growsLeft = 0;
    std::array<CWordParameter, 4> sends;
    std::array<CBarSlider, 4> sliders;
    const double amounts[4] = {0, 24000, 65535, 40000};
    const char* names[4] = {"empty", "active", "full", "inactive"};
    for (int i = 0; i < 4; ++i) {
        sends[i].SetValue(amounts[i]);
        sliders[i].SetStyle(i == 1 ? &fromRight : &bars);
        sliders[i].Bind(&sends[i], FALSE);
        ASSERT_TRUE(sliders[i].Create(&host_, 230, 24 + i * 36, 20 + i));
        host_.AddCaption(230, 36 + i * 36, names[i]);
    }
    sliders[3].SetActive(FALSE);
    ExpectHostPicture("faders_and_bars.png");
    Release();
}

// Knobs at five frames (through the mask over the panel), one pressed with
// its popup fader open, one disabled; and the popup on its own.
TEST_F(ControlPictures, Knobs)
{
    SizeHost(330, 110);
    KnobStyle style;
    style.skin = 1;
    style.maskBitmapId = IDB_TEST_KNOB_MASK;
    style.skinDib = &skin_;
    style.framesRect = kKnobFrames;
    style.skinBackground = &skin_;
    style.popupSkin = 1;
    style.popupTrackRect = kPopupTrackAcross;
    style.popupThumbRect = kPopupThumbAcross;
    std::array<CWordParameter, 7> values;
    std::array<CKnob, 7> knobs;
    const int frames[7] = {0, 7, 15, 23, 30, 10, 20};
    const char* captions[7] = {"0", "7", "15", "23", "30", "pressed", "disabled"};
    for (int i = 0; i < 7; ++i) {
        values[i].SetValue(KnobFrameToValue(frames[i], 31, nullptr));
        knobs[i].SetStyle(&style);
        knobs[i].Bind(&values[i], FALSE);
        const int x = 16 + i * 44, y = 50;
        // The knob's place in the picture behind it: the host's tiled panel
        // (no knob lies across a seam of the tiles).
        const int tileWidth = kPanel.right - kPanel.left;
        ASSERT_TRUE(knobs[i].Create(&host_, x, y, kPanel.left + x % tileWidth, kPanel.top + y, 30 + i));
        host_.AddCaption(x, 80, captions[i]);
    }
    knobs[6].SetDisabled(TRUE);
    Drag(knobs[5].GetSafeHwnd(), {12, 12}, {30, 12}, false);
    ASSERT_NE(Access::Popup(knobs[5]), nullptr);
    ExpectHostPicture("knobs.png");
    win_testing::ExpectMatchesStoredPicture(Access::Popup(knobs[5])->GetSafeHwnd(), ZARN_CONTROLS_TEST_DATA,
                                            "knob_popup.png");
    Release();
}

// Meters at several levels with the marker kept (60 segments of 3 pixels
// with a highlight, over black); the second look, across.
TEST_F(ControlPictures, Meters)
{
    SizeHost(240, 320);
    MeterStyle style;
    style.markerEnabled = 1;
    style.segmentHeight = 3;
    style.segmentCount = 60;
    style.zoneSizes[0] = 36;
    style.zoneSizes[1] = 14;
    style.zoneSizes[2] = 10;
    style.backgroundBrush = ColorBlack;
    MeterStyle across = style;
    across.vertical = 0;
    across.look = 1;
    across.segmentWidth = 2;
    across.segmentHeight = 9;
    across.backgroundBrush = ColorBlack;
    CMeterDecibelTaper taper;
    std::array<CDoubleParameter, 6> readings;
    std::array<CPeakMeter, 6> meters;
    const double levels[5] = {-62, -40, -20, -6, 0};
    const char* captions[5] = {"-62", "-40", "-20", "-6", "0 dB"};
    for (int i = 0; i < 6; ++i) {
        meters[i].SetStyle(i < 5 ? &style : &across);
        meters[i].SetTaper(&taper);
        readings[i].SetChangedOnly(FALSE);
        meters[i].Bind(&readings[i], FALSE);
        ASSERT_TRUE(i < 5 ? meters[i].Create(&host_, 24 + i * 42, 12, 40 + i)
                          : meters[i].Create(&host_, 24, 290, 45));
        if (i < 5) host_.AddCaption(22 + i * 42, 262, captions[i]);
    }
    for (int i = 0; i < 5; ++i) {
        readings[i].SetValue(levels[i] + 4); // the marker's peak
        clock_.Advance(300);
        readings[i].SetValue(levels[i]);
        clock_.Advance(700);
        readings[i].SetValue(levels[i]);
    }
    readings[5].SetValue(-12);
    ExpectHostPicture("meters.png");
}

// Buttons in each look and state: skin pictures through the mask with a
// text over them, the text look, the bitmap look.
TEST_F(ControlPictures, Buttons)
{
    SizeHost(280, 140);
    ButtonTextStyle overlay;
    overlay.font = FontArial12;
    std::array<COwnerDrawButton, 4> skinned;
    const char* words[4] = {"MUTE", "SOLO", "FOCUS", "OFF"};
    for (int i = 0; i < 4; ++i) {
        overlay.text = words[i];
        skinned[i].SetTextOverlay(TRUE, &overlay);
        const int x = 12 + i * 64, y = 14; // no button across a seam of the panel's tiles
        // The button's place in the picture behind it: the host's tiled panel.
        const int tileWidth = kPanel.right - kPanel.left;
        skinned[i].SetSkin(&skin_, &kButtonNormal, &skin_, &kButtonPressed, &skin_, &kButtonDisabled, &skin_,
                           IDB_TEST_BUTTON_MASK, SkinKeyIndex, kPanel.left + x % tileWidth, kPanel.top + y,
                           TRUE);
        ASSERT_TRUE(skinned[i].Create(&host_, 50 + i, x, y, WS_CHILD | WS_VISIBLE));
    }
    skinned[1].SetToggleMode();
    Click(skinned[1].GetSafeHwnd(), {20, 10}); // toggled in
    Click(skinned[2].GetSafeHwnd(), {20, 10}); // focused
    skinned[3].SetDisabled(TRUE);
    host_.AddCaption(12, 40, "normal");
    host_.AddCaption(76, 40, "pressed");
    host_.AddCaption(140, 40, "focused");
    host_.AddCaption(204, 40, "disabled");

    ButtonTextStyle text;
    text.text = "Presets";
    text.font = FontArial14Bold;
    std::array<COwnerDrawButton, 3> texts;
    for (int i = 0; i < 3; ++i) {
        texts[i].SetTextStyle(TRUE, &text);
        ASSERT_TRUE(texts[i].Create(&host_, 60 + i, 14 + i * 64, 70, WS_CHILD | WS_VISIBLE));
    }
    texts[1].SetPressed(TRUE);
    texts[2].SetDisabled(TRUE);

    COwnerDrawButton bitmap(IDB_TEST_BUTTON_NORMAL, IDB_TEST_BUTTON_PRESSED, IDB_TEST_BUTTON_DISABLED);
    ASSERT_TRUE(bitmap.Create(&host_, 70, 204, 66, WS_CHILD | WS_VISIBLE));
    host_.AddCaption(12, 100, "text look: normal, pressed, disabled; bitmap look");
    // Held down: the bitmap look's pressed picture.
    clock_.Advance(1000);
    Press(bitmap.GetSafeHwnd(), {10, 10});
    ExpectHostPicture("buttons.png");
    Release();
}

} // namespace
} // namespace controls_test
