/*
 * Paints the mixer art's shared materials and parts onto a Canvas: seeded brushed-metal grain,
 * bevels, sunk wells, LCD windows, grooves, screws, LEDs and plain rounded boxes, lines and discs.
 * Each shape painter sets a bounding box from the floor and ceiling of the shape's extent and
 * passes Canvas::Paint an ink function of a point. The two distance functions are the inside tests
 * within those ink functions. LcdWindow builds on Well, then glazes over it.
 */
#include "tools/mixart/materials.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Per row it draws width+24 noise values, then one row offset, then one jitter per pixel. The same
// seed gives the same grain only while that draw order stays fixed.
void BrushedMetal(Canvas& canvas, const SkinRect& r, Rgb base, double streak, std::uint32_t seed)
{
    ArtRandom random(seed);
    const int width = r.Width();
    // An empty or inverted rectangle returns before any random value is drawn.
    if (width <= 0) return;
    // Streaks: white noise smoothed along the row, so each row carries long
    // light and dark threads; each row also gets its own small offset.
    std::vector<double> noise(static_cast<std::size_t>(width) + 24);
    for (int y = r.top; y < r.bottom; ++y) {
        for (double& n : noise)
            n = random.Signed();
        const double rowOffset = random.Signed() * 0.35;
        // The brightness falls linearly from 1.05 at the top row toward 0.95 at the bottom. For a
        // height of 10, row 5 gets 1.0. max(..., 1) guards against a zero height.
        const double fall = 1.0 + 0.05 * (1.0 - 2.0 * double(y - r.top) / std::max(r.Height(), 1));
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            // Pixel x averages noise[x..x+23], which is why the buffer holds 24 spare values. The
            // 2.4 scale restores the contrast that averaging removes.
            for (int k = 0; k < 24; ++k)
                sum += noise[static_cast<std::size_t>(x + k)];
            const double grain = (sum / 24.0) * 2.4 + rowOffset + random.Signed() * 0.18;
            canvas.Set(r.left + x, y, Shade(base, fall) + Rgb{1, 1, 1} * (grain * streak));
        }
    }
}

void Bevel(Canvas& canvas, const SkinRect& r, double strength)
{
    const Rgb light = strength > 0 ? art_colour::kWhite : art_colour::kBlack;
    const Rgb dark = strength > 0 ? art_colour::kBlack : art_colour::kWhite;
    // A negative strength swaps light and dark. For example, the thumb's 1.2 blends the top row at
    // 0.42 and the bottom at 0.54.
    const double a = std::abs(strength);
    for (int x = r.left; x < r.right; ++x) {
        canvas.Blend(x, r.top, light, 0.35 * a);
        canvas.Blend(x, r.bottom - 1, dark, 0.45 * a);
    }
    // The side columns skip the top and bottom rows, so corner pixels are blended only once.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        canvas.Blend(r.left, y, light, 0.25 * a);
        canvas.Blend(r.right - 1, y, dark, 0.35 * a);
    }
}

void Well(Canvas& canvas, const SkinRect& r, Rgb inside)
{
    canvas.Fill(r, inside);
    // The frame lies one pixel outside r on every side, corners included, so the caller must leave
    // that margin on the canvas.
    for (int x = r.left - 1; x <= r.right; ++x) {
        canvas.Blend(x, r.top - 1, art_colour::kBlack, 0.45);
        canvas.Blend(x, r.bottom, art_colour::kWhite, 0.22);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        canvas.Blend(r.left - 1, y, art_colour::kBlack, 0.35);
        canvas.Blend(r.right, y, art_colour::kWhite, 0.16);
    }
    // The inner shadow under the top edge.
    for (int x = r.left; x < r.right; ++x)
        canvas.Blend(x, r.top, art_colour::kBlack, 0.3);
}

void LcdWindow(Canvas& canvas, const SkinRect& r)
{
    Well(canvas, r, art_colour::kLcd);
    // A faint reflection across the upper part of the glass.
    for (int y = r.top + 1; y < r.top + std::max(2, r.Height() / 3); ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            canvas.Blend(x, y, art_colour::kLcdGlass, 0.5);
}

void Groove(Canvas& canvas, int x0, int x1, int y, double strength)
{
    for (int x = x0; x < x1; ++x) {
        canvas.Blend(x, y, art_colour::kBlack, 0.45 * strength);
        canvas.Blend(x, y + 1, art_colour::kWhite, 0.18 * strength);
    }
}

void VerticalGroove(Canvas& canvas, int x, int y0, int y1, double strength)
{
    for (int y = y0; y < y1; ++y) {
        canvas.Blend(x, y, art_colour::kBlack, 0.45 * strength);
        canvas.Blend(x + 1, y, art_colour::kWhite, 0.16 * strength);
    }
}

// Shrinks the box by the radius, measures the distance to that inner rectangle and subtracts the
// radius. For the box 0..16 with radius 2, the point (8,8) gives -8 and the corner (0,0) gives
// about +0.83, so the corner is outside.
double RoundedBoxDistance(double x, double y, double x0, double y0, double x1, double y1, double radius)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const double dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    return outside + std::min(std::max(dx, dy), 0.0) - radius;
}

double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double vx = x1 - x0, vy = y1 - y0;
    const double length2 = vx * vx + vy * vy;
    // t is the clamped projection onto the segment, which makes line ends round. A zero-length
    // segment measures to its single point, so it draws a disc.
    const double t = length2 > 0 ? std::clamp(((x - x0) * vx + (y - y0) * vy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x0 + vx * t), y - (y0 + vy * t));
}

void RoundedBox(Canvas& canvas, double x0, double y0, double x1, double y1, double radius, Rgb colour,
                double alpha)
{
    const SkinRect bounds{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))};
    canvas.Paint(bounds, [&](double x, double y) {
        return Ink{colour, RoundedBoxDistance(x, y, x0, y0, x1, y1, radius) <= 0 ? alpha : 0.0};
    });
}

void Line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, Rgb colour, double alpha)
{
    // The bounds extend half the width past each end to hold the round caps.
    const double h = width / 2;
    const SkinRect bounds{int(std::floor(std::min(x0, x1) - h)), int(std::floor(std::min(y0, y1) - h)),
                          int(std::ceil(std::max(x0, x1) + h)), int(std::ceil(std::max(y0, y1) + h))};
    canvas.Paint(bounds, [&](double x, double y) {
        return Ink{colour, SegmentDistance(x, y, x0, y0, x1, y1) <= h ? alpha : 0.0};
    });
}

void Disc(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double alpha)
{
    const SkinRect bounds{int(std::floor(cx - radius)), int(std::floor(cy - radius)),
                          int(std::ceil(cx + radius)), int(std::ceil(cy + radius))};
    canvas.Paint(bounds, [&](double x, double y) {
        return Ink{colour, std::hypot(x - cx, y - cy) <= radius ? alpha : 0.0};
    });
}

void Screw(Canvas& canvas, double cx, double cy, double radius, double angle)
{
    const SkinRect bounds{int(std::floor(cx - radius - 1)), int(std::floor(cy - radius - 1)),
                          int(std::ceil(cx + radius + 1)), int(std::ceil(cy + radius + 1))};
    const double sx = std::cos(angle), sy = std::sin(angle);
    canvas.Paint(bounds, [&](double x, double y) {
        const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
        // Beyond radius+0.6 there is no ink. The 0.6-wide band just outside the head is
        // half-black.
        if (d > radius + 0.6) return Ink{};
        if (d > radius) return Ink{art_colour::kBlack, 0.5}; // the countersink's shadow ring
        // A domed head lit from the upper left, with a slot across it.
        const double light = 0.75 + 0.5 * (-(dx + dy) / (radius * 1.6));
        Rgb head = Shade(Rgb{150, 154, 160}, std::clamp(light, 0.45, 1.25));
        // This is the perpendicular distance from the slot's line, which passes through the centre
        // in direction (cos, sin) of the angle.
        const double across = std::abs(dx * sy - dy * sx);
        if (across < radius * 0.22 && d < radius * 0.85) head = Shade(head, 0.35);
        return Ink{head, 1.0};
    });
}

void Led(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double lit)
{
    // The halo radius is the disc radius when unlit and 2.2 times it when fully lit.
    const double halo = radius * (1.0 + 1.2 * lit);
    const SkinRect bounds{int(std::floor(cx - halo)), int(std::floor(cy - halo)), int(std::ceil(cx + halo)),
                          int(std::ceil(cy + halo))};
    const Rgb dark = Shade(colour, 0.28);
    canvas.Paint(bounds, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d <= radius) {
            const double core = 1.0 - d / radius;
            Rgb c = Mix(dark, colour, lit);
            c = Mix(c, art_colour::kWhite, lit * core * core * 0.7);
            // A specular dot at the upper left, lit or not.
            if (std::hypot(x - (cx - radius * 0.35), y - (cy - radius * 0.35)) < radius * 0.3)
                c = Mix(c, art_colour::kWhite, 0.35);
            return Ink{c, 1.0};
        }
        // The halo's alpha fades linearly from 0.35*lit at the rim to 0 at its edge. The lit > 0
        // test also keeps halo - radius from being zero.
        if (lit > 0 && d <= halo) return Ink{colour, 0.35 * lit * (1.0 - (d - radius) / (halo - radius))};
        return Ink{};
    });
}
