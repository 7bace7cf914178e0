#pragma once
// Small text helpers of the window layer.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

namespace win_detail {

// The longest prefix of text of at most maxBytes bytes that does not end in
// the middle of a UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// Copies text into buffer (capacity maxCount, including the terminator) the
// Win32 way: truncated at a character boundary, always terminated. Returns the
// bytes copied, 0 when there is no room.
int CopyText(std::string_view text, char* buffer, int maxCount);

// A buffer size a message passes in its WPARAM, as CopyText takes it.
inline int BufferCount(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

// The character folded to lower case, as mnemonics compare.
char32_t FoldCase(char32_t c);

// The mnemonic of a control's or menu item's text, the character after a
// single '&' ("&&" shows an '&' and marks nothing), folded to lower case; 0
// for none.
char32_t MnemonicOf(std::string_view text);

} // namespace win_detail
