/*
 * Paints the controls' test skin as palette indices into IndexedPicture buffers through a clipping
 * Painter. ControlSkin lays the brushed panel over the whole picture, then draws each piece at its
 * header rectangle, so each piece overwrites the panel beneath it. KnobMask and ButtonMask key the
 * same disc and corner pixels that the drawing leaves. ControlPalette gives the indices their
 * colours as linear ramps, and Cut copies one rectangle out as a picture of its own.
 */
#include "controls/testing/control_art.h"

#include <cmath>
#include <numbers>

namespace controls_test {
namespace {

// Each channel moves in integer steps from `from` at step 0 to `to` at step steps - 1; for
// example, a channel going from 10 to 245 over 64 steps is 10 + 235 * 32 / 63 = 129 at step 32.
RGBQUAD Mix(COLORREF from, COLORREF to, int step, int steps)
{
    auto channel = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * step / (steps - 1)); };
    return RGBQUAD{channel(GetBValue(from), GetBValue(to)), channel(GetGValue(from), GetGValue(to)),
                   channel(GetRValue(from), GetRValue(to)), 0};
}

// A picture to draw into.
class Painter {
  public:
    Painter(int width, int height, BYTE fill)
        : picture_{width, height, std::vector<BYTE>(width * height, fill)}
    {
    }
    // Moves the picture out, so call it once, after all drawing.
    IndexedPicture Take() { return std::move(picture_); }

    // Pixels outside the picture are dropped without error, so shapes may overhang its edges.
    void Set(int x, int y, BYTE index)
    {
        if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height)
            picture_.pixels[static_cast<std::size_t>(y * picture_.width + x)] = index;
    }
    // The rectangle is half-open: x runs over [left, right) and y over [top, bottom), and an empty
    // or inverted rectangle draws nothing.
    void Fill(int left, int top, int right, int bottom, BYTE index)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, index);
    }
    void Frame(int left, int top, int right, int bottom, BYTE index)
    {
        Fill(left, top, right, top + 1, index);
        Fill(left, bottom - 1, right, bottom, index);
        Fill(left, top, left + 1, bottom, index);
        Fill(right - 1, top, right, bottom, index);
    }
    // A raised (or sunken) one-pixel bevel just inside the rectangle.
    void Bevel(int left, int top, int right, int bottom, BYTE light, BYTE dark)
    {
        // Light stops one pixel short and dark is drawn last, so the top-right and bottom-left
        // corner pixels come out dark.
        Fill(left, top, right - 1, top + 1, light);
        Fill(left, top, left + 1, bottom - 1, light);
        Fill(left, bottom - 1, right, bottom, dark);
        Fill(right - 1, top, right, bottom, dark);
    }

  private:
    IndexedPicture picture_;
};

// The brushed panel: a dark grey that lightens a little towards the top,
// with a faint grain along the rows.
BYTE PanelAt(int x, int y)
{
    // Multiplying x and y by large odd constants and xoring them scrambles the pair, so
    // neighbouring pixels get unrelated grain while each pixel stays repeatable.
    unsigned grain = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
    // The grain adds -1, 0 or +1, and the base drops one level every 60 rows: row 0 gives levels
    // 12 to 14 and row 150 gives 10 to 12, with Grey clamping the result.
    int level = 13 - y / 60 + static_cast<int>((grain >> 13) % 3) - 1;
    return Grey(level);
}

void DrawPanel(Painter& p, const RECT& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            p.Set(x, y, PanelAt(x - r.left, y - r.top));
}

void DrawFaderTrack(Painter& p, int left, int top)
{
    const int width = kFaderTrack.right - kFaderTrack.left, height = kFaderTrack.bottom - kFaderTrack.top;
    DrawPanel(p, RECT{left, top, left + width, top + height});
    // The slot the cap runs in.
    p.Fill(left + 10, top + 8, left + 14, top + height - 8, Grey(1));
    // A dark left edge, a light right edge and a light lip at row height - 8 make the slot look
    // cut into the panel.
    p.Fill(left + 10, top + 8, left + 11, top + height - 8, Grey(0));
    p.Fill(left + 14, top + 8, left + 15, top + height - 8, Grey(20));
    p.Fill(left + 10, top + height - 8, left + 15, top + height - 7, Grey(20));
    // Scale marks level with the cap's centre line every 16 positions.
    for (int position = 0; position <= 128; position += 16) {
        // Positions run 0..127, so the mark for 128 is drawn at 127.
        const int p127 = position > 127 ? 127 : position;
        // At position p the cap's top lies height - kFaderThumbY - p - 23 rows down (23 being its
        // height), and its middle row is 11 below that. In the 158-row track this gives 142 - p,
        // so row 142 for position 0 and row 15 for 128.
        const int y = top + height - kFaderThumbY - p127 - 23 + 11;
        // Major marks are lighter and reach two pixels further at each outer end.
        const bool major = position == 0 || position == 64 || position == 128;
        const BYTE mark = major ? Grey(44) : Grey(30);
        p.Fill(left + (major ? 0 : 2), y, left + 6, y + 1, mark);
        p.Fill(left + 18, y, left + (major ? 24 : 22), y + 1, mark);
    }
}

// Draws a dark outline, then inner rows shading down from Grey(50) by up to 18 levels (Grey(34) on
// the last inner row of a 23-row cap), then a highlight along the top and left.
void DrawFaderCap(Painter& p, int left, int top, int width, int height, bool across)
{
    p.Fill(left, top, left + width, top + height, Grey(4));
    for (int y = 1; y < height - 1; ++y)
        p.Fill(left + 1, top + y, left + width - 1, top + y + 1, Grey(50 - y * 18 / height));
    p.Fill(left + 1, top + 1, left + width - 1, top + 2, Grey(58));
    p.Fill(left + 1, top + 1, left + 2, top + height - 1, Grey(54));
    if (across) {
        // The index of a sideways cap: an amber line down its middle.
        const int mid = left + width / 2;
        p.Fill(mid - 1, top + 1, mid + 1, top + height - 1, Amber(28));
    } else {
        const int mid = top + height / 2;
        p.Fill(left + 1, mid - 1, left + width - 1, mid, Grey(60));
        p.Fill(left + 1, mid, left + width - 1, mid + 1, Grey(2));
        p.Fill(left + 1, mid + 1, left + width - 1, mid + 2, Grey(36));
    }
}

// A flat dark track with a groove inset two pixels from each end: two dark pixels, then one light
// pixel below (across) or to the right (down).
void DrawPopupTrack(Painter& p, const RECT& r, bool across)
{
    p.Fill(r.left, r.top, r.right, r.bottom, Grey(9));
    if (across) {
        const int mid = (r.top + r.bottom) / 2;
        p.Fill(r.left + 2, mid - 1, r.right - 2, mid + 1, Grey(1));
        p.Fill(r.left + 2, mid + 1, r.right - 2, mid + 2, Grey(22));
    } else {
        const int mid = (r.left + r.right) / 2;
        p.Fill(mid - 1, r.top + 2, mid + 1, r.bottom - 2, Grey(1));
        p.Fill(mid + 1, r.top + 2, mid + 2, r.bottom - 2, Grey(22));
    }
}

// One knob frame: a light rim around a dark face with an amber index, turned
// from -135 degrees (frame 0) to +135 degrees (the last frame).
void DrawKnobFrame(Painter& p, int left, int top, int frame, int frames)
{
    const double c = (kKnobSize - 1) / 2.0;
    // With 31 frames, frame 15 turns -135 + 270 * 15 / 30 = 0 degrees, straight up; the direction
    // below points up at 0 degrees because y grows downwards.
    const double angle = (-135.0 + 270.0 * frame / (frames - 1)) * std::numbers::pi / 180.0;
    const double dx = std::sin(angle), dy = -std::cos(angle);
    for (int y = 0; y < kKnobSize; ++y) {
        for (int x = 0; x < kKnobSize; ++x) {
            const double rx = x - c, ry = y - c, d = std::hypot(rx, ry);
            BYTE index = Grey(12);
            // Pixels outside radius 11.6 stay Grey(12); KnobMask keys exactly this disc.
            if (d <= 11.6) {
                // Lit from the top left.
                const double light = -(rx + ry) / (d > 0 ? d : 1) / std::numbers::sqrt2;
                // The ring beyond 9.3 forms the rim, shaded from Grey(22) to Grey(54) by light;
                // the face inside it darkens outwards by d / 3.
                if (d > 9.3)
                    index = Grey(static_cast<int>(38 + 16 * light));
                else
                    index = Grey(static_cast<int>(17 + 5 * light - d / 3));
                // The index line, from near the centre to the rim.
                const double along = rx * dx + ry * dy, off = std::abs(rx * dy - ry * dx);
                // along is the distance along the direction and off is the distance from its line,
                // so the index is a band about two pixels wide from 2.5 to 9.6 out.
                if (along > 2.5 && along < 9.6 && off < 1.0) index = Amber(along > 6 ? 30 : 26);
            }
            p.Set(left + x, top + y, index);
        }
    }
}

enum class Face { Normal, Pressed, Disabled };

// Each inner row gets its own fill: normal greys fall from 31 to 24 over 22 rows, pressed uses
// ambers and disabled is flat. The pressed bevel's dark upper-left makes that face look sunken.
// The corner pixels then take the panel texture at the button's own (x, y), not at its skin
// position, and ButtonMask zeroes the same four pixels.
void DrawButtonFace(Painter& p, const RECT& r, Face face)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    p.Fill(r.left, r.top, r.right, r.bottom, Grey(3));
    for (int y = 1; y < height - 1; ++y) {
        BYTE index = face == Face::Normal    ? Grey(31 - y * 8 / height)
                     : face == Face::Pressed ? Amber(20 - y * 6 / height)
                                             : Grey(19);
        p.Fill(r.left + 1, r.top + y, r.right - 1, r.top + y + 1, index);
    }
    switch (face) {
    case Face::Normal:
        p.Bevel(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, Grey(44), Grey(14));
        break;
    case Face::Pressed:
        p.Bevel(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, Amber(8), Amber(26));
        break;
    case Face::Disabled:
        p.Bevel(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, Grey(23), Grey(15));
        break;
    }
    // Cut corners, as the mask cuts them.
    for (auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
        p.Set(r.left + x, r.top + y, PanelAt(x, y));
}

void DrawBarGroove(Painter& p, const RECT& r)
{
    p.Fill(r.left, r.top, r.right, r.bottom, Grey(4));
    p.Fill(r.left, r.top, r.right, r.top + 1, Grey(1));
    p.Fill(r.left, r.bottom - 1, r.right, r.bottom, Grey(18));
}

void DrawMenuPatch(Painter& p, const RECT& r)
{
    const int height = r.bottom - r.top;
    for (int y = 0; y < height; ++y)
        p.Fill(r.left, r.top + y, r.right, r.top + y + 1, Grey(49 - y * 5 / height));
    p.Fill(r.left, r.top, r.right, r.top + 1, Grey(56));
}

// The light edges are drawn last, so the top-right and bottom-left corner pixels come out light.
void DrawDisplayInset(Painter& p, const RECT& r)
{
    p.Fill(r.left, r.top, r.right, r.bottom, Grey(2));
    p.Fill(r.left, r.top, r.right, r.top + 1, Grey(0));
    p.Fill(r.left, r.top, r.left + 1, r.bottom, Grey(0));
    p.Fill(r.left, r.bottom - 1, r.right, r.bottom, Grey(22));
    p.Fill(r.right - 1, r.top, r.right, r.bottom, Grey(22));
}

} // namespace

// For up, rows 1 to 3 fill x 4, then 3..5, then 2..6, making rows one, three and five pixels wide;
// down reverses the rows.
IndexedPicture SpinButtonPicture(bool up, bool pressed)
{
    constexpr int kWidth = 9, kHeight = 6;
    Painter p(kWidth, kHeight, pressed ? Grey(6) : Grey(22));
    if (pressed)
        p.Bevel(0, 0, kWidth, kHeight, Grey(2), Grey(14));
    else
        p.Bevel(0, 0, kWidth, kHeight, Grey(40), Grey(8));
    // A triangle of three rows, pointing up or down, one pixel lower and to
    // the right while pressed.
    const BYTE ink = pressed ? Amber(28) : Grey(58);
    const int shift = pressed ? 1 : 0;
    for (int row = 0; row < 3; ++row) {
        const int half = up ? row : 2 - row;
        p.Fill(4 - half + shift, 1 + row + shift, 5 + half + shift, 2 + row + shift, ink);
    }
    return p.Take();
}

IndexedPicture SilencePicture(bool dragging)
{
    constexpr int kWidth = 13, kHeight = 12;
    Painter p(kWidth, kHeight, IndexOfChar('#'));
    // A pixel is inked when its distance from (3.5, 6) or (8.5, 6) lies within 0.65 of radius 2.6;
    // the centres are 5 apart, so the two rings meet near x = 6.
    const BYTE ink = IndexOfChar(dragging ? 'y' : 'g');
    // Two rings side by side: the infinity sign.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (double cx : {3.5, 8.5})
                if (std::abs(std::hypot(x - cx, y - 6.0) - 2.6) < 0.65) p.Set(x, y, ink);
    return p.Take();
}

// Keeps entries 0-10 and the key from the skin palette and sets the rest to black. It then writes
// the ramps: grey in 64 steps and the other three in 32 steps each, none reaching 253.
std::vector<RGBQUAD> ControlPalette()
{
    std::vector<RGBQUAD> palette = SkinPalette(); // the legend and the key
    for (int i = 0; i < 256; ++i)
        if (i > 10 && i != kKeyIndex) palette[i] = RGBQUAD{0, 0, 0, 0};
    for (int l = 0; l < 64; ++l)
        palette[Grey(l)] = Mix(RGB(10, 10, 12), RGB(245, 245, 248), l, 64);
    for (int l = 0; l < 32; ++l) {
        palette[Amber(l)] = Mix(RGB(48, 22, 0), RGB(255, 196, 70), l, 32);
        palette[Blue(l)] = Mix(RGB(8, 18, 48), RGB(130, 196, 255), l, 32);
        palette[Green(l)] = Mix(RGB(0, 32, 10), RGB(130, 255, 150), l, 32);
    }
    return palette;
}

IndexedPicture ControlSkin()
{
    // Nothing draws over kPanel, so it keeps the texture this first pass lays down.
    Painter p(kControlSkinWidth, kControlSkinHeight, Grey(12));
    DrawPanel(p, RECT{0, 0, kControlSkinWidth, kControlSkinHeight});
    DrawFaderTrack(p, kFaderTrack.left, kFaderTrack.top);
    DrawFaderCap(p, kFaderThumb.left, kFaderThumb.top, 15, 23, false);
    DrawPopupTrack(p, kPopupTrackAcross, true);
    DrawFaderCap(p, kPopupThumbAcross.left, kPopupThumbAcross.top, 16, 10, true);
    DrawPopupTrack(p, kPopupTrackDown, false);
    DrawFaderCap(p, kPopupThumbDown.left, kPopupThumbDown.top, 10, 16, false);
    DrawButtonFace(p, kButtonNormal, Face::Normal);
    DrawButtonFace(p, kButtonPressed, Face::Pressed);
    DrawButtonFace(p, kButtonDisabled, Face::Disabled);
    DrawBarGroove(p, kBarGroove);
    DrawMenuPatch(p, kMenuPatch);
    DrawDisplayInset(p, kDisplayInset);
    // 31 frames * 24 pixels = 744, the width of kKnobFrames.
    for (int f = 0; f < 31; ++f)
        DrawKnobFrame(p, kKnobFrames.left + f * kKnobSize, kKnobFrames.top, f, 31);
    return p.Take();
}

IndexedPicture KnobMask()
{
    Painter p(kKnobSize, kKnobSize, 0);
    const double c = (kKnobSize - 1) / 2.0;
    for (int y = 0; y < kKnobSize; ++y)
        for (int x = 0; x < kKnobSize; ++x)
            if (std::hypot(x - c, y - c) <= 11.6) p.Set(x, y, kKeyIndex);
    return p.Take();
}

IndexedPicture ButtonMask()
{
    const int width = kButtonNormal.right - kButtonNormal.left,
              height = kButtonNormal.bottom - kButtonNormal.top;
    Painter p(width, height, kKeyIndex);
    for (auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
        p.Set(x, y, 0);
    return p.Take();
}

// rect must lie within picture, since At does not check bounds. Rows are copied top first, which
// keeps IndexedPicture's order.
IndexedPicture Cut(const IndexedPicture& picture, const RECT& rect)
{
    IndexedPicture part{rect.right - rect.left, rect.bottom - rect.top, {}};
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            part.pixels.push_back(picture.At(x, y));
    return part;
}

} // namespace controls_test
