/*
 * Implements Format and WideFormat with one Formatter template, instantiated for UTF-8 and UTF-16
 * output. Run copies plain units and hands each '%' to Conversion, which parses flags, width,
 * precision and length modifier into a ParsedConversion, then takes the next captured FormatArg in
 * order. Numbers are printed by rebuilding a C format string for snprintf with a 64-bit integer or
 * double argument; characters and texts are converted and padded here. Whenever parsing or
 * printing fails, the conversion's own text is copied to the output instead.
 */
#include "platform/base/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace format_detail {
namespace {

// One parsed conversion: everything between '%' and the conversion letter.
struct ParsedConversion {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    // -1 means none given; otherwise 0 to kMaxFormatWidth, since larger values set tooBig in
    // Conversion instead.
    int width = -1;
    // -1 means none; a negative `*` precision also becomes -1, as in C.
    int precision = -1;
    int narrowTo = 0;  // 0, or 16 (h) / 8 (hh) bits
    // Set when a `*` finds no integer argument, so the whole spec is copied as written.
    bool literal = false;  // print the conversion as written instead
    char conv = 0;
};

bool IsIntegerKind(ArgKind k)
{
    // Characters and single bytes count as integers, so they can feed %d, %x or a `*` width.
    return k == ArgKind::Signed || k == ArgKind::Unsigned || k == ArgKind::Char || k == ArgKind::RawByte;
}

// The C format string for one number conversion, with the flags, width and
// precision of the conversion; `length` is the C length modifier to use.
std::string CFormatFor(const ParsedConversion& s, const char* length, char conv)
{
    // Flags come out in a fixed order whatever order they were written in; e.g. '-', width 8,
    // precision 3, length "ll" and 'x' give "%-8.3llx".
    std::string f = "%";
    if (s.minus) f += '-';
    if (s.plus) f += '+';
    if (s.space) f += ' ';
    if (s.hash) f += '#';
    if (s.zero) f += '0';
    if (s.width >= 0) f += std::to_string(s.width);
    if (s.precision >= 0) f += '.' + std::to_string(s.precision);
    f += length;
    f += conv;
    return f;
}

template <class T>
std::string CPrint(const std::string& cfmt, T value)
{
    // Most results fit this stack buffer; snprintf returns the full length needed, so a longer
    // result (say width 4096) is printed again into a heap buffer of n + 1 bytes. A negative
    // return gives an empty text.
    char small[256];
    int n = std::snprintf(small, sizeof small, cfmt.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), cfmt.c_str(), value);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

// Longest prefix of at most `limit` units that ends on a character boundary.
std::size_t CutPoint(std::string_view s, std::size_t limit)
{
    if (limit >= s.size()) return s.size();
    std::size_t n = limit;
    // Backs up over UTF-8 continuation bytes so the cut falls before a sequence start; e.g. "é" is
    // C3 A9, and limit 1 lands on A9, giving 0.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

std::size_t CutPoint(WStringView s, std::size_t limit)
{
    if (limit >= s.size()) return s.size();
    // Only a cut between a high and a low surrogate moves, one unit back, so the pair is dropped
    // whole.
    if (limit > 0 && s[limit] >= 0xDC00 && s[limit] <= 0xDFFF && s[limit - 1] >= 0xD800 && s[limit - 1] <= 0xDBFF)
        return limit - 1;
    return limit;
}

template <class CharT>
class Formatter {
public:
    using Text = std::basic_string<CharT>;
    using View = std::basic_string_view<CharT>;

    Formatter(View fmt, const FormatArg* args, std::size_t count) : fmt_(fmt), args_(args), count_(count) {}

    Text Run()
    {
        out_.reserve(fmt_.size() + 16);
        std::size_t i = 0;
        while (i < fmt_.size()) {
            if (fmt_[i] != CharT('%')) {
                out_ += fmt_[i++];
                continue;
            }
            i = Conversion(i);
        }
        // out_ is moved out, so each Formatter runs once.
        return std::move(out_);
    }

private:
    // Arguments are taken strictly in order, `*` values included; null once all are used, which
    // makes the conversion literal.
    const FormatArg* NextArg() { return next_ < count_ ? &args_[next_++] : nullptr; }

    void AppendAscii(const std::string& s)
    {
        // The snprintf output is widened one byte per unit into CharT.
        for (char c : s)
            out_ += static_cast<CharT>(static_cast<unsigned char>(c));
    }

    void AppendLiteral(std::size_t from, std::size_t to) { out_.append(fmt_.substr(from, to - from)); }

    // Reads a `*` width or precision from the arguments.
    bool StarArg(long long& value)
    {
        const FormatArg* a = NextArg();
        if (!a || !IsIntegerKind(a->kind)) return false;
        // An unsigned value above kMaxFormatWidth maps to kMaxFormatWidth + 1 so the caller marks
        // it too big instead of reading its bits through the signed field.
        value = a->kind == ArgKind::Unsigned && a->u > static_cast<unsigned long long>(kMaxFormatWidth)
                    ? kMaxFormatWidth + 1LL
                    : a->i;
        return true;
    }

    int Digits(std::size_t& j, bool& tooBig)
    {
        long long v = 0;
        while (j < fmt_.size() && fmt_[j] >= CharT('0') && fmt_[j] <= CharT('9')) {
            // Accumulation stops once v passes kMaxFormatWidth, so long digit runs cannot
            // overflow; e.g. "99999" stops at 9999, sets tooBig and returns 4096.
            if (v <= kMaxFormatWidth) v = v * 10 + (fmt_[j] - CharT('0'));
            ++j;
        }
        if (v > kMaxFormatWidth) tooBig = true;
        return static_cast<int>(std::min<long long>(v, kMaxFormatWidth));
    }

    // Parses the conversion that starts at fmt_[start] == '%', prints it, and
    // returns the index after it.
    std::size_t Conversion(std::size_t start)
    {
        ParsedConversion s;
        std::size_t j = start + 1;
        for (; j < fmt_.size(); ++j) {
            CharT c = fmt_[j];
            if (c == CharT('-')) s.minus = true;
            else if (c == CharT('+')) s.plus = true;
            else if (c == CharT(' ')) s.space = true;
            else if (c == CharT('#')) s.hash = true;
            else if (c == CharT('0')) s.zero = true;
            else break;
        }
        bool tooBig = false;
        if (j < fmt_.size() && fmt_[j] == CharT('*')) {
            ++j;
            long long w = 0;
            if (!StarArg(w)) {
                s.literal = true;
            } else {
                // A negative `*` width means left-justify, as in C; e.g. -6 sets minus and width
                // 6.
                if (w < 0) {
                    s.minus = true;
                    w = -w;
                }
                if (w > kMaxFormatWidth) tooBig = true;
                else s.width = static_cast<int>(w);
            }
        } else if (j < fmt_.size() && fmt_[j] >= CharT('0') && fmt_[j] <= CharT('9')) {
            s.width = Digits(j, tooBig);
        }
        if (j < fmt_.size() && fmt_[j] == CharT('.')) {
            ++j;
            if (j < fmt_.size() && fmt_[j] == CharT('*')) {
                ++j;
                long long p = 0;
                if (!StarArg(p)) s.literal = true;
                else if (p > kMaxFormatWidth) tooBig = true;
                else s.precision = p < 0 ? -1 : static_cast<int>(p);
            } else {
                s.precision = Digits(j, tooBig);
            }
        }
        j = LengthModifier(j, s);
        // A format that ends inside a conversion, such as a lone trailing '%', is copied to its
        // end and finishes the run.
        if (j >= fmt_.size()) {
            AppendLiteral(start, fmt_.size());
            return fmt_.size();
        }
        CharT c = fmt_[j];
        std::size_t end = j + 1;
        // %% uses no argument; flags or a width written before it are dropped.
        if (c == CharT('%')) {
            out_ += CharT('%');
            return end;
        }
        static constexpr std::string_view kConversions = "diuoxXcsSeEfFgGaA";
        // Unknown letters and non-ASCII units are copied through the letter and take no argument.
        if (c > 0x7F || kConversions.find(static_cast<char>(c)) == std::string_view::npos) {
            AppendLiteral(start, end);
            return end;
        }
        s.conv = static_cast<char>(c);
        // The argument is taken before printing, so a mismatched one is used up even when the spec
        // is copied literally.
        const FormatArg* a = NextArg();
        if (!a || s.literal || tooBig || !Print(s, *a))
            AppendLiteral(start, end);
        return end;
    }

    std::size_t LengthModifier(std::size_t j, ParsedConversion& s)
    {
        auto at = [&](std::size_t k, char c) { return k < fmt_.size() && fmt_[k] == CharT(c); };
        if (at(j, 'h')) {
            s.narrowTo = at(j + 1, 'h') ? 8 : 16;
            return j + (s.narrowTo == 8 ? 2 : 1);
        }
        if (at(j, 'l')) return j + (at(j + 1, 'l') ? 2 : 1);
        if (at(j, 'I')) {
            if ((at(j + 1, '6') && at(j + 2, '4')) || (at(j + 1, '3') && at(j + 2, '2'))) return j + 3;
            return j + 1;
        }
        if (at(j, 'L') || at(j, 'q') || at(j, 'j') || at(j, 'z') || at(j, 't') || at(j, 'w')) return j + 1;
        return j;
    }

    bool Print(const ParsedConversion& s, const FormatArg& a)
    {
        switch (s.conv) {
        case 'd':
        case 'i':
            return PrintSigned(s, a);
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return PrintUnsigned(s, a);
        case 'c':
            return PrintChar(s, a);
        case 's':
        case 'S':
            return PrintText(s, a);
        default:
            // Only floating letters reach here, since Conversion already checked the letter
            // against kConversions.
            return PrintDouble(s, a);
        }
    }

    static bool DoubleToInteger(double d, long long& out)
    {
        // Rejects NaN, infinities and anything outside [-2^63, 2^63) after truncation toward zero;
        // e.g. -2.7 gives -2.
        if (!std::isfinite(d)) return false;
        double t = std::trunc(d);
        if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return false;
        out = static_cast<long long>(t);
        return true;
    }

    bool PrintSigned(const ParsedConversion& s, const FormatArg& a)
    {
        long long v = 0;
        if (a.kind == ArgKind::Double) {
            if (!DoubleToInteger(a.d, v)) return false;
        } else if (a.kind == ArgKind::Unsigned) {
            // Above INT64_MAX the value would turn negative as long long, so without narrowing it
            // prints with %llu; e.g. 2^64-1 prints 18446744073709551615.
            if (a.u > static_cast<unsigned long long>(INT64_MAX) && s.narrowTo == 0) {
                AppendAscii(CPrint(CFormatFor(s, "ll", 'u'), a.u));
                return true;
            }
            v = static_cast<long long>(a.u);
        } else if (IsIntegerKind(a.kind)) {
            v = a.i;
        } else {
            return false;
        }
        // Narrowing wraps to the smaller signed type; e.g. %hhd of 200 prints -56.
        if (s.narrowTo == 16) v = static_cast<short>(v);
        if (s.narrowTo == 8) v = static_cast<signed char>(v);
        AppendAscii(CPrint(CFormatFor(s, "ll", 'd'), v));
        return true;
    }

    bool PrintUnsigned(const ParsedConversion& s, const FormatArg& a)
    {
        unsigned long long v = 0;
        if (a.kind == ArgKind::Double) {
            long long t = 0;
            if (!DoubleToInteger(a.d, t)) return false;
            // A negative double wraps; e.g. -1.5 truncates to -1 and %x prints ffffffffffffffff.
            v = static_cast<unsigned long long>(t);
        } else if (a.kind == ArgKind::Signed || a.kind == ArgKind::RawByte) {
            // C promotes to int first, so a negative short shows as 32 bits.
            v = a.size >= 8 ? static_cast<unsigned long long>(a.i) : static_cast<std::uint32_t>(a.i);
        } else if (IsIntegerKind(a.kind)) {
            v = a.u;
        } else {
            return false;
        }
        // Narrowing keeps the low bits; e.g. %hx of an int -1 prints ffff.
        if (s.narrowTo == 16) v = static_cast<unsigned short>(v);
        if (s.narrowTo == 8) v = static_cast<unsigned char>(v);
        AppendAscii(CPrint(CFormatFor(s, "ll", s.conv), v));
        return true;
    }

    bool PrintDouble(const ParsedConversion& s, const FormatArg& a)
    {
        double d = 0;
        // Unsigned and character values go through u so large unsigned values stay positive.
        if (a.kind == ArgKind::Double) d = a.d;
        else if (a.kind == ArgKind::Unsigned || a.kind == ArgKind::Char) d = static_cast<double>(a.u);
        else if (IsIntegerKind(a.kind)) d = static_cast<double>(a.i);
        else return false;
        // No length modifier: the value reaches snprintf as a double.
        AppendAscii(CPrint(CFormatFor(s, "", s.conv), d));
        return true;
    }

    void Pad(const ParsedConversion& s, const Text& body)
    {
        const std::size_t used = body.size();
        // Width counts output units, bytes in UTF-8 and UTF-16 units in wide output, and padding
        // is spaces, so the '0' flag has no effect on %c or %s; e.g. width 5 and "ab" give "
        // ab".
        std::size_t pad = s.width > 0 && static_cast<std::size_t>(s.width) > used ? s.width - used : 0;
        if (!s.minus) out_.append(pad, CharT(' '));
        out_ += body;
        if (s.minus) out_.append(pad, CharT(' '));
    }

    bool PrintChar(const ParsedConversion& s, const FormatArg& a)
    {
        if (!IsIntegerKind(a.kind)) return false;
        Text body;
        if (a.kind == ArgKind::RawByte) {
            // A char prints as that one byte, unchanged; in wide output its value 0 to 255 becomes
            // one unit.
            body += static_cast<CharT>(a.u);
        } else {
            // Negative integers and values above 0x10FFFF are no code point and become U+FFFD.
            char32_t cp =
                a.kind == ArgKind::Signed && a.i < 0 ? kReplacementCharacter : static_cast<char32_t>(a.u);
            if (a.u > 0x10FFFF) cp = kReplacementCharacter;
            AppendCodePoint(body, cp, a.kind == ArgKind::Char && a.size == 2);
        }
        Pad(s, body);
        return true;
    }

    static void AppendCodePoint(Text& body, char32_t cp, bool fromUtf16Unit)
    {
        if constexpr (std::is_same_v<CharT, char>) {
            // UTF-8 cannot carry a surrogate, so one becomes U+FFFD.
            if (IsSurrogate(cp)) cp = kReplacementCharacter;
            AppendUtf8(body, cp);
        } else {
            // A lone UTF-16 unit passes as it is, so texts can be built unit by unit.
            if (!fromUtf16Unit && IsSurrogate(cp)) cp = kReplacementCharacter;
            AppendUtf16(body, cp);
        }
    }

    bool PrintText(const ParsedConversion& s, const FormatArg& a)
    {
        Text body;
        if (a.kind == ArgKind::Narrow || a.kind == ArgKind::Wide) {
            // A null text prints "(null)" only when the precision leaves room for all six
            // characters; e.g. %.3s of null prints nothing.
            if (a.null) {
                if (s.precision < 0 || s.precision >= 6) body = Convert(std::string_view("(null)"));
            } else {
                body = a.kind == ArgKind::Narrow ? Convert(a.narrow) : Convert(a.wide);
            }
        } else {
            return false;
        }
        // The precision counts output units after conversion, so in UTF-8 output a wide argument
        // is limited in bytes; CutPoint keeps the cut on a character boundary.
        if (s.precision >= 0) body.resize(CutPoint(View(body), static_cast<std::size_t>(s.precision)));
        Pad(s, body);
        return true;
    }

    static Text Convert(std::string_view utf8)
    {
        if constexpr (std::is_same_v<CharT, char>) return Text(utf8);
        else return Utf8ToWide(utf8);
    }
    static Text Convert(WStringView wide)
    {
        if constexpr (std::is_same_v<CharT, char>) return WideToUtf8(wide);
        else return Text(wide);
    }

    View fmt_;
    const FormatArg* args_;
    std::size_t count_;
    std::size_t next_ = 0;
    Text out_;
};

}  // namespace

// Each call builds a fresh Formatter over the caller's array of captured arguments.
std::string FormatNarrow(std::string_view fmt, const FormatArg* args, std::size_t count)
{
    return Formatter<char>(fmt, args, count).Run();
}

WString FormatWide(WStringView fmt, const FormatArg* args, std::size_t count)
{
    return Formatter<char16_t>(fmt, args, count).Run();
}

}  // namespace format_detail
