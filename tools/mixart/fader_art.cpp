// The popup faders' pictures: the tracks a knob's popup fader shows (a
// dark slot with a wedge that grows toward the high end, the pan knob's with
// a centre mark between L and R) and the small silver thumbs that ride them.

#include "tools/mixart/button_art.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/text_art.h"

#include <cmath>

namespace {

namespace colour = art_colour;

// The popup window is 150 x 16 (16 x 150); its slider sits at (3, 3) inside
// a sunken frame, so the track fills 144 x 10 and the thumb, drawn one
// pixel left of its position, rides 128 positions.
constexpr int kTrackLength = 144;
constexpr int kTrackThickness = 10;

// The horizontal track; `centred` marks the middle (the pan knob's).
Canvas Track(bool centred)
{
    Canvas c(kTrackLength, kTrackThickness, Rgb{16, 17, 20});
    for (int x = 0; x < kTrackLength; ++x) {
        c.Blend(x, 0, colour::kBlack, 0.6);
        c.Blend(x, kTrackThickness - 1, colour::kWhite, 0.12);
    }
    // The wedge: thin at the low end, full at the high end (for the pan
    // knob, thin in the middle and full at both ends).
    c.Paint(BoxAt(0, 0, kTrackLength, kTrackThickness), [&](double x, double y) {
        const double t = x / kTrackLength;
        const double size = centred ? std::abs(t - 0.5) * 2 : t;
        const double half = 0.5 + 3.2 * size;
        const bool inside = std::abs(y - kTrackThickness / 2.0) <= half && x > 4 && x < kTrackLength - 4;
        return Ink{Mix(Rgb{54, 70, 64}, Rgb{70, 150, 110}, size), inside ? 1.0 : 0.0};
    });
    if (centred) {
        for (int y = 1; y < kTrackThickness - 1; ++y)
            c.Set(kTrackLength / 2, y, colour::kAmber);
        PrintText(c, "L", BoxAt(0, 0, 8, kTrackThickness), ArtFont{u"Arial", 8, 700}, colour::kPrintOnDark);
        PrintText(c, "R", BoxAt(kTrackLength - 8, 0, 8, kTrackThickness), ArtFont{u"Arial", 8, 700},
                  colour::kPrintOnDark);
    }
    return c;
}

// A canvas turned a quarter to the left (the horizontal track made
// vertical, its high end at the top).
Canvas TurnedLeft(const Canvas& c)
{
    Canvas out(c.Height(), c.Width());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            out.Set(y, c.Width() - 1 - x, c.At(x, y));
    return out;
}

// A silver thumb with a dark line across its middle.
Canvas Thumb(int width, int height, bool vertical)
{
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double along = vertical ? (y + 0.5) / height : (x + 0.5) / width;
            const double across = vertical ? (x + 0.5) / width : (y + 0.5) / height;
            double light = 1.25 - 0.5 * across;
            if (std::abs(along - 0.5) > 0.2 && int(along * (vertical ? height : width)) % 3 == 0)
                light *= 0.82;
            c.Set(x, y, Shade(Rgb{176, 180, 188}, light));
        }
    const int middle = (vertical ? height : width) / 2;
    for (int k = 1; k < (vertical ? width : height) - 1; ++k)
        c.Set(vertical ? k : middle, vertical ? middle : k, Rgb{24, 26, 30});
    Bevel(c, BoxAt(0, 0, width, height), 1.2);
    return c;
}

} // namespace

void AddPopupFaderPictures(ArtBook& book)
{
    book.AddBitmap("popup_track_pan.bmp", Track(true));
    book.AddBitmap("popup_track.bmp", Track(false));
    book.AddBitmap("popup_track_vertical.bmp", TurnedLeft(Track(false)));
    book.AddBitmap("popup_thumb.bmp", Thumb(17, kTrackThickness, false));
    book.AddBitmap("popup_thumb_vertical.bmp", Thumb(12, 17, true));
}
