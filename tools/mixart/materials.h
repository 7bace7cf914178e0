#pragma once
// The materials and small parts the mixer's art is built of: brushed metal
// panels, bevels and recessed wells, LCD windows, grooves, screws and the
// shape functions the parts are painted with. One light source, above and
// to the left, throughout.

#include "tools/mixart/canvas.h"

#include <cstdint>

// The art's colours.
namespace art_colour {
constexpr Rgb kGraphite{46, 49, 55};     // the strips' and the right panel's face
constexpr Rgb kGraphiteDeep{30, 32, 37}; // wells and grooves in it
constexpr Rgb kAluminium{188, 191, 194}; // the editors' and popups' light panels
constexpr Rgb kAluminiumDeep{160, 164, 168};
constexpr Rgb kLcd{7, 11, 9}; // behind value displays and labels in lime
constexpr Rgb kLcdGlass{20, 30, 26};
constexpr Rgb kPrintOnDark{196, 202, 208}; // lettering on the graphite
constexpr Rgb kPrintDim{128, 136, 146};
constexpr Rgb kPrintOnLight{34, 36, 40};
constexpr Rgb kAmber{255, 168, 36};
constexpr Rgb kCyan{96, 206, 236};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kRed{236, 48, 36};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
} // namespace art_colour

// A brushed metal face: fine horizontal streaks over the base colour, a
// little lighter at the top. `seed` makes each panel's grain its own.
void BrushedMetal(Canvas& canvas, const SkinRect& r, Rgb base, double streak, std::uint32_t seed);

// Light along the top and left edge, shade along the bottom and right (a
// raised part); negative strengths sink it instead.
void Bevel(Canvas& canvas, const SkinRect& r, double strength);

// A well sunk into the face: filled with `inside`, shadowed along its top and
// left, lit along its bottom and right edge.
void Well(Canvas& canvas, const SkinRect& r, Rgb inside);

// The dark glass window of a display, sunk into the face.
void LcdWindow(Canvas& canvas, const SkinRect& r);

// A horizontal groove (a dark line with a light one under it) from x0 to x1.
void Groove(Canvas& canvas, int x0, int x1, int y, double strength = 1.0);
// A vertical one.
void VerticalGroove(Canvas& canvas, int x, int y0, int y1, double strength = 1.0);

// A countersunk screw head with a slot at the given angle (radians).
void Screw(Canvas& canvas, double cx, double cy, double radius, double angle);

// Shape functions: signed distance of a point to the shape's edge (negative
// inside).
double RoundedBoxDistance(double x, double y, double x0, double y0, double x1, double y1, double radius);
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1);

// A rounded rectangle in one colour, anti-aliased.
void RoundedBox(Canvas& canvas, double x0, double y0, double x1, double y1, double radius, Rgb colour,
                double alpha = 1.0);
// A line of the given width with round ends, anti-aliased.
void Line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, Rgb colour,
          double alpha = 1.0);
// A filled disc, anti-aliased.
void Disc(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double alpha = 1.0);
// A glowing LED: a coloured disc with a bright core and a soft halo; `lit`
// from 0 (dark, a deep shade of the colour) to 1.
void Led(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double lit);
