/*
 * Turns a display number into fixed-format text and maps between a digit's position in that text
 * and its place value. FormatValue prints only the magnitude and AddSign puts the sign in front,
 * so callers combine the two. DigitPlace and DigitIndex are inverses, which lets a held digit be
 * found again after the text changes length.
 */
#include "controls/numeric_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

int Decimals(const NumericFormat& format)
{
    return std::max(format.decimals, 0);
}

std::size_t PointOrEnd(const std::string& text)
{
    const std::size_t point = text.find('.');
    return point == std::string::npos ? text.size() : point;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string FormatValue(double value, const NumericFormat& format, bool limitWidth)
{
    const int decimals = Decimals(format);
    // With no decimals the value is cut toward zero rather than rounded, so 2.7 shows as 2.
    if (decimals == 0) value = std::trunc(value);
    value = std::fabs(value);
    // Printed without a field width: the blanks it would pad with are
    // removed in the end anyway, and inside a zero-filled integer part they
    // would stand between the zeros and the digits.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(length));

    // keep counts the integer digits plus the point: with digits 3 and 2 decimals, 5.25 is padded
    // to 005.25, and a width-limited 1234.50 loses its first digit to become 234.50.
    const std::size_t keep = static_cast<std::size_t>(std::max(format.digits, 0)) + 1;
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        if (limitWidth && text.size() > keep) text.erase(0, text.size() - keep);
        return text;
    }
    std::string whole = text.substr(0, point + 1); // with the point
    std::string fraction = text.substr(point + 1);
    if (limitWidth && whole.size() > keep) whole.erase(0, whole.size() - keep);
    if (format.leadingZeros && whole.size() < keep) whole.insert(0, keep - whole.size(), '0');
    // Dropping trailing zeros keeps the point, so 2.000 becomes "2.".
    if (!format.keepTrailingZeros) {
        const std::size_t last = fraction.find_last_not_of('0');
        fraction.erase(last == std::string::npos ? 0 : last + 1);
    }
    return whole + fraction;
}

std::string AddSign(const std::string& text, double value, bool showPlus)
{
    // A text that reads as zero gets no sign, so a small negative value rounded to 0.000 never
    // shows a minus.
    if (std::atof(text.c_str()) == 0.0) return text;
    if (value < 0) return "-" + text;
    if (value > 0 && showPlus) return "+" + text;
    return text;
}

double ShownNumber(double value, const NumericFormat& format)
{
    return std::atof(AddSign(FormatValue(value, format, false), value, false).c_str());
}

double FormatResolution(const NumericFormat& format)
{
    return std::pow(10.0, -Decimals(format));
}

double DigitPlace(const std::string& text, int index)
{
    if (index < 0 || index >= static_cast<int>(text.size()) ||
        !IsDigit(text[static_cast<std::size_t>(index)]))
        return 0.0;
    const int point = static_cast<int>(PointOrEnd(text));
    // Digits before the point count down from 10^(point-index-1) and those after it from 0.1: in
    // 123.45, index 0 is 100 and index 4 is 0.1, while a non-digit gives 0.
    const int exponent = index < point ? point - index - 1 : point - index;
    return std::pow(10.0, exponent);
}

int DigitIndex(const std::string& text, double place)
{
    if (!(place > 0)) return -1;
    // Rounding the logarithm absorbs inexact powers, such as 0.1 held in binary.
    const int exponent = static_cast<int>(std::lround(std::log10(place)));
    const int point = static_cast<int>(PointOrEnd(text));
    const int index = exponent >= 0 ? point - exponent - 1 : point - exponent;
    if (index < 0 || index >= static_cast<int>(text.size()) ||
        !IsDigit(text[static_cast<std::size_t>(index)]))
        return -1;
    return index;
}
