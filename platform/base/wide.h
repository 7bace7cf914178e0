#pragma once
// Wide text: WCHAR is a UTF-16 code unit, as in every record and interface that
// fixes wide characters. Everywhere else text is UTF-8 in std::string.

#include "platform/base/types.h"

#include <optional>
#include <string>
#include <string_view>

using WCHAR = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

// UTF-8 to UTF-16. Malformed sequences become U+FFFD; nothing is dropped silently.
WString Utf8ToWide(std::string_view utf8);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(WStringView wide);

// What stands for a character that cannot be decoded or encoded.
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Appends one code point (at most U+10FFFF) as UTF-8. A surrogate is encoded
// as it is; callers replace it first where the text must stay valid.
void AppendUtf8(std::string& out, char32_t cp);

// Appends one code point (at most U+10FFFF) as UTF-16: a surrogate pair from
// U+10000 on, one unit below (a lone surrogate unit too, as it is).
void AppendUtf16(WString& out, char32_t cp);

// Decodes the UTF-8 sequence that starts at s[i] (i < s.size()) and advances i
// past the bytes it consumed. Nothing for a malformed sequence (bad lead or
// continuation byte, truncated, overlong, a surrogate, beyond U+10FFFF).
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i);

// The length of the longest start of text, at most maxBytes long, that ends
// on a whole character: a UTF-8 sequence is kept whole or left out, a byte
// that starts no valid sequence (a Latin-1 name's) counts as one character.
std::size_t WholeCharactersPrefix(std::string_view text, std::size_t maxBytes);

// Length of a NUL-terminated wide text (0 for null).
std::size_t WideLength(const WCHAR* text);

// Copies text into a fixed array of `capacity` units, truncating so that the
// result is always NUL-terminated. Returns the number of units copied.
std::size_t WideCopy(WCHAR* dest, std::size_t capacity, WStringView text);

template <std::size_t N>
std::size_t WideCopy(WCHAR (&dest)[N], WStringView text)
{
    return WideCopy(dest, N, text);
}

// The wide text of a literal given in UTF-8, for tests and fixed captions.
inline WString W(std::string_view utf8) { return Utf8ToWide(utf8); }
