#pragma once
// ASCII case folding for the names the system compares without regard to case
// (registry keys and values, INI sections and keys, module names). Bytes
// outside A-Z, UTF-8 sequences included, stay as they are.

#include <cstddef>
#include <string>
#include <string_view>

inline std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether a and b are the same text but for the case of A-Z.
inline bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
