// The icons: the mixer program's (three faders and a knob on a graphite
// tile) and the effects list's, one coloured tile with a white symbol per
// effect and a greyed look of each for effects that cannot take another
// insert.

#include "tools/mixart/button_art.h"
#include "tools/mixart/materials.h"

#include <cmath>
#include <functional>
#include <string>
#include <numbers>

namespace {

namespace colour = art_colour;

// The icon's tile: a rounded square covering the image, with its colour
// and its coverage (the icon's AND mask follows the rounded corners).
IconArt Tile(int size, Rgb ground)
{
    IconArt image{Canvas(size, size), std::vector<double>(std::size_t(size * size), 0.0)};
    const double r = size * 0.18, e = 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    cover += RoundedBoxDistance(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, e, e, size - e,
                                                size - e, r) <= 0;
            cover /= 16;
            image.cover[std::size_t(y * size + x)] = cover;
            const double v = (y + 0.5) / size;
            image.colour.Set(x, y, Shade(ground, 1.25 - 0.45 * v));
        }
    // A lit rim at the top.
    for (int x = 2; x < size - 2; ++x)
        image.colour.Blend(x, 1, colour::kWhite, 0.35);
    return image;
}

// A stroke through the points of a curve given on the unit square.
void Curve(Canvas& c, int size, const std::function<double(double)>& f, double x0, double x1, Rgb ink,
           double width)
{
    const double inset = size * 0.18;
    const double span = size - 2 * inset;
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
        const double a = x0 + (x1 - x0) * i / steps, b = x0 + (x1 - x0) * (i + 1) / steps;
        Line(c, inset + a * span, inset + (1 - f(a)) * span, inset + b * span, inset + (1 - f(b)) * span,
             width, ink);
    }
}

// Effect e's symbol on a tile of the size.
void Symbol(IconArt& image, int e, Rgb ink)
{
    Canvas& c = image.colour;
    const int s = c.Width();
    const double w = s / 10.0;
    const double k = s / 16.0;
    switch (e) {
    case 0: // reverb: waves spreading from a source
        for (int ring = 1; ring <= 3; ++ring)
            c.Paint(BoxAt(0, 0, s, s), [&](double x, double y) {
                const double d = std::hypot(x - 4 * k, y - 12 * k), a = std::atan2(-(y - 12 * k), x - 4 * k);
                return Ink{ink, std::abs(d - ring * 3.4 * k) < w * 0.55 && a > 0.05 && a < std::numbers::pi / 2 - 0.05
                                    ? 1.0
                                    : 0.0};
            });
        Disc(c, 4 * k, 12 * k, 1.4 * k, ink);
        break;
    case 1: // chorus: two voices slightly apart
        Curve(
            c, s, [](double t) { return 0.5 + 0.28 * std::sin(t * 2 * std::numbers::pi); }, 0, 1, ink, w);
        Curve(
            c, s, [](double t) { return 0.5 + 0.28 * std::sin(t * 2 * std::numbers::pi + 0.9); }, 0, 1, Shade(ink, 0.75),
            w * 0.8);
        break;
    case 2: // flanger: a sweeping comb
        for (int i = 0; i < 5; ++i) {
            const double x = (3.5 + i * 2.3) * k, h = (3 + 7 * std::abs(std::sin(i * 0.9))) * k;
            Line(c, x, 13 * k - h, x, 13 * k, w, ink);
        }
        break;
    case 3: // stereo echo: repeats dying away
        for (int i = 0; i < 4; ++i) {
            const double x = (3.5 + i * 3.0) * k, h = (9.5 - i * 2.2) * k;
            Line(c, x, 13 * k - h, x, 13 * k, w * 1.3, ink);
        }
        break;
    case 4: // auto-wah: a band sweeping up
        Curve(
            c, s, [](double t) { return 0.1 + 0.8 * std::exp(-std::pow((t - 0.55) / 0.16, 2)); }, 0, 1, ink,
            w);
        Line(c, 3 * k, 4 * k, 6 * k, 4 * k, w * 0.8, ink);
        Line(c, 5 * k, 3 * k, 6.2 * k, 4 * k, w * 0.8, ink);
        Line(c, 5 * k, 5 * k, 6.2 * k, 4 * k, w * 0.8, ink);
        break;
    case 5: // pitch shifter: up and down
        Line(c, 5.5 * k, 3 * k, 5.5 * k, 12 * k, w, ink);
        Line(c, 3 * k, 5.5 * k, 5.5 * k, 3 * k, w, ink);
        Line(c, 8 * k, 5.5 * k, 5.5 * k, 3 * k, w, ink);
        Line(c, 10.5 * k, 4 * k, 10.5 * k, 13 * k, w, ink);
        Line(c, 8 * k, 10.5 * k, 10.5 * k, 13 * k, w, ink);
        Line(c, 13 * k, 10.5 * k, 10.5 * k, 13 * k, w, ink);
        break;
    case 6: // distortion: a clipped wave
        Curve(
            c, s, [](double t) { return 0.5 + 0.4 * std::clamp(2.2 * std::sin(t * 2 * std::numbers::pi), -1.0, 1.0); }, 0,
            1, ink, w);
        break;
    case 7: // compressor: the knee
        Curve(
            c, s, [](double t) { return t < 0.5 ? t * 1.3 : 0.65 + (t - 0.5) * 0.35; }, 0, 1, ink, w);
        break;
    case 8: // shelving EQ
        Curve(
            c, s, [](double t) { return 0.3 + 0.45 / (1 + std::exp(-(t - 0.5) * 12)); }, 0, 1, ink, w);
        break;
    default: // parametric EQ: a bell
        Curve(
            c, s, [](double t) { return 0.25 + 0.55 * std::exp(-std::pow((t - 0.5) / 0.15, 2)); }, 0, 1, ink,
            w);
        break;
    }
}

IconArt EffectIcon(int symbol, Rgb ground, bool grey)
{
    IconArt image = Tile(16, grey ? Rgb{104, 106, 110} : ground);
    Symbol(image, symbol, grey ? Rgb{176, 178, 182} : colour::kWhite);
    return image;
}

IconArt ProgramIcon(int size)
{
    IconArt image = Tile(size, Rgb{52, 56, 64});
    Canvas& c = image.colour;
    const double k = size / 32.0;
    const double caps[3] = {18, 11, 22};
    for (int i = 0; i < 3; ++i) {
        const double x = (8 + i * 8) * k;
        Line(c, x, 6 * k, x, 26 * k, std::max(1.0, 2 * k), Rgb{10, 11, 13});
        RoundedBox(c, x - 3.2 * k, (caps[i] - 2.2) * k, x + 3.2 * k, (caps[i] + 2.2) * k, 0.8 * k,
                   i == 1 ? Rgb{214, 54, 44} : Rgb{210, 214, 220});
        Line(c, x - 2.6 * k, caps[i] * k, x + 2.6 * k, caps[i] * k, std::max(0.8, 0.8 * k),
             i == 1 ? colour::kWhite : Rgb{30, 32, 36});
    }
    return image;
}

} // namespace

void AddIcons(ArtBook& book)
{
    book.AddIcon("mixer.ico", {ProgramIcon(32), ProgramIcon(16)});
    struct Effect {
        const char* name;
        Rgb ground;
    };
    const Effect effects[] = {
        {"reverb", {46, 92, 176}},         {"chorus", {36, 136, 82}},      {"flanger", {120, 62, 164}},
        {"echo", {28, 128, 140}},          {"auto_wah", {214, 122, 30}},   {"pitch", {172, 52, 134}},
        {"distortion", {186, 44, 40}},     {"compressor", {184, 146, 30}}, {"shelving_eq", {40, 118, 168}},
        {"parametric_eq", {40, 118, 168}},
    };
    for (int e = 0; e < 10; ++e) {
        const std::string base = std::string("effect_") + effects[e].name;
        book.AddIcon(base + ".ico", {EffectIcon(e, effects[e].ground, false)});
        book.AddIcon(base + "_grey.ico", {EffectIcon(e, effects[e].ground, true)});
    }
}
