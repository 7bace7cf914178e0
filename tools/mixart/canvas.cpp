/*
 * Implements the floating-point RGB canvas. Pixel writes outside the canvas are dropped. Paint
 * samples a shader 4 x 4 per pixel and blends the coverage-weighted colour onto what is there.
 * ArtRandom yields a repeatable sequence from its seed.
 */
#include "tools/mixart/canvas.h"

#include <algorithm>
#include <cmath>

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(Rgb c, double k)
{
    // k = 1.4 mixes 40% of the way to white; any k of 2 or more gives pure white.
    if (k <= 1.0) return c * k;
    return Mix(c, Rgb{255, 255, 255}, std::min(k - 1.0, 1.0));
}

Rgb FromLayout(const LayoutRgb& c)
{
    return {double(c.red), double(c.green), double(c.blue)};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

void Canvas::Set(int x, int y, Rgb c)
{
    if (Inside(x, y)) pixels_[Index(x, y)] = c;
}

void Canvas::Blend(int x, int y, Rgb c, double alpha)
{
    if (!Inside(x, y) || alpha <= 0) return;
    Rgb& p = pixels_[Index(x, y)];
    p = Mix(p, c, std::min(alpha, 1.0));
}

void Canvas::Fill(const SkinRect& r, Rgb c)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            Set(x, y, c);
}

void Canvas::FillVertical(const SkinRect& r, Rgb top, Rgb bottom)
{
    // The last row gets exactly bottom. A one-row rectangle uses span 1, so only top is drawn and
    // there is no division by zero.
    const int span = std::max(r.Height() - 1, 1);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            Set(x, y, Mix(top, bottom, double(y - r.top) / span));
}

void Canvas::Paint(const SkinRect& r, const Shader& shader)
{
    constexpr int kSamples = 4;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, width_); ++x) {
            Rgb sum;
            double cover = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Ink ink = shader(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    if (ink.cover <= 0) continue;
                    const double c = std::min(ink.cover, 1.0);
                    sum = sum + ink.colour * c;
                    cover += c;
                }
            if (cover <= 0) continue;
            // The colour is the coverage-weighted mean of the covering samples, and alpha is the
            // total coverage over all 16. Eight opaque samples blend their colour at 0.5.
            Blend(x, y, sum * (1.0 / cover), cover / (kSamples * kSamples));
        }
}

void Canvas::Blit(const Canvas& from, const SkinRect& source, int x, int y)
{
    // Copying through a crop first means overlapping source and destination rectangles on the same
    // canvas read the original pixels.
    Canvas copy = from.Crop(source); // the source may be this canvas
    for (int j = 0; j < copy.Height(); ++j)
        for (int i = 0; i < copy.Width(); ++i)
            Set(x + i, y + j, copy.At(i, j));
}

Canvas Canvas::Crop(const SkinRect& r) const
{
    Canvas out(r.Width(), r.Height());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Inside(x, y)) out.Set(x - r.left, y - r.top, At(x, y));
    return out;
}

double ArtRandom::Next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits of the state, times 2^-24, give a value in [0, 1).
    return (state_ >> 8) * (1.0 / 16777216.0);
}
