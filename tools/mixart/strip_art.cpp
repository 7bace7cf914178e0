// The channel strip's parts of the skin: a graphite face with LCD windows
// behind the name, the aux buses and the displays, grooves for the send
// bars, a dial around the pan knob, the fader's dB scale, and the fader
// track, thumb, mute and solo buttons cut from the same face.

#include "controls/curve_table.h"
#include "mixer/mixtext/surface_layout.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/skin_parts.h"
#include "tools/mixart/text_art.h"

#include <cmath>
#include <string>
#include <numbers>

namespace {

using namespace strip_layout;
namespace colour = art_colour;


// A box of the strip in skin coordinates (the face lies one row down).
SkinRect OnFace(int x, int y, int width, int height)
{
    return BoxAt(SkinStripFace.left + x, SkinStripFace.top + y, width, height);
}
SkinRect OnFace(const PanelBox& b)
{
    return OnFace(b.x, b.y, b.width, b.height);
}

// The fader's thumb centre, in strip rows, at position p (0..127).
double FaderRow(double position)
{
    const double thumbHeight = SkinStripFaderThumb.Height();
    return kFader.y + kFader.height - position - thumbHeight / 2.0;
}

void DrawFaderScale(Canvas& skin)
{
    const int top = SkinStripFace.top;
    struct Mark {
        double decibels;
        const char* label;
    };
    const Mark marks[] = {{0, "0"},    {-5, "5"},   {-10, "10"}, {-20, "20"},
                          {-30, "30"}, {-40, "40"}, {-60, "60"}};
    // The slot the thumb rides in.
    const int slotX = kFader.x + 10;
    Well(skin, OnFace(slotX, kFader.y + 8, 3, kFader.height - 16), Rgb{6, 7, 8});
    for (const Mark& m : marks) {
        const double y = FaderRow(FaderPositionOfDecibels(m.decibels)) + top;
        const int row = int(std::lround(y));
        const bool unity = m.decibels == 0;
        const Rgb ink = unity ? colour::kAmber : colour::kPrintOnDark;
        // Ticks beside the track on the face, and short ones inside it that
        // peek out beside the thumb.
        for (int x = kFader.x + 1; x < kFader.x + 4; ++x)
            skin.Blend(x, row, ink, 0.8);
        for (int x = kFader.Right() - 4; x < kFader.Right() - 1; ++x)
            skin.Blend(x, row, ink, 0.8);
        for (int x = kFader.Right() + 1; x < kFader.Right() + (unity ? 7 : 5); ++x)
            skin.Blend(x, row, ink, 0.9);
        PrintText(skin, m.label, BoxAt(0, row - 4, kFader.x - 1, 9), kScaleFont, ink, TextAlign::Right);
    }
    // Silence at the bottom of the travel.
    const int bottom = int(std::lround(FaderRow(0) + top));
    for (int x = kFader.Right() + 1; x < kFader.Right() + 5; ++x)
        skin.Blend(x, bottom, colour::kPrintDim, 0.9);
    PrintText(skin, "\xE2\x88\x9E", BoxAt(0, bottom - 4, kFader.x - 1, 9), ArtFont{u"Arial", 9, 400},
              colour::kPrintDim, TextAlign::Right);
    PrintText(skin, "dB", BoxAt(0, SkinStripFace.top + kFader.y - 2, kFader.x, 9), kScaleFont,
              colour::kPrintDim, TextAlign::Right);
}

void DrawPanDial(Canvas& skin)
{
    const double cx = SkinStripFace.left + kPanKnob.x + 13.0;
    const double cy = SkinStripFace.top + kPanKnob.y + 13.5;
    DialTicks(skin, cx, cy, 14.2, 16.4, 11, colour::kPrintOnDark, 0.75);
    PrintPanelText(skin, "PAN", OnFace(0, kPanKnob.y - 17, kWidth, 9), kLabelFont, colour::kPrintDim);
    PrintText(skin, "L", OnFace(2, kPanKnob.y + 21, 9, 9), kLabelFont, colour::kPrintDim);
    PrintText(skin, "R", OnFace(kWidth - 11, kPanKnob.y + 21, 9, 9), kLabelFont, colour::kPrintDim);
}

void DrawFace(Canvas& skin)
{
    const SkinRect face = SkinStripFace;
    BrushedMetal(skin, face, colour::kGraphite, 2.4, 11);
    // Module edges: lit on the left, shaded on the right.
    for (int y = face.top; y < face.bottom; ++y) {
        skin.Blend(face.left, y, colour::kWhite, 0.16);
        skin.Blend(face.right - 1, y, colour::kBlack, 0.5);
        skin.Blend(face.right - 2, y, colour::kBlack, 0.18);
    }
    Screw(skin, face.left + 6.5, face.top + 11.5, 2.6, 0.6);
    Screw(skin, face.right - 6.5, face.top + 11.5, 2.6, 2.1);
    // The name and record indicator, the two aux bus names, the displays
    // and the user tag sit behind dark glass.
    LcdWindow(skin, OnFace(kNameField));
    LcdWindow(skin, OnFace(kAuxBusField[0]));
    LcdWindow(skin, OnFace(kAuxBusField[1]));
    Well(skin,
         OnFace(kPanDisplay.x, kPanDisplay.y, kPanDisplay.width, kLevelDisplay.Bottom() - kPanDisplay.y),
         colour::kLcd);
    Well(skin, OnFace(kUserTagField), colour::kLcd);
    // The send bars' grooves, A and B.
    for (int send = 0; send < 2; ++send) {
        const PanelBox& bar = kSendSlider[send];
        Well(skin, OnFace(bar.x, bar.y + 1, bar.width, bar.height - 2), Rgb{14, 15, 17});
        PrintText(skin, send == 0 ? "A" : "B", OnFace(kSendLetter[send]), kLabelFont, colour::kPrintDim);
    }
    // Section lines: the input, the sends, pan, the fader, the tag.
    for (int y : {25, 99, 154, 228, 392})
        Groove(skin, face.left + 3, face.right - 3, face.top + y, 0.8);
    DrawPanDial(skin);
    DrawFaderScale(skin);
}

void DrawSeparator(Canvas& skin)
{
    const SkinRect r = SkinSeparator;
    BrushedMetal(skin, r, colour::kGraphiteDeep, 1.6, 12);
    for (int y = r.top; y < r.bottom; ++y) {
        skin.Blend(r.left, y, colour::kBlack, 0.55);
        skin.Blend(r.left + 1, y, colour::kBlack, 0.25);
        skin.Blend(r.right - 1, y, colour::kWhite, 0.1);
    }
    Screw(skin, r.left + 5, r.top + 9, 2.2, 0.3);
    Screw(skin, r.left + 5, r.bottom - 9, 2.2, 1.2);
}

// A fader cap filling its rectangle: a moulded body with grip ridges above
// and below a bright centre line.
void DrawThumb(Canvas& skin, const SkinRect& r, Rgb body, Rgb line)
{
    const double h = r.Height();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double v = (y - r.top + 0.5) / h;
            // Two slopes meeting at the centre line, lit from above.
            double light = v < 0.5 ? 1.25 - 0.5 * v : 0.55 + 0.3 * (v - 0.5);
            const int row = y - r.top;
            if (row % 3 == 0 && std::abs(v - 0.5) > 0.14) light *= 0.72; // grip ridges
            Rgb c = Shade(body, light);
            const double u = (x - r.left + 0.5) / r.Width();
            c = Shade(c, 1.0 - 0.25 * std::abs(u - 0.5) * 2); // rounded sides
            skin.Set(x, y, c);
        }
    const int centre = r.top + int(h / 2) - 1;
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        skin.Set(x, centre, line);
        skin.Blend(x, centre + 1, line, 0.45);
    }
    Bevel(skin, r, 1.0);
}

// A square push button on the face, its letter lit in the button's colour
// while pressed.
void DrawFaceButton(Canvas& skin, const SkinRect& r, const SkinRect& faceBehind, const char* letter, Rgb lamp,
                    bool pressed)
{
    skin.Blit(skin, faceBehind, r.left, r.top);
    const double x0 = r.left + 1, y0 = r.top + 1, x1 = r.right - 1, y1 = r.bottom - 1;
    RoundedBox(skin, x0 - 0.5, y0 - 0.5, x1 + 0.5, y1 + 0.5, 3, colour::kBlack, 0.7);
    const Rgb face = pressed ? Shade(lamp, 0.9) : Rgb{64, 67, 74};
    skin.Paint(r, [&](double x, double y) {
        if (RoundedBoxDistance(x, y, x0, y0, x1, y1, 2.5) > 0) return Ink{};
        const double v = (y - y0) / (y1 - y0);
        return Ink{Shade(face, pressed ? 1.15 - 0.35 * v : 1.3 - 0.5 * v), 1.0};
    });
    if (pressed) {
        // The lit button glows a little into the glass around it.
        for (int x = r.left + 2; x < r.right - 2; ++x)
            skin.Blend(x, r.top + 2, colour::kWhite, 0.35);
    } else {
        for (int x = r.left + 2; x < r.right - 2; ++x)
            skin.Blend(x, r.top + 1, colour::kWhite, 0.3);
    }
    const SkinRect text = pressed ? SkinRect{r.left + 1, r.top + 1, r.right, r.bottom} : r;
    PrintText(skin, letter, text, ArtFont{u"Arial", 11, 700}, pressed ? colour::kWhite : Shade(lamp, 0.75));
}

} // namespace

double FaderPositionOfDecibels(double decibels)
{
    const double fraction = std::pow(10.0, decibels / 20.0);
    return LookupCurvePosition(fraction, kFaderCurve) * (kFaderPositions - 1);
}

void DialTicks(Canvas& canvas, double cx, double cy, double inner, double outer, int count, Rgb ink,
               double alpha)
{
    for (int i = 0; i < count; ++i) {
        const double a = (-150.0 + 300.0 * i / (count - 1)) * std::numbers::pi / 180.0;
        const double sx = std::sin(a), sy = -std::cos(a);
        const bool major = i == 0 || i == count - 1 || i == count / 2;
        const double from = major ? inner - 0.6 : inner;
        Line(canvas, cx + sx * from, cy + sy * from, cx + sx * outer, cy + sy * outer, major ? 1.3 : 0.9, ink,
             alpha);
    }
}

void DrawStripParts(Canvas& skin)
{
    DrawFace(skin);
    DrawSeparator(skin);
    // The fader's track is the face under the fader, slot and ticks included.
    skin.Blit(skin, OnFace(kFader), SkinStripFaderTrack.left, SkinStripFaderTrack.top);
    DrawThumb(skin, SkinStripFaderThumb, Rgb{92, 96, 104}, colour::kWhite);

    // The tops of mono strips with their gain knob and of digital strips.
    const SkinRect top = SkinStripTop;
    skin.Blit(skin, top, SkinGainBackdrop.left, SkinGainBackdrop.top);
    skin.Blit(skin, top, SkinDigitalBackdrop.left, SkinDigitalBackdrop.top);
    {
        const SkinRect r = SkinGainBackdrop;
        // Replace the left screw by the knob's label; dial marks around the knob.
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left, r.top);
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left + 6, r.top);
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left + 12, r.top);
        DialTicks(skin, r.left + kGainKnob.x + 9.5, r.top + kGainKnob.y + 8.5, 9.8, 11.6, 7,
                  colour::kPrintOnDark, 0.7);
        PrintVerticalText(skin, "GAIN", BoxAt(r.left + 3, r.top + 1, 10, 20), ArtFont{u"Arial", 8, 700},
                          colour::kPrintDim);
    }
    {
        const SkinRect r = SkinDigitalBackdrop;
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left, r.top);
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left + 6, r.top);
        skin.Blit(skin, BoxAt(top.left + 14, top.top, 6, top.Height()), r.left + 12, r.top);
        Well(skin, BoxAt(r.left + kDigitalSourceButtons.x - 1, r.top + kDigitalSourceButtons.y - 1, 21, 18),
             colour::kGraphiteDeep);
        PrintVerticalText(skin, "SRC", BoxAt(r.left + 3, r.top + 1, 10, 20), ArtFont{u"Arial", 8, 700},
                          colour::kPrintDim);
    }

    DrawFaceButton(skin, SkinMuteButton, OnFace(kMuteButton.x, kMuteButton.y, 20, 20), "M", colour::kRed,
                   false);
    DrawFaceButton(skin, SkinMuteButtonPressed, OnFace(kMuteButton.x, kMuteButton.y, 20, 20), "M",
                   colour::kRed, true);
    DrawFaceButton(skin, SkinSoloButton, OnFace(kSoloButton.x, kSoloButton.y, 19, 20), "S", colour::kAmber,
                   false);
    DrawFaceButton(skin, SkinSoloButtonPressed, OnFace(kSoloButton.x, kSoloButton.y, 19, 20), "S",
                   colour::kAmber, true);
}
