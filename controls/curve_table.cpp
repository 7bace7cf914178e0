#include "controls/curve_table.h"

#include <cmath>

namespace {

double Linear(double x, double x0, double x1, double y0, double y1)
{
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// Inputs outside 0..1 would run the row search past the table's end.
double UnitInterval(double v)
{
    if (!(v > 0.0)) return 0.0; // NaN too
    return v < 1.0 ? v : 1.0;
}

using Column = double CurveRow::*;

// Interpolates the `to` column at v of the `from` column: the segment ends
// at the first row (from row 1) whose `from` value is at least v, the last
// row for anything beyond. `kind` gives the segment's kind from its first row.
double Lookup(double v, std::span<const CurveRow> table, Column from, Column to, int (*kind)(int))
{
    if (table.size() < 2) return 0.0;
    v = UnitInterval(v);
    std::size_t row = 1;
    while (row + 1 < table.size() && v > table[row].*from)
        ++row;
    const CurveRow& a = table[row - 1];
    const CurveRow& b = table[row];
    return InterpolateSegment(v, a.*from, b.*from, a.*to, b.*to, kind(a.kind));
}

int SameKind(int kind)
{
    return kind;
}

// The inverse of a segment: exponential and logarithmic swap.
int InverseKind(int kind)
{
    return kind == CurveExponential ? CurveLogarithmic : kind == CurveLogarithmic ? CurveExponential : kind;
}

} // namespace

double InterpolateSegment(double x, double x0, double x1, double y0, double y1, int kind)
{
    if (x1 == x0) return 0.0;
    switch (kind) {
    case CurveLinear:
        return Linear(x, x0, x1, y0, y1);
    case CurveExponential:
        return std::exp(Linear(x, x0, x1, std::log(y0), std::log(y1)));
    case CurveLogarithmic:
        return Linear(std::log(x), std::log(x0), std::log(x1), y0, y1);
    case CurvePower:
        return std::exp(Linear(std::log(x), std::log(x0), std::log(x1), std::log(y0), std::log(y1)));
    default:
        return 0.0;
    }
}

double LookupCurveValue(double position, std::span<const CurveRow> table)
{
    return Lookup(position, table, &CurveRow::position, &CurveRow::valueFraction, SameKind);
}

double LookupCurvePosition(double valueFraction, std::span<const CurveRow> table)
{
    return Lookup(valueFraction, table, &CurveRow::valueFraction, &CurveRow::position, InverseKind);
}
