#include "controls/numeric_stepping.h"

#include <algorithm>
#include <cmath>

namespace {

double HeldInRange(const CParameter& parameter, double value)
{
    if (!parameter.GetRangeLimit() || parameter.GetMin() > parameter.GetMax()) return value;
    return std::clamp(value, parameter.GetMin(), parameter.GetMax());
}

// The whole values a 16-bit parameter can take, and the number each shows.
class WordValues {
  public:
    WordValues(const CWordParameter& parameter, const CTaper& taper, const NumericFormat& format)
        : taper_(taper), format_(format)
    {
        if (parameter.GetRangeLimit() && parameter.GetMin() <= parameter.GetMax()) {
            low_ = static_cast<int>(parameter.GetMin());
            high_ = static_cast<int>(parameter.GetMax());
        }
    }

    int Low() const { return low_; }
    int High() const { return high_; }
    int Held(double value) const
    {
        if (!(value > low_)) return low_; // NaN too
        return value >= high_ ? high_ : static_cast<int>(std::trunc(value));
    }
    double Shown(int value) const { return ShownNumber(taper_.ToScale(value), format_); }

    // The lowest value for which `holds` is true, High() + 1 when none; the
    // values it holds for are the highest ones (what the taper shows never
    // falls as the value rises).
    template <class Predicate> int Lowest(Predicate holds) const
    {
        int low = low_, high = high_ + 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (holds(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }
    // The lowest value showing at least `number` (or more than it when `beyond`).
    int LowestShowing(double number, bool beyond) const
    {
        return Lowest([&](int v) { return beyond ? Shown(v) > number : Shown(v) >= number; });
    }
    // The lowest value the taper puts at or above `scale` (above when `beyond`).
    int LowestAt(double scale, bool beyond) const
    {
        return Lowest([&](int v) { return beyond ? taper_.ToScale(v) > scale : taper_.ToScale(v) >= scale; });
    }

  private:
    const CTaper& taper_;
    const NumericFormat& format_;
    int low_ = 0;
    int high_ = 65535;
};

} // namespace

double DisplayValue(const CParameter& parameter, const CTaper* taper)
{
    const double value = parameter.GetValue();
    return taper ? taper->ToScale(value) : value;
}

double ParameterValueOf(const CParameter& parameter, const CTaper* taper, double display)
{
    return HeldInRange(parameter, taper ? taper->FromScale(display) : display);
}

std::optional<double> SteppedValue(const CParameter& parameter, const CTaper* taper,
                                   const NumericFormat& format, double step)
{
    if (!(step != 0.0) || !std::isfinite(step)) return std::nullopt;
    const double display = DisplayValue(parameter, taper);
    if (!taper) return HeldInRange(parameter, display + step);

    const auto* word = dynamic_cast<const CWordParameter*>(&parameter);
    const bool up = step > 0;
    if (std::fabs(step) < FormatResolution(format)) {
        // A step finer than the display shows goes from the value itself;
        // for a 16-bit parameter to the nearest stored value past it, so
        // that repeated fine steps add up whatever the taper's inverse does.
        const double target = display + step;
        if (!word) return ParameterValueOf(parameter, taper, target);
        const WordValues values(*word, *taper, format);
        const int next = up ? values.LowestAt(target, false) : values.LowestAt(target, true) - 1;
        if (next < values.Low() || next > values.High()) return std::nullopt;
        return next;
    }
    // A step the display can show goes from the shown number.
    const double shownNow = ShownNumber(display, format);
    const double target = shownNow + step;
    const double candidate = ParameterValueOf(parameter, taper, target);
    if (!word) return candidate;

    const WordValues values(*word, *taper, format);
    const int held = values.Held(candidate);
    const double wanted = ShownNumber(target, format);
    if (values.Shown(held) == wanted) return held;
    // The run of values showing the target, if there is one: the end of it
    // nearest the taper's answer.
    const int first = values.LowestShowing(wanted, false);
    if (first <= values.High() && values.Shown(first) == wanted) {
        const int last = values.LowestShowing(wanted, true) - 1;
        return std::clamp(held, first, last);
    }
    // No value shows the target: the nearest short of it, when that moves
    // the shown number at all (a target past the end of the range gives the
    // end); otherwise the next shown number past the current one.
    const int nearest = up ? values.LowestShowing(wanted, true) - 1 : values.LowestShowing(wanted, false);
    if (nearest >= values.Low() && nearest <= values.High() &&
        (up ? values.Shown(nearest) > shownNow : values.Shown(nearest) < shownNow))
        return nearest;
    const int next = up ? values.LowestShowing(shownNow, true) : values.LowestShowing(shownNow, false) - 1;
    if (next < values.Low() || next > values.High()) return std::nullopt;
    return next;
}
