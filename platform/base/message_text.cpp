/*
 * Cuts the input to maxBytes before escaping, then escapes it byte by byte, so the cap counts
 * input bytes, not output characters.
 */
#include "platform/base/message_text.h"

std::string QuotedForMessage(std::string_view bytes, std::size_t maxBytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool cut = bytes.size() > maxBytes;
    if (cut) bytes = bytes.substr(0, maxBytes);
    std::string out = "\"";
    for (char c : bytes) {
        // The unsigned copy keeps bytes above 0x7F from comparing as negative, so 0xFF is written
        // as \xFF.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    out += '"';
    if (cut) out += "...";
    return out;
}
