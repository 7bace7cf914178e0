#pragma once
// ASCII case folding for the names the system compares without regard to case
// (registry keys and values, INI sections and keys, module names). Bytes
// outside A-Z, UTF-8 sequences included, stay as they are.

#include <string>
#include <string_view>

inline std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
