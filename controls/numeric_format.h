#pragma once
// The numeric value control's texts (numeric_control.h): a value printed in
// a fixed number format, the sign put in front of it, and the number a text
// reads back as. Pure functions, no window.
//
// The format has a number of integer digits and of decimals. Its text is
// the magnitude alone: "%<digits>.<decimals>f" of the absolute value, with
// 0 decimals the value truncated toward zero first (7.9 prints 7, -7.9
// prints 7), so that a whole-number display never rounds up. With leading
// zeros the integer part is filled with "0" to its digits (1.5 prints
// 001.500 with 3 and 3); without trailing zeros the fraction loses its
// final "0"s while the point stays (2.0 prints 002.). Limited to its width,
// the integer part keeps only its last digits (12345.6 prints 345.600 with
// 3 and 3). A text without a point (0 decimals) gets no leading zeros.

#include <string>

struct NumericFormat {
    int digits = 3;   // integer digits
    int decimals = 3; // 0: a whole number, no point
    bool leadingZeros = true;
    bool keepTrailingZeros = true;
    bool showPlus = false; // "+" before positive values
};

// The magnitude's text; limitWidth: the integer part cut to its digits.
std::string FormatValue(double value, const NumericFormat& format, bool limitWidth);

// The text with its sign: none when it reads as 0, "-" for a negative
// value, "+" for a positive one when showPlus is set.
std::string AddSign(const std::string& text, double value, bool showPlus);

// The signed number a display of `value` shows, read back from its text
// without the width limit: 1.9996 with 3 decimals shows 2, 7.9 with 0
// decimals 7, -7.9 with 0 decimals -7.
double ShownNumber(double value, const NumericFormat& format);

// The smallest step the format shows: 10 to the power of -decimals.
double FormatResolution(const NumericFormat& format);

// The place value of character `index` of a text of FormatValue: 1 for the
// units digit, 10 for the tens, 0.1 for the first decimal. 0 for a
// character that is not a digit or lies outside the text.
double DigitPlace(const std::string& text, int index);

// The index of the digit of that place value in a text (the inverse of
// DigitPlace); -1 when the text has no digit there.
int DigitIndex(const std::string& text, double place);
