#pragma once
// Wide text: WCHAR is a UTF-16 code unit, as in every record and interface that
// fixes wide characters. Everywhere else text is UTF-8 in std::string.

#include "platform/base/types.h"

#include <string>
#include <string_view>

using WCHAR = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

// UTF-8 to UTF-16. Malformed sequences become U+FFFD; nothing is dropped silently.
WString Utf8ToWide(std::string_view utf8);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(WStringView wide);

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
