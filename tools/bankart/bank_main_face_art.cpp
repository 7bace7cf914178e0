// The main dialog's face, the skin's top rows: a graphite header band with
// the name, the audition section (memory window, sustain, the audition
// lists, the keyboard's keys with their felt strip, the octave slider's
// track and steps), the four controller channels with their tracks, the
// controller presets and the two sound-set plates. Every control sits in a
// well or on a plain part of the face; the labels the dialog prints lie on
// plain face.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "platform/gdi/gdi.h"
#include "tools/bankart/bank_art.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/text_art.h"

#include <algorithm>
#include <cmath>

namespace {

namespace colour = art_colour;
using namespace bank_layout;

constexpr int kHeaderHeight = 46;
constexpr Rgb kHeaderTop{62, 66, 74};
constexpr Rgb kHeaderBottom{34, 36, 41};

// The width of a label as the dialog prints it (Arial, a cell 14 pixels
// high, normal or bold: fonts 3 and 4 of the drawing tables).
int DialogLabelWidth(const char* text, bool bold)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(14, 0, 0, 0, bold ? 700 : 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text, -1, &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

SkinRect Grown(const SkinRect& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The face: brushed aluminium, a little darker toward the bottom.
void DrawFace(Canvas& skin)
{
    const SkinRect face{0, 0, kBankSkinWidth, kBackgroundHeight};
    BrushedMetal(skin, face, bank_colour::kFace, 2.0, 101);
    for (int y = face.top; y < face.bottom; ++y)
        for (int x = face.left; x < face.right; ++x)
            skin.Blend(x, y, colour::kBlack, 0.07 * double(y) / face.Height());
}

// The header band: the name in light lettering with the program's in cyan,
// a row of LEDs like a synthesizer's voice lamps, screws at its ends.
void DrawHeader(Canvas& skin)
{
    const SkinRect r{0, 0, kBankSkinWidth, kHeaderHeight};
    BrushedMetal(skin, r, kHeaderTop, 1.6, 102);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, kHeaderBottom, double(y - r.top) / r.Height() * 0.8);
    Bevel(skin, r, 1.0);
    // The band's lower edge casts a shadow on the face.
    for (int x = r.left; x < r.right; ++x) {
        skin.Blend(x, r.bottom, colour::kBlack, 0.35);
        skin.Blend(x, r.bottom + 1, colour::kBlack, 0.12);
    }
    Screw(skin, 9.5, 23.0, 3.4, 0.7);
    Screw(skin, kBankSkinWidth - 9.5, 23.0, 3.4, 2.1);
    const ArtFont name{u"Arial", 26, 700};
    PrintText(skin, "ZARN", BoxAt(24, 7, 90, 30), name, colour::kBlack, TextAlign::Left, 0.55);
    PrintText(skin, "ZARN", BoxAt(23, 6, 90, 30), name, Rgb{226, 230, 236}, TextAlign::Left);
    const int nameWidth = TextWidth("ZARN", name);
    PrintPanelText(skin, "SOUNDFONT BANK MANAGER", BoxAt(29 + nameWidth, 9, 220, 14),
                   ArtFont{u"Arial", 11, 700}, colour::kCyan, TextAlign::Left);
    PrintPanelText(skin, "SYNTHESIZER  \xC2\xB7  VARIATION BANKS  \xC2\xB7  USER INSTRUMENTS",
                   BoxAt(29 + nameWidth, 23, 260, 12), ArtFont{u"Arial", 8, 400}, colour::kPrintDim,
                   TextAlign::Left);
    // Sixteen lamps, one per MIDI channel, the tenth (the drum channel) lit.
    LcdWindow(skin, BoxAt(350, 13, 108, 20));
    for (int i = 0; i < 16; ++i) {
        const double cx = 356.5 + i * 6.4, cy = 23.0;
        Led(skin, cx, cy, 2.0, i == 9 ? colour::kAmber : bank_colour::kLedOn,
            i == 9  ? 1.0
            : i < 3 ? 0.7
                    : 0.0);
    }
}

// A well under a list or display the dialog draws itself.
void DisplayWell(Canvas& skin, const SkinRect& r)
{
    Well(skin, r, colour::kBlack);
}

// A switch's seat: a faint ring of shade around where the lamp sits.
void SwitchSeat(Canvas& skin, const SkinRect& r)
{
    for (int x = r.left - 1; x <= r.right; ++x) {
        skin.Blend(x, r.top - 1, colour::kBlack, 0.25);
        skin.Blend(x, r.bottom, colour::kWhite, 0.35);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        skin.Blend(r.left - 1, y, colour::kBlack, 0.2);
        skin.Blend(r.right, y, colour::kWhite, 0.3);
    }
}

// A large button's seat: its shadow on the face, under its lower right.
void ButtonSeat(Canvas& skin, const SkinRect& r)
{
    const double x0 = r.left + 1.0, y0 = r.top + 1.5, x1 = r.right + 1.0, y1 = r.bottom + 1.5;
    skin.Paint(Grown(r, 3), [&](double x, double y) {
        const double d = RoundedBoxDistance(x, y, x0, y0, x1, y1, kLargeButtonRadius);
        return Ink{colour::kBlack, d > 0 && d < 2.0 ? 0.22 * (1 - d / 2.0) : 0.0};
    });
}

// The keybed: a dark recess with the felt strip and the 26 white keys of
// the keyboard's picture (the keyboard draws the black keys, the lines
// between the keys and the pressed keys itself).
void DrawKeyboard(Canvas& skin)
{
    const SkinRect place = kKeyboardPlace;
    const SkinRect bed{place.left - 5, place.top - 3, place.right + 5, place.bottom + 4};
    RoundedBox(skin, bed.left, bed.top, bed.right, bed.bottom, 3, Rgb{30, 32, 36});
    for (int x = bed.left + 3; x < bed.right - 3; ++x) {
        skin.Blend(x, bed.top, colour::kBlack, 0.5);
        skin.Blend(x, bed.bottom, colour::kWhite, 0.45);
    }
    // The picture's rows: the felt strip (the keyboard's 2 rows above the
    // keys), then the keys down to the picture's last row.
    const int keysTop = place.top + 2, keysBottom = place.bottom - 2;
    skin.Fill({place.left, place.top, place.right, keysTop}, bank_colour::kFelt);
    skin.Fill({place.left, keysBottom, place.right, place.bottom}, colour::kBlack);
    const int keyWidth = place.Width() / 26;
    for (int k = 0; k < 26; ++k) {
        const int left = place.left + k * keyWidth;
        for (int y = keysTop; y < keysBottom; ++y) {
            const double v = double(y - keysTop) / (keysBottom - keysTop);
            // Lit from above; the front edge (the last rows) a little darker.
            Rgb c = Shade(bank_colour::kIvory, 1.0 - 0.06 * v);
            if (y >= keysBottom - 3) c = Shade(c, 0.86);
            for (int x = left; x < left + keyWidth; ++x) {
                Rgb p = c;
                const int in = x - left;
                if (in == 1) p = Shade(p, 1.04);            // the lit left edge
                if (in == keyWidth - 1) p = Shade(p, 0.86); // the shaded right edge
                skin.Set(x, y, p);
            }
        }
        skin.Fill({left, keysTop, left + 1, keysBottom}, Rgb{60, 58, 54}); // the gap the keyboard draws over
    }
    // The felt's shadow on the keys' backs.
    for (int x = place.left; x < place.right; ++x) {
        skin.Blend(x, keysTop, colour::kBlack, 0.3);
        skin.Blend(x, keysTop + 1, colour::kBlack, 0.12);
    }
}

// A slider's track, centred across the thumb band: a dark slot with a lit
// lower or right lip.
void HorizontalTrack(Canvas& skin, const SkinRect& slider, int thumb)
{
    const int y = slider.top + slider.Height() / 2 - 1;
    const int x0 = slider.left + thumb / 2 - 1, x1 = slider.right - thumb / 2 + 1;
    RoundedBox(skin, x0, y - 0.5, x1, y + 2.5, 1.4, Rgb{28, 30, 34});
    for (int x = x0 + 1; x < x1 - 1; ++x)
        skin.Blend(x, y + 3, colour::kWhite, 0.45);
    // Marks at the ends and in the middle, above the track.
    const int middle = slider.left + thumb / 2 + (slider.Width() - thumb) / 2;
    for (int x : {slider.left + thumb / 2, middle, slider.right - 1 - thumb / 2})
        skin.Fill({x, slider.top, x + 1, slider.top + 3}, colour::kPrintOnLight);
}

void DrawOctaveSlider(Canvas& skin)
{
    const SkinRect r = kOctaveSlider;
    const int band = r.Width() - r.Width() / 4; // the thumb's band, the steps' marks right of it
    const int x = r.left + band / 2 - 1;
    RoundedBox(skin, x - 0.5, r.top + kOctaveThumbSize / 2 - 1, x + 2.5, r.bottom - kOctaveThumbSize / 2 + 1,
               1.4, Rgb{28, 30, 34});
    for (int y = r.top + kOctaveThumbSize / 2; y < r.bottom - kOctaveThumbSize / 2; ++y)
        skin.Blend(x + 3, y, colour::kWhite, 0.45);
    // One mark per range at the thumb's centre for it, the middle C range's longer.
    const int span = r.Height() - kOctaveThumbSize;
    for (int step = 0; step < kOctaveRangeCount; ++step) {
        const int cy = r.top + kOctaveThumbSize / 2 + span - span * step / (kOctaveRangeCount - 1);
        const int length = step == 1 ? 4 : 3;
        skin.Fill({r.left + band, cy, r.left + band + length, cy + 1}, colour::kPrintOnLight);
    }
}

// The controllers' row: four channels, each a list over its slider with
// the channel's number engraved beside the slider.
void DrawControllers(Canvas& skin)
{
    const SkinRect strip{8, 181, kBankSkinWidth - 8, 236};
    Groove(skin, strip.left, strip.right, strip.top - 2, 0.8);
    Groove(skin, strip.left, strip.right, strip.bottom + 1, 0.8);
    for (int i = 0; i < 4; ++i) {
        DisplayWell(skin, kControllerChoices[i]);
        const SkinRect slider = kControllerSliders[i];
        HorizontalTrack(skin, slider, kControllerThumbSize);
        const char digit[2] = {char('1' + i), 0};
        const SkinRect number{kControllerChoices[i].left, slider.top, slider.left - 2, slider.bottom};
        PrintPanelText(skin, digit, number, ArtFont{u"Arial", 10, 700}, colour::kPrintOnLight,
                       TextAlign::Right);
        if (i > 0) VerticalGroove(skin, kControllerChoices[i].left - 6, strip.top + 2, strip.bottom - 2, 0.7);
    }
}

void DrawAudition(Canvas& skin)
{
    DisplayWell(skin, kMemoryPlace);
    DisplayWell(skin, kAuditionBank);
    DisplayWell(skin, kAuditionPreset);
    SwitchSeat(skin, kSustainSwitch);
    SwitchSeat(skin, kDrumSwitch);
    DrawKeyboard(skin);
    DrawOctaveSlider(skin);
    ButtonSeat(skin, kMidiInButton);
}

// The controller presets (three switches under their label, which a
// bracket spans) and MIDI Reset.
void DrawPresets(Canvas& skin)
{
    for (const SkinRect& r : kPresetSwitches)
        SwitchSeat(skin, r);
    const int y = 249;
    const int x0 = kPresetSwitches[0].left + kSwitchWidth / 2,
              x1 = kPresetSwitches[2].left + kSwitchWidth / 2;
    const int labelLeft = 213 - 4, labelRight = 213 + DialogLabelWidth("Controllers", false) + 4;
    for (int x = x0; x <= x1; ++x)
        if (x < labelLeft || x > labelRight) skin.Blend(x, y, colour::kPrintOnLight, 0.7);
    for (int yy = y; yy < kPresetSwitches[0].top - 2; ++yy) {
        skin.Blend(x0, yy, colour::kPrintOnLight, 0.7);
        skin.Blend(x1, yy, colour::kPrintOnLight, 0.7);
    }
    ButtonSeat(skin, kMidiResetButton);
}

// A sound-set plate under its title: a raised aluminium plate with screws.
void DrawPlate(Canvas& skin, const SkinRect& r, std::uint32_t seed)
{
    BrushedMetal(skin, r, bank_colour::kPlate, 1.8, seed);
    Bevel(skin, r, 1.3);
    for (int x = r.left + 1; x < r.right + 1; ++x)
        skin.Blend(x, r.bottom, colour::kBlack, 0.3);
    for (int y = r.top + 1; y < r.bottom + 1; ++y)
        skin.Blend(r.right, y, colour::kBlack, 0.25);
    Screw(skin, r.left + 6.5, r.top + 6.5, 2.3, 0.4 + seed);
    Screw(skin, r.right - 6.5, r.top + 6.5, 2.3, 1.3 + seed);
    Screw(skin, r.left + 6.5, r.bottom - 6.5, 2.3, 2.2 + seed);
    Screw(skin, r.right - 6.5, r.bottom - 6.5, 2.3, 0.9 + seed);
}

// A stack of three cards, engraved: the variation banks' emblem.
void DrawBankStack(Canvas& skin, double x, double y)
{
    for (int i = 2; i >= 0; --i) {
        const double dx = x + i * 4.0, dy = y + i * 5.0;
        RoundedBox(skin, dx + 1, dy + 1, dx + 31, dy + 21, 2.5, colour::kWhite, 0.5);
        RoundedBox(skin, dx, dy, dx + 30, dy + 20, 2.5, Rgb{120, 124, 130});
        RoundedBox(skin, dx + 1, dy + 1, dx + 29, dy + 19, 2.0, bank_colour::kPlate);
        for (int line = 0; line < 3; ++line)
            skin.Fill(BoxAt(int(dx) + 5, int(dy) + 5 + line * 4, 20 - line * 5, 1), Rgb{120, 124, 130});
    }
}

// The two sound sets: their titles (which the dialog prints at y 295 in
// bold) on the face, each set's controls on a plate below its title: the
// default set's (modes, the user set switch, the lock, the user presets)
// and the variation banks'.
void DrawSoundSets(Canvas& skin)
{
    const SkinRect left = kDefaultSoundSetPlate;
    const SkinRect right = kVariationSoundSetPlate;
    Groove(skin, 8, kBankSkinWidth - 8, 290, 0.8);
    DrawPlate(skin, left, 110);
    DrawPlate(skin, right, 111);
    DisplayWell(skin, kSynthModes);
    DisplayWell(skin, kUserPresets);
    DisplayWell(skin, kVariationBanks);
    for (const SkinRect& r : {kFactoryUserSwitch, kLockSwitch})
        SwitchSeat(skin, r);
    // The user presets' row stands apart from the synthesizer's.
    Groove(skin, left.left + 14, kUserPresets.right - 2, 363, 0.5);
    DrawBankStack(skin, 424, 364);
}

} // namespace

void DrawMainFace(Canvas& skin)
{
    DrawFace(skin);
    DrawHeader(skin);
    DrawAudition(skin);
    DrawControllers(skin);
    DrawPresets(skin);
    DrawSoundSets(skin);
}
