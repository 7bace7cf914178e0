#include "tools/mixart/knob_art.h"

#include "tools/mixart/materials.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kSweepDegrees = 300.0;

struct Vec {
    double x, y, z;
};

Vec Normalized(Vec v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

const Vec kLight = Normalized({-0.55, -0.65, 0.55});
const Vec kHalf = Normalized({kLight.x, kLight.y, kLight.z + 1.0});

struct KnobMaterial {
    Rgb skirt;
    Rgb cap;
    Rgb pointer;    // on the cap
    Rgb notch;      // on the skirt
    int ridges;     // knurls around the skirt
    double capEdge; // where the cap ends, in radii
    double sheen;   // strength of the spun-metal highlight on the cap
    double shine;   // specular strength
};

KnobMaterial MaterialOf(KnobLook look)
{
    switch (look) {
    case KnobLook::Pan:
        return {{50, 53, 58}, {74, 78, 86}, {250, 250, 244}, {236, 236, 230}, 26, 0.64, 0.25, 0.55};
    case KnobLook::Large:
        return {{46, 48, 52}, {186, 190, 196}, {18, 18, 20}, {240, 240, 236}, 26, 0.66, 0.55, 0.45};
    case KnobLook::Small:
        return {{54, 57, 63}, {84, 88, 96}, {250, 250, 244}, {230, 230, 224}, 18, 0.62, 0.25, 0.5};
    case KnobLook::Trim:
        break;
    }
    return {{52, 48, 49}, {178, 40, 36}, {252, 248, 240}, {236, 232, 224}, 18, 0.62, 0.3, 0.6};
}

Rgb Lit(Rgb albedo, Vec normal, double shine, double shininess)
{
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double specular = std::pow(std::max(0.0, Dot(normal, kHalf)), shininess) * shine;
    return albedo * (0.38 + 0.8 * diffuse) + Rgb{255, 255, 255} * specular;
}

// The knob's colour at a point of its frame, or no cover off the knob.
Ink KnobInk(double px, double py, const KnobShape& shape, const KnobMaterial& m, double angle)
{
    const double dx = px - shape.cx, dy = py - shape.cy;
    const double r = std::hypot(dx, dy);
    const double R = shape.radius;
    if (r > R) return {};
    const double rr = r / R;
    const double phi = std::atan2(dx, -dy);                        // 0 up, clockwise
    const double ox = r > 0 ? dx / r : 0, oy = r > 0 ? dy / r : 0; // outward
    const double tx = -oy, ty = ox;                                // along the turn
    const double pointerX = std::sin(angle), pointerY = -std::cos(angle);

    if (rr > m.capEdge + 0.04) {
        // The skirt: a knurled cone rolling off into a rounded rim.
        const double rel = phi - angle;
        const double ridge = std::sin(m.ridges * rel);
        double slope = 0.3, across = 0.32 * ridge;
        if (rr > 0.9) {
            slope = 0.3 + (rr - 0.9) / 0.1 * 1.8;
            across *= 0.5;
        }
        Vec n = Normalized({ox * slope + tx * across, oy * slope + ty * across, 1.0});
        Rgb c = Lit(m.skirt, n, m.shine * (rr > 0.9 ? 1.0 : 0.5), 10);
        // The index notch on the skirt, in line with the pointer.
        const double along = dx * pointerX + dy * pointerY;
        const double off = std::abs(dx * pointerY - dy * pointerX);
        if (along > 0 && off < 0.75 && rr < 0.97) c = Mix(c, m.notch, 0.92);
        // A dark edge so the knob stands clear of any background.
        if (rr > 0.965) c = Shade(c, 0.55);
        return {c, 1.0};
    }
    if (rr > m.capEdge) {
        // The shadowed step between cap and skirt.
        const double t = (rr - m.capEdge) / 0.04;
        return {Mix(Shade(m.cap, 0.35), Shade(m.skirt, 0.5), t), 1.0};
    }
    // The cap: spun metal, whose rings catch the light in a bow toward and
    // away from it; it does not change as the knob turns.
    const double lightAngle = std::atan2(kLight.x, -kLight.y);
    const double bow = std::cos(2 * (phi - lightAngle));
    Rgb c = Shade(m.cap, 1.0 + m.sheen * 0.35 * bow - 0.12 * rr);
    // The cap's top lit a little more toward the light.
    c = Shade(c, 1.0 - 0.18 * (ox * kLight.x + oy * kLight.y) * rr);
    // A fine bevel at the cap's edge: light on the upper left, dark opposite.
    if (rr > m.capEdge - 0.07) {
        const double facing = -(ox * kLight.x + oy * kLight.y);
        c = Shade(c, facing > 0 ? 0.75 : 1.0 + 0.25 * -facing);
    }
    // The pointer line across the cap.
    const double along = dx * pointerX + dy * pointerY;
    const double off = std::abs(dx * pointerY - dy * pointerX);
    if (along > R * 0.12 && along < R * (m.capEdge - 0.06) && off < 0.8) c = m.pointer;
    return {c, 1.0};
}

} // namespace

void DrawKnobFrame(Canvas& canvas, int x, int y, int width, int height, KnobLook look, double turn)
{
    const KnobShape shape = width >= 26 ? kLargeKnobShape : kSmallKnobShape;
    const KnobMaterial material = MaterialOf(look);
    const double angle = (-kSweepDegrees / 2 + kSweepDegrees * std::clamp(turn, 0.0, 1.0)) * std::numbers::pi / 180.0;
    // Behind the knob a neutral grey, so the anti-aliased edge pixels the
    // mask shows sit well on dark and light panels alike.
    const SkinRect frame = BoxAt(x, y, width, height);
    canvas.Fill(frame, Rgb{112, 114, 118});
    canvas.Paint(frame,
                 [&](double px, double py) { return KnobInk(px - x, py - y, shape, material, angle); });
}

void DrawKnobStrip(Canvas& canvas, const SkinRect& strip, KnobLook look)
{
    const int width = FrameWidth(strip, kKnobFrames);
    canvas.Fill(strip, Rgb{112, 114, 118});
    for (int frame = 0; frame < kKnobFrames; ++frame)
        DrawKnobFrame(canvas, strip.left + frame * width, strip.top, width, strip.Height(), look,
                      double(frame) / (kKnobFrames - 1));
}

MaskPicture KnobMask(const KnobShape& shape, int width, int height)
{
    MaskPicture mask{width, height, std::vector<bool>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.key[static_cast<std::size_t>(y) * width + x] =
                std::hypot(x + 0.5 - shape.cx, y + 0.5 - shape.cy) <= shape.radius;
    return mask;
}
