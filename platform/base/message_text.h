#pragma once
// Bytes from outside (a damaged file's word, an unknown command) quoted in a
// message: capped and escaped, so that a message never carries a flood of
// text or control characters to the terminal or log that shows it.

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes of the quoted text a message shows at most.
inline constexpr std::size_t kMaxQuotedBytes = 80;

// bytes in double quotes: printable ASCII as it is, '"' and '\' with a
// backslash before them, every other byte as \xHH. Past maxBytes of input
// the quote ends with "..." after the closing quote.
std::string QuotedForMessage(std::string_view bytes, std::size_t maxBytes = kMaxQuotedBytes);
