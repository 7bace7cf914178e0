#pragma once
// The true-colour drawing surface of the mixer's art generator: a picture
// of floating-point RGB pixels with the few operations the art is made of.
// Shapes are painted by a shader (a function of the point giving a colour
// and a coverage) sampled 4 x 4 times per pixel, which gives every edge its
// anti-aliasing. Pictures are reduced to the shared 8-bit palette only when
// they are written (palette_art.h).

#include "controls/skin_layout.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0; // 0..255

    friend Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
    friend Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
};

// a + (b - a) * t.
Rgb Mix(Rgb a, Rgb b, double t);
// The colour scaled toward black (k < 1) or white (k > 1 lightens by k - 1).
Rgb Shade(Rgb c, double k);
Rgb FromLayout(const LayoutRgb& c);

// What a shader says about one sample point: its colour and how much of it
// covers the point (0 nothing, 1 opaque).
struct Ink {
    Rgb colour;
    double cover = 0;
};
using Shader = std::function<Ink(double x, double y)>;

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    const Rgb& At(int x, int y) const { return pixels_[Index(x, y)]; }
    // Points outside the canvas are ignored.
    void Set(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, double alpha);

    void Fill(const SkinRect& r, Rgb c);
    void FillVertical(const SkinRect& r, Rgb top, Rgb bottom);
    // The shader over the rectangle, 16 samples a pixel (pixel centres at
    // x + 0.5), blended onto what is there.
    void Paint(const SkinRect& r, const Shader& shader);
    // Copies a rectangle of another canvas (or of this one) to (x, y).
    void Blit(const Canvas& from, const SkinRect& source, int x, int y);
    // A new canvas of the rectangle's pixels.
    Canvas Crop(const SkinRect& r) const;

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

// A repeatable stream of pseudo-random numbers, so the art comes out the
// same on every build.
class ArtRandom {
  public:
    explicit ArtRandom(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Next(); // 0..1
    double Signed() { return Next() * 2.0 - 1.0; }

  private:
    std::uint32_t state_;
};

// A rectangle of width x height at (x, y).
constexpr SkinRect BoxAt(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}
