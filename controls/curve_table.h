#pragma once
// Curve tables: the piecewise curves behind the fader and knob tapers
// (taper.h). A table is a list of rows {position, value fraction, kind of
// the segment that starts here}; positions and value fractions both rise
// strictly from (0, 0) to (1, 1). Segment i runs from row i to row i + 1 and
// has the kind of row i. Pure functions; no state, no allocation.

#include <span>

// How a segment interpolates between its two rows.
enum CurveSegmentKind : int {
    CurveLinear = 0,      // y moves linearly with x
    CurveExponential = 1, // y moves geometrically with x
    CurveLogarithmic = 2, // y moves linearly with ln x
    CurvePower = 3,       // y moves geometrically with ln x
};

struct CurveRow {
    double position;      // 0..1 along the control's travel
    double valueFraction; // 0..1 of the value's full scale
    int kind;             // CurveSegmentKind of the segment starting here
};

// The level fader's curve: a short linear start, then three exponential
// segments reaching a tenth of full scale at half travel.
inline constexpr CurveRow kFaderCurve[] = {
    {0.0, 0.0, CurveLinear},      {0.05, 0.0003, CurveExponential}, {0.15, 0.003, CurveExponential},
    {0.5, 0.1, CurveExponential}, {1.0, 1.0, CurveExponential},
};

// The analog gain knob's curve: steep at first, half scale at a tenth of the
// turn, then linear.
inline constexpr CurveRow kKnobCurve[] = {
    {0.0, 0.0, CurveLinear}, {0.003, 0.0003, CurveExponential}, {0.03, 0.15, CurveExponential},
    {0.1, 0.5, CurveLinear}, {1.0, 1.0, CurveLinear},
};

// The value at x on the segment from (x0, y0) to (x1, y1) of that kind; 0
// for a kind outside CurveSegmentKind (or a segment of no width).
double InterpolateSegment(double x, double x0, double x1, double y0, double y1, int kind);

// The value fraction at a position: the first row at or beyond the position
// (searched from row 1) ends the segment used. The position is held within
// 0..1 (NaN counts as 0), so the search always stops inside the table.
double LookupCurveValue(double position, std::span<const CurveRow> table);

// The position of a value fraction: the inverse search on the value column,
// with the segment's exponential and logarithmic kinds swapped. The value
// fraction is held within 0..1 (NaN counts as 0).
double LookupCurvePosition(double valueFraction, std::span<const CurveRow> table);
