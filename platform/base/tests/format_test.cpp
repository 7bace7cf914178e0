/*
 * Checks Format and WideFormat against the C library's snprintf for arguments of the right type.
 * It also covers their own rules: conversions between text encodings, precision that stops at
 * whole characters, numbers converted between integer and floating conversions, and a literal copy
 * of any conversion that has no fitting argument or is unknown.
 */
#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The reference output comes from the C library's snprintf with the same format and arguments.
template <class... Args>
std::string CPrintf(const char* fmt, Args... args)
{
    char buf[1024];
    int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return n < 0 ? std::string("<error>") : std::string(buf, static_cast<std::size_t>(n));
}

// Both faces of the formatter must agree with C for arguments of the right type.
template <class... Args>
void ExpectLikeC(const char* fmt, Args... args)
{
    const std::string expected = CPrintf(fmt, args...);
    EXPECT_EQ(Format(fmt, args...), expected) << "format " << fmt;
    // The wide face is tested by widening the format, formatting, and narrowing the result back,
    // so both faces are compared with the same UTF-8 expectation.
    EXPECT_EQ(WideToUtf8(WideFormat(Utf8ToWide(fmt).c_str(), args...)), expected) << "wide format " << fmt;
}

struct DoubleCase {
    const char* fmt;
    double value;
};

const DoubleCase kDoubleCases[] = {
    {"%g seconds", 1.5},      {"%g seconds", 30.0},       {"%g%%", 50.0},          {"%g%%", 0.1},
    {"%#g cents", 0.0},       {"%#g cents", 25.0},        {"%#g", -12.5},          {"%.1f dB", -3.25},
    {"%.1f dB", -0.05},       {"%.1f dB", 12.0},          {"%g msec", 2.0 / 3.0},  {"%g Hz", 1.1},
    {"%g", 1e-5},             {"%g", 123456789.0},        {"%g", 100000.0},        {"%g", 1000000.0},
    {"%G", 1e-10},            {"%e", 12345.678},          {"%E", -0.000123},       {"%.3e", 2.5},
    {"%f", 0.1},              {"%F", 1e20},               {"%.0f", 2.5},           {"%.0f", 3.5},
    {"%#.0f", 3.0},           {"%10.4f|", 3.14159265},    {"%-10.2f|", 2.0},       {"%+g", 5.0},
    {"% g", 5.0},             {"%+.2f", -0.0},            {"%010.3f", -3.5},       {"%08g", 1.25},
    {"%.12g", 1.0 / 3.0},     {"%.17g", 0.1},             {"%a", 1.0},             {"%A", -0.5},
    {"%g", INFINITY},         {"%5.1f|", -INFINITY},      {"%f", NAN},             {"%.0e", 9.5},
    {"%.300f", 1.0},          {"%f", 1e308},              {"%lf", 2.0},
};

struct IntCase {
    const char* fmt;
    int value;
};

// The h and hh cases expect C's narrowing: %hd of 70000 keeps the low 16 bits, 70000 - 65536 =
// 4464, and %hhd of 300 gives 300 - 256 = 44.
const IntCase kIntCases[] = {
    {"%d semitones", -12}, {"%3d", 7},    {"%3d", 1234},  {"%-5d|", 42}, {"%05d", -42},   {"%+d", 0},
    {"% d", 17},           {"%.3d", 5},   {"%8.3d|", -5}, {"%.0d|", 0},  {"%i", INT_MIN}, {"%x", 255},
    {"%X", 0xBEEF},        {"%#x", 255},  {"%#o", 8},     {"%o", 0},     {"%08X", 0xAB},  {"%x", -1},
    {"%u", -1},            {"%hd", 70000}, {"%hhd", 300}, {"%hx", -1},   {"%hhu", -1},    {"%c", 'A'},
    {"%-3c|", 'z'},        {"%3c|", 'q'}, {"%#.0x|", 0},  {"%d%%", 50},
};

TEST(Format, FloatingConversionsMatchC)
{
    for (const auto& c : kDoubleCases)
        ExpectLikeC(c.fmt, c.value);
}

TEST(Format, IntegerConversionsMatchC)
{
    for (const auto& c : kIntCases)
        ExpectLikeC(c.fmt, c.value);
}

TEST(Format, SixtyFourBitAndUnsignedArgumentsMatchC)
{
    ExpectLikeC("%lld", LLONG_MIN);
    ExpectLikeC("%llx", -1LL);
    ExpectLikeC("%llu", ULLONG_MAX);
    ExpectLikeC("%lu", 4000000000UL);
    ExpectLikeC("%x", 0xFFFFFFFFu);
    ExpectLikeC("%zu", static_cast<std::size_t>(12));
}

TEST(Format, StarTakesWidthAndPrecisionFromArguments)
{
    ExpectLikeC("%*d|", 6, 42);
    // A width of -6 reads as left-justified in a field of 6, and a precision of -1 reads as no
    // precision given.
    ExpectLikeC("%*d|", -6, 42);  // negative width means left-justified
    ExpectLikeC("%.*f", 2, 3.14159);
    ExpectLikeC("%.*f", -1, 3.14159);  // negative precision means none
    ExpectLikeC("%*.*s|", 8, 3, "abcdef");
}

TEST(Format, TextsMatchCAndConvertBetweenEncodings)
{
    ExpectLikeC("[%s]", "Reverb");
    ExpectLikeC("[%10s]", "Reverb");
    ExpectLikeC("[%-10s]", "Reverb");
    ExpectLikeC("[%.3s]", "Reverb");
    ExpectLikeC("[%05s]", "ab");
    ExpectLikeC("[%s]", static_cast<const char*>(nullptr));
    ExpectLikeC("[%.3s]", static_cast<const char*>(nullptr));

    const WCHAR* wideName = u"Ch\u00F6rus";
    EXPECT_EQ(WideFormat(u"%s: %g%%", wideName, 50.0), u"Ch\u00F6rus: 50%");
    EXPECT_EQ(WideFormat(u"%s/%s", std::string("caf\xC3\xA9"), WString(u"x")), u"caf\u00E9/x");
    EXPECT_EQ(Format("%s", WString(u"\u20AC")), "\xE2\x82\xAC");
    EXPECT_EQ(Format("%S|%ls|%hs", "a", "b", "c"), "a|b|c");
}

TEST(Format, PrecisionNeverSplitsACharacter)
{
    // Precision counts bytes here: two would take 'a' and the first byte of é, so the cut stops
    // after 'a'.
    EXPECT_EQ(Format("%.2s", "a\xC3\xA9"), "a");           // é is two bytes
    // Here precision counts UTF-16 units: the keyboard character is a surrogate pair, so two units
    // keep only 'a' and three keep both characters.
    EXPECT_EQ(WideFormat(u"%.2s", u"a\U0001F3B9"), u"a");  // 🎹 is a surrogate pair
    EXPECT_EQ(WideFormat(u"%.3s", u"a\U0001F3B9"), u"a\U0001F3B9");
}

TEST(Format, CharactersPrintAsCodePoints)
{
    EXPECT_EQ(WideFormat(u"%c%c", u'\u00E9', 0x1F3B9), u"\u00E9\U0001F3B9");
    EXPECT_EQ(Format("%c", u'\u20AC'), "\xE2\x82\xAC");
    // -5 is no code point, so the replacement character U+FFFD is written, which is EF BF BD in
    // UTF-8.
    EXPECT_EQ(Format("%c", -5), "\xEF\xBF\xBD");  // no code point
    EXPECT_EQ(WideFormat(u"%c", 'A'), u"A");
}

TEST(Format, NumbersConvertBetweenIntegerAndFloatingConversions)
{
    EXPECT_EQ(WideFormat(u"%g dB", 6), u"6 dB");
    EXPECT_EQ(WideFormat(u"%d semitones", -2.9), u"-2 semitones");  // truncated toward zero
    EXPECT_EQ(Format("%x", 255.0), "ff");
    // The unsigned argument is printed as its value, where C would read its bits as a negative
    // int.
    EXPECT_EQ(Format("%d", 4000000000u), "4000000000");  // the value, not C's reinterpretation
    EXPECT_EQ(Format("%5.1f", 'A'), " 65.0");
}

struct LiteralCase {
    const char* fmt;
    std::string expected;
};

TEST(Format, MissingOrUnfitArgumentsShowTheConversionLiterally)
{
    EXPECT_EQ(Format("%g seconds"), "%g seconds");
    EXPECT_EQ(Format("%d and %d", 1), "1 and %d");
    // %d cannot use "text" but still uses it up, so %s takes "next".
    EXPECT_EQ(Format("%+5.2d|%s", "text", "next"), "%+5.2d|next");  // the text was used up by %d
    EXPECT_EQ(Format("%s", 3.5), "%s");
    EXPECT_EQ(Format("%d", std::numeric_limits<double>::quiet_NaN()), "%d");
    EXPECT_EQ(Format("%d", 1e30), "%d");
    EXPECT_EQ(Format("%c", "x"), "%c");
    EXPECT_EQ(Format("%*d", "w", 5), "%*d");
    EXPECT_EQ(Format("%.*f", 1.5, 2.0), "%.*f");
    EXPECT_EQ(WideFormat(u"%g", u"x"), u"%g");
}

TEST(Format, UnknownConversionsAndOddEndsStayAsWritten)
{
    // An unknown conversion uses up no argument: in "%y%d" the %y stays as written and %d still
    // takes 7. Widths and precisions as large as 99999 are refused and their conversion copied as
    // written.
    const LiteralCase cases[] = {
        {"%n", "%n"},       {"%p", "%p"},        {"100%", "100%"},      {"%-", "%-"},
        {"%5", "%5"},       {"%%d", "%d"},       {"a%%b", "a%b"},        {"%y%d", "%y7"},
        {"%99999d", "%99999d"}, {"%.99999f", "%.99999f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.fmt, 7), c.expected) << c.fmt;
    // A star width of 1 << 30 is refused like a written one, and the conversion is left as it
    // stands.
    EXPECT_EQ(Format("%*d", 1 << 30, 5), "%*d");
}

TEST(Format, NullFormatGivesEmptyText)
{
    EXPECT_EQ(Format(nullptr, 1), "");
    EXPECT_EQ(WideFormat(nullptr), u"");
}

TEST(Format, SurplusArgumentsAreIgnored)
{
    // The unused 2 and "three" leave no trace in the output.
    EXPECT_EQ(WideFormat(u"%d", 1, 2, u"three"), u"1");
}

}  // namespace
