#pragma once
// printf-style formatting of the system's texts, type-safe: the arguments are
// captured with their real types, so a wrong or missing argument can never read
// beyond what the caller passed.
//
//   WString WideFormat(const WCHAR* fmt, args...)    wide format, wide result
//   std::string Format(const char* fmt, args...)     UTF-8 format, UTF-8 result
//
// Conversions: %d %i %u %o %x %X %c %s %S %e %E %f %F %g %G %a %A and %%, with the
// flags - + space # 0, a width and a precision (either may be `*`, taken from
// an integer argument as in C). Length modifiers (hh h l ll L j z t q I32 I64 w)
// are accepted; hh and h narrow an integer as C does, the others change
// nothing because the argument's own type is known. Numbers come out exactly as
// C's printf prints them.
//
// Arguments: any integer type, bool, enumerations, float/double, characters
// (char, char16_t, char32_t, wchar_t), const char*/std::string/std::string_view
// (UTF-8) and const WCHAR*/WString/WStringView. Any other type does not compile.
//
// Rules where C would have undefined behaviour:
//   - an integer given to a floating conversion is converted to double; a
//     double given to an integer conversion is truncated toward zero when it
//     fits in 64 bits;
//   - a conversion whose argument is missing, or whose argument cannot be
//     converted (a text for %d, a number for %s, a non-finite or too large
//     double for %d), is copied into the result literally ("%d"), so the slip
//     shows in the text; a mismatched argument is still used up;
//   - an unknown conversion (%n, %p, %q, a lone '%' at the end) is copied
//     literally and uses no argument;
//   - a width or precision above kMaxFormatWidth makes the conversion literal;
//   - %s of a null text prints "(null)" as glibc does; a precision never
//     splits a UTF-8 sequence or a UTF-16 surrogate pair;
//   - %c of a char prints that byte; of a wider character or an integer, the
//     Unicode code point (U+FFFD when it is none).
// Surplus arguments are ignored.

#include "platform/base/wide.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

constexpr int kMaxFormatWidth = 4096;

namespace format_detail {

enum class ArgKind : std::uint8_t { Signed, Unsigned, Double, Char, RawByte, Narrow, Wide };

// One captured argument. Integers keep their byte size so that %x and %u of a
// negative value show the bits of the caller's type, as C does.
struct FormatArg {
    ArgKind kind = ArgKind::Signed;
    std::uint8_t size = 0;
    bool null = false;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
    std::string_view narrow;
    WStringView wide;
};

template <class T>
FormatArg MakeArg(const T& v)
{
    using U = std::remove_cv_t<T>;
    FormatArg a;
    if constexpr (std::is_same_v<U, char>) {
        a.kind = ArgKind::RawByte;
        a.u = static_cast<unsigned char>(v);
        a.i = v;
        a.size = 1;
    } else if constexpr (std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t> ||
                         std::is_same_v<U, wchar_t> || std::is_same_v<U, char8_t>) {
        a.kind = ArgKind::Char;
        a.u = static_cast<unsigned long long>(v);
        a.i = static_cast<long long>(a.u);
        a.size = sizeof(U);
    } else if constexpr (std::is_enum_v<U>) {
        return MakeArg(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_integral_v<U>) {
        a.kind = std::is_signed_v<U> ? ArgKind::Signed : ArgKind::Unsigned;
        a.i = static_cast<long long>(v);
        a.u = static_cast<unsigned long long>(v);
        a.size = sizeof(U);
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = ArgKind::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view> && !std::is_pointer_v<U> &&
                         !std::is_array_v<U>) {
        a.kind = ArgKind::Narrow;
        a.narrow = std::string_view(v);
    } else if constexpr (std::is_convertible_v<const U&, WStringView> && !std::is_pointer_v<U> &&
                         !std::is_array_v<U>) {
        a.kind = ArgKind::Wide;
        a.wide = WStringView(v);
    } else if constexpr (std::is_convertible_v<const U&, const char*>) {
        const char* p = v;
        a.kind = ArgKind::Narrow;
        a.null = p == nullptr;
        if (p) a.narrow = std::string_view(p);
    } else if constexpr (std::is_convertible_v<const U&, const WCHAR*>) {
        const WCHAR* p = v;
        a.kind = ArgKind::Wide;
        a.null = p == nullptr;
        if (p) a.wide = WStringView(p);
    } else {
        static_assert(sizeof(U) == 0, "WideFormat/Format: unsupported argument type");
    }
    return a;
}

std::string FormatNarrow(std::string_view fmt, const FormatArg* args, std::size_t count);
WString FormatWide(WStringView fmt, const FormatArg* args, std::size_t count);

}  // namespace format_detail

// A null format gives an empty text.
template <class... Args>
WString WideFormat(const WCHAR* fmt, const Args&... args)
{
    const std::array<format_detail::FormatArg, sizeof...(Args)> list{format_detail::MakeArg(args)...};
    return format_detail::FormatWide(fmt ? WStringView(fmt) : WStringView(), list.data(), list.size());
}

template <class... Args>
std::string Format(const char* fmt, const Args&... args)
{
    const std::array<format_detail::FormatArg, sizeof...(Args)> list{format_detail::MakeArg(args)...};
    return format_detail::FormatNarrow(fmt ? std::string_view(fmt) : std::string_view(), list.data(),
                                       list.size());
}
