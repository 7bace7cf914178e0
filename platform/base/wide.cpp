/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Utf8ToWide decodes with DecodeUtf8
 * and encodes with AppendUtf16, and WideToUtf8 pairs surrogates before calling AppendUtf8. In both
 * directions, anything that does not decode becomes kReplacementCharacter. The remaining helpers
 * measure or copy NUL-terminated wide text and cut UTF-8 on character boundaries.
 */
#include "platform/base/wide.h"

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9, for example: 0xE9 >> 6 = 3 gives 0xC3, and 0xE9 & 0x3F = 0x29 gives 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(WString& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 minus 0x10000 is 0xF600: the high unit is 0xD800 + 0x3D = 0xD83D and the low
        // unit is 0xDC00 + 0x200 = 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i)
{
    // The lead byte is always consumed, so every call advances i by at least one and callers
    // looping on i cannot stall.
    auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return std::nullopt;
        auto b = static_cast<unsigned char>(s[i]);
        // A bad continuation byte is not consumed, so the next call starts at it.
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    // Overlong forms fail here: C0 80 decodes to 0, which is below min 0x80.
    if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) return std::nullopt;
    return cp;
}

std::size_t WholeCharactersPrefix(std::string_view text, std::size_t maxBytes)
{
    std::size_t kept = 0;
    while (kept < text.size()) {
        std::size_t next = kept;
        // A byte that starts no valid sequence is kept as a single byte; for example, "é" (C3 A9)
        // with maxBytes 1 returns 0.
        if (!DecodeUtf8(text, next)) next = kept + 1;
        if (next > maxBytes) break;
        kept = next;
    }
    return kept;
}

WString Utf8ToWide(std::string_view utf8)
{
    WString out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size())
        AppendUtf16(out, DecodeUtf8(utf8, i).value_or(kReplacementCharacter));
    return out;
}

std::string WideToUtf8(WStringView wide)
{
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t u = wide[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the trailing unit
                // is skipped.
                u = 0x10000 + ((u - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else {
                u = kReplacementCharacter;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = kReplacementCharacter;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::size_t WideLength(const WCHAR* text)
{
    if (!text) return 0;
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}

std::size_t WideCopy(WCHAR* dest, std::size_t capacity, WStringView text)
{
    if (!dest || capacity == 0) return 0;
    // One unit is reserved for the terminator: capacity 4 with "hello" copies "hel" and returns 3.
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < n; ++i) dest[i] = text[i];
    dest[n] = 0;
    return n;
}
