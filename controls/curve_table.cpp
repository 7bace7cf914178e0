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

// The first row (from row 1) whose column value is at least v; the last row
// for anything beyond.
std::size_t RowAtOrBeyond(double v, std::span<const CurveRow> table, double CurveRow::*column)
{
    std::size_t row = 1;
    while (row + 1 < table.size() && v > table[row].*column)
        ++row;
    return row;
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
    if (table.size() < 2) return 0.0;
    double s = UnitInterval(position);
    std::size_t row = RowAtOrBeyond(s, table, &CurveRow::position);
    const CurveRow& a = table[row - 1];
    const CurveRow& b = table[row];
    return InterpolateSegment(s, a.position, b.position, a.valueFraction, b.valueFraction, a.kind);
}

double LookupCurvePosition(double valueFraction, std::span<const CurveRow> table)
{
    if (table.size() < 2) return 0.0;
    double f = UnitInterval(valueFraction);
    std::size_t row = RowAtOrBeyond(f, table, &CurveRow::valueFraction);
    const CurveRow& a = table[row - 1];
    const CurveRow& b = table[row];
    int kind = a.kind == CurveExponential   ? CurveLogarithmic
               : a.kind == CurveLogarithmic ? CurveExponential
                                            : a.kind;
    return InterpolateSegment(f, a.valueFraction, b.valueFraction, a.position, b.position, kind);
}
