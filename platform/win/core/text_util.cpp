/*
 * UTF-8 helpers for the window layer: cutting text at a character boundary, copying it into a
 * terminated buffer, and finding a label's mnemonic.
 */
#include "platform/win/core/text_util.h"

#include "platform/base/wide.h"

#include <cctype>
#include <cstring>
#include <cwctype>

namespace win_detail {

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

int CopyText(std::string_view text, char* buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) return 0;
    // One byte is kept for the terminator: a maxCount of 1 writes only '\0' and returns 0.
    std::string_view part = Utf8Prefix(text, static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, part.data(), part.size());
    buffer[part.size()] = '\0';
    return static_cast<int>(part.size());
}

char32_t FoldCase(char32_t c)
{
    if (c < 0x80) return static_cast<char32_t>(std::tolower(static_cast<int>(c)));
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

char32_t MnemonicOf(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            ++i;
            continue;
        }
        // Trailing '&' gives 0; "&&" is skipped, so in "a&&b&c" the mnemonic is 'c'.
        ++i;
        if (i >= text.size()) return 0;
        if (text[i] == '&') {
            ++i;
            continue;
        }
        auto c = DecodeUtf8(text, i);
        return c ? FoldCase(*c) : 0;
    }
    return 0;
}

} // namespace win_detail
