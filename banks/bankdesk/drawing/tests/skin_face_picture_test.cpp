// The skin as the main dialog's client area shows it, drawn by the drawing
// rules its windows follow (the background, the labels, switches on and off,
// the small and large buttons, black lists with their green or coloured
// texts, the memory figure, the keyboard's black keys and a pressed key, the
// sliders' thumbs): every skin point the windows use lands on a fitting
// picture. PNGs of it, whole and
// twice as large, go to ZARN_SCREENSHOTS when it is set; a PNG of the
// dialogs' background with a list and buttons too.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"

#include <string>

namespace bank_drawing_tests {
namespace {

using namespace bank_layout;

// The main dialog's client area: its 490 x 472 window less a dialog frame,
// a caption and the menu bar.
constexpr int kClientWidth = 484;
constexpr int kClientHeight = 428;

// Draws one caption the way the dialog's windows do. The transparent background lets the skin show
// between the glyphs, and DT_NOPREFIX draws an '&' as itself instead of underlining the next
// letter. The old font is selected back in, so the canvas never keeps a table font selected once
// the helper returns.
void Text(HDC dc, const std::string& text, int font, COLORREF colour, RECT box, UINT format)
{
    HGDIOBJ old = SelectObject(dc, GetTableFont(font));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), -1, &box, format | DT_NOPREFIX);
    SelectObject(dc, old);
}

// Copies a SkinRect field by field into the RECT that GDI calls take.
RECT Rect(const SkinRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

class SkinFacePicture : public DrawingTest {
  protected:
    // Fetches a string by id from library_. The label loop asserts the result is not empty, so an
    // id without text fails the test instead of drawing nothing.
    std::string T(UINT id) const { return library_->Text(id); }

    // Copies the on or off picture from its skin point onto the switch's place, at the place's own
    // width and height.
    void Switch(HDC dc, const SkinRect& r, bool on)
    {
        const SkinPoint from = on ? kSwitchOn : kSwitchOff;
        DrawSkinRegion(dc, from.x, from.y, r.Width(), r.Height(), r.left, r.top, &skin);
    }
    void SmallButton(HDC dc, const SkinRect& r, const char* caption, bool pressed)
    {
        const SkinPoint face = pressed ? kSmallButtonPressed : kSmallButtonFace;
        DrawSkinRegion(dc, face.x, face.y, r.Width(), r.Height(), r.left, r.top, &skin);
        RECT box = Rect(r);
        // A pressed button's caption moves 1 pixel right and 2 down to follow its pressed face.
        if (pressed) OffsetRect(&box, 1, 2);
        Text(dc, caption, kSmallButtonFont, GetTableColor(kCaptionColour), box,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The masked draw combines the skin at `behind` with the face at kLargeButtonFace through
    // IDB_LARGE_BUTTON_MASK. The clip region keeps its result inside the button's rectangle.
    void LargeButton(HDC dc, const SkinRect& r, SkinPoint behind, const char* caption, bool focused)
    {
        HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        SelectClipRgn(dc, clip);
        DrawSkinThroughMask(dc, &skin, &skin, behind.x, behind.y, IDB_LARGE_BUTTON_MASK,
                            BANKTEXT_MASK_KEY_INDEX, r.left, r.top, kLargeButtonFace.x, kLargeButtonFace.y);
        // Clearing the clip before the caption and the rest of the face are drawn keeps them
        // unclipped. SelectClipRgn keeps its own copy of the region, so deleting `clip` afterwards
        // is allowed.
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
        Text(dc, caption, focused ? kDialogFocusFont : kDialogFont, GetTableColor(kCaptionColour), Rect(r),
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // A closed drop-down list: a black box, then a silver button 14 pixels wide inset 2 from the
    // right, top and bottom.
    void List(HDC dc, const SkinRect& r, const std::string& text, COLORREF colour)
    {
        RECT box = Rect(r);
        FillRect(dc, &box, GetTableBrush(ColorBlack));
        // The drop-down button at the right, as the platform's combo draws it.
        RECT button{box.right - 16, box.top + 2, box.right - 2, box.bottom - 2};
        FillRect(dc, &button, GetTableBrush(ColorSilver));
        const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
        // The arrow is four black rows, 7, 5, 3 and 1 pixels wide, each one row lower than the
        // last and centred on the button: a downward triangle.
        for (int i = 0; i < 4; ++i) {
            RECT row{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
            FillRect(dc, &row, GetTableBrush(ColorBlack));
        }
        // The text starts 3 pixels in and stops at the button, so a long name is cut before the
        // arrow.
        box.left += 3;
        box.right = button.left;
        Text(dc, text, kDialogFont, colour, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The thumb travels over `span`, the slider's length less the thumb. Its offset is span *
    // value / maximum, rounded down: span 50, value 1 and maximum 3 give 16. A vertical slider
    // counts from the bottom, so value 0 sits lowest. 2 * (thumb / 2) rounds an odd thumb down to
    // even, so 15 draws 14. `band` is the vertical thumb's width; a horizontal thumb fills the
    // slider's height and ignores it.
    void Thumb(HDC dc, const SkinRect& slider, bool vertical, int value, int maximum, int thumb, int band)
    {
        const int length = vertical ? slider.Height() : slider.Width(), span = length - thumb;
        const int offset = span * value / maximum;
        RECT r = vertical ? RECT{slider.left, slider.top + span - offset, slider.left + band,
                                 slider.top + span - offset + 2 * (thumb / 2)}
                          : RECT{slider.left + offset, slider.top, slider.left + offset + 2 * (thumb / 2),
                                 slider.bottom};
        // Shrunk by 2 on each side, filled purple and framed in white. The brush is made per call
        // and deleted at once.
        InflateRect(&r, -2, -2);
        HBRUSH face = CreateSolidBrush(RGB(52, 0, 128));
        FillRect(dc, &r, face);
        DeleteObject(face);
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Each of the 26 white keys is w pixels wide. A black key is b = w - w/4 - 2 wide and starts
    // `right` = w - b/2 into white key i, so it straddles the line between keys i and i+1. With w
    // = 16, b is 10 and the key spans 11 to 21, centred on 16. Its height is half the place less
    // 4, plus 4.
    void Keyboard(HDC dc)
    {
        const SkinRect k = kKeyboardPlace;
        const int w = k.Width() / 26, b = w - w / 4 - 2, right = w - b / 2, y = (k.Height() - 4) / 2 + 2 + 2;
        RECT place = Rect(k);
        FillRect(dc, &place, GetTableBrush(ColorBlack));
        // The skin is copied 2 rows short, so the black fill shows as the bottom 2 rows of the
        // keyboard.
        DrawSkinRegion(dc, k.left, k.top, k.Width(), k.Height() - 2, k.left, k.top, &skin);
        for (int i = 0; i < 26; ++i) {
            RECT line{k.left + i * w, k.top + 2, k.left + i * w + 1, k.bottom - 2};
            FillRect(dc, &line, GetTableBrush(ColorBlack));
        }
        for (int i = 0; i < 25; ++i) {
            // Within each group of 7, only positions 0, 1, 3, 4 and 5 get a black key. From key 21
            // on, only 0, 1 and 3 do, so 24 (position 3) still gets one.
            const int inOctave = i % 7;
            const bool lastOctave = i >= 21;
            const bool sharp = inOctave == 0 || inOctave == 1 || inOctave == 3 ||
                               (!lastOctave && (inOctave == 4 || inOctave == 5));
            if (!sharp) continue;
            RECT key{k.left + i * w + right, k.top, k.left + i * w + right + b, k.top + y};
            FillRect(dc, &key, GetTableBrush(ColorBlack));
        }
        // Middle C (white key 14) marked, and one key held.
        RECT mark{k.left + 14 * w + w / 4 + 1, k.bottom - 2 - w / 4 - 3 - (w - 2 * (w / 4 + 1)),
                  k.left + 15 * w - w / 4 - 1, k.bottom - 2 - w / 4 - 3};
        FillRect(dc, &mark, GetTableBrush(ColorBlack));
    }
};

TEST_F(SkinFacePicture, TheMainDialogsFaceAsItsWindowsDrawIt)
{
    TestCanvas canvas(kClientWidth, kClientHeight);
    HDC dc = canvas.dc();
    // The whole skin is laid down first at 1:1, and everything after it draws on top.
    ASSERT_TRUE(DrawSkinRegion(dc, 0, 0, kBankSkinWidth, kBankSkinHeight, 0, 0, &skin));
    // Labels, in black at their points.
    for (const LabelPlace& label : kLabels) {
        const std::string text = T(UINT(label.textId));
        ASSERT_FALSE(text.empty()) << label.textId;
        // Bold labels use the focus font. Each box runs to the canvas's lower right, so a single
        // line is never cut short by its box.
        Text(dc, text, label.bold ? kDialogFocusFont : kDialogFont, GetTableColor(kCaptionColour),
             RECT{label.x, label.y, kClientWidth, kClientHeight}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    Switch(dc, kSustainSwitch, false);
    Switch(dc, kDrumSwitch, true);
    // Exactly one preset switch is on, as a group of choices shows.
    Switch(dc, kPresetSwitches[0], true);
    Switch(dc, kPresetSwitches[1], false);
    Switch(dc, kPresetSwitches[2], false);
    Switch(dc, kFactoryUserSwitch, false);
    Switch(dc, kLockSwitch, true);
    SmallButton(dc, kSynthBrowse, "Browse...", false);
    // This Browse button is drawn pressed, to show the pressed face and the shifted caption.
    SmallButton(dc, kUserPresetBrowse, "Browse...", true);
    SmallButton(dc, kUserPresetRestore, "Restore", false);
    SmallButton(dc, kVariationBrowse, "Browse...", false);
    SmallButton(dc, kVariationRestore, "Restore", false);
    LargeButton(dc, kMidiInButton, kMidiInButtonBackground, "MIDI In...", false);
    // The focused large button uses kDialogFocusFont for its caption.
    LargeButton(dc, kMidiResetButton, kMidiResetButtonBackground, "MIDI Reset", true);
    const COLORREF green = GetTableColor(kListTextColour);
    List(dc, kAuditionBank, "000 - Default Bank", green);
    List(dc, kAuditionPreset, "000 - Grand Piano", green);
    List(dc, kSynthModes, "2M General MIDI", green);
    // The user preset list uses a record's own colour (red) instead of the lists' green.
    List(dc, kUserPresets, "000 - Bright Piano", RGB(255, 0, 0));
    List(dc, kVariationBanks, "001 - * Not Used *", green);
    const char* controllers[4] = {"Modulation Wheel", "Pitch Wheel", "Volume", "Pan"};
    for (int i = 0; i < 4; ++i)
        List(dc, kControllerChoices[i], controllers[i], green);
    RECT memory = Rect(kMemoryPlace);
    FillRect(dc, &memory, GetTableBrush(ColorBlack));
    // The memory figure's text sits 3 pixels inside its black box.
    InflateRect(&memory, -3, -3);
    Text(dc, "512 K", kDialogFont, green, memory, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Keyboard(dc);
    // The octave slider is vertical at value 1 of 3. Its band is the width less a quarter: a width
    // of 18 gives 14.
    Thumb(dc, kOctaveSlider, true, 1, 3, kOctaveThumbSize, kOctaveSlider.Width() - kOctaveSlider.Width() / 4);
    // Pitch Wheel sits at 8192 of 16383, about the middle. The other three use 0 to 127.
    const int values[4] = {0, 8192, 100, 64};
    const int maxima[4] = {127, 16383, 127, 127};
    for (int i = 0; i < 4; ++i)
        Thumb(dc, kControllerSliders[i], false, values[i], maxima[i], kControllerThumbSize, 0);
    LookAtCanvas(canvas, kClientWidth, kClientHeight, "bankdesk_face");
    // The same canvas again, at twice the size.
    LookAtCanvas(canvas, kClientWidth, kClientHeight, "bankdesk_face_zoomed", 2);
}

TEST_F(SkinFacePicture, TheDialogsBackgroundWithAListAndItsButtons)
{
    // Select MIDI In Device, expanded: 325 x 255 of the dialogs' background.
    TestCanvas canvas(325, 255);
    HDC dc = canvas.dc();
    // This picture starts from the dialogs' background point in the skin, not from the main face.
    ASSERT_TRUE(DrawSkinRegion(dc, kDialogBackground.x, kDialogBackground.y, 325, 255, 0, 0, &skin));
    // Colour 0 is RGB(0, 0, 0): these captions are black.
    Text(dc, T(IDS_MIDI_DEVICES_LABEL), kDialogFont, 0, RECT{15, 15, 325, 40},
         DT_LEFT | DT_TOP | DT_SINGLELINE);
    Text(dc, T(IDS_MIDI_ADVANCED_NOTE), kDialogFont, 0, RECT{15, 180, 325, 200},
         DT_LEFT | DT_TOP | DT_SINGLELINE);
    Text(dc, T(IDS_MIDI_SELECT_CHANNEL_LABEL), kDialogFont, 0, RECT{15, 200, 325, 220},
         DT_LEFT | DT_TOP | DT_SINGLELINE);
    Text(dc, T(IDS_MIDI_MULTI_CHANNEL_LABEL), kDialogFont, 0, RECT{35, 225, 325, 245},
         DT_LEFT | DT_TOP | DT_SINGLELINE);
    RECT list{15, 30, 215, 180};
    FillRect(dc, &list, GetTableBrush(ColorBlack));
    Text(dc, "Zarn MIDI In", kDialogFont, GetTableColor(kListTextColour), RECT{18, 32, 215, 48},
         DT_LEFT | DT_TOP | DT_SINGLELINE);
    const char* captions[] = {"Open", "Close", "Cancel", "Help", "Advanced"};
    // Five large buttons 30 pixels apart, starting at y 30. Only the second, Close, shows the
    // pressed face. Each caption box is 84 by 24.
    for (int i = 0; i < 5; ++i) {
        const SkinPoint face = i == 1 ? kLargeButtonPressed : kLargeButtonFace;
        DrawSkinRegion(dc, face.x, face.y, kLargeButtonWidth, kLargeButtonHeight, 225, 30 + 30 * i, &skin);
        Text(dc, captions[i], kDialogFont, 0, RECT{225, 30 + 30 * i, 225 + 84, 54 + 30 * i},
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The channel field is a black box with its number set to the right.
    RECT channel{120, 197, 155, 217};
    FillRect(dc, &channel, GetTableBrush(ColorBlack));
    Text(dc, "16", kDialogFont, GetTableColor(kListTextColour), channel,
         DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // A 14 x 16 off switch at the left of the multi-channel label, which starts 20 pixels further
    // right.
    DrawSkinRegion(dc, kSwitchOff.x, kSwitchOff.y, 14, 16, 15, 225, &skin);
    LookAtCanvas(canvas, 325, 255, "bankdesk_dialog_background", 2);
}

} // namespace
} // namespace bank_drawing_tests
