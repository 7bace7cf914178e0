/*
 * Builds RIFF and WAV bytes as strings, with every number little-endian. Chunk writes the true
 * size and a pad byte after odd data, while RawChunk writes whatever size it is given and adds no
 * pad, for files whose headers do not match their data. List and Form are chunks whose data is the
 * type followed by the children, so their size covers both.
 */
#include "platform/formats/testing/wave_bytes.h"

namespace wave_bytes {

std::string U16(std::uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(std::uint32_t v)
{
    return U16(static_cast<std::uint16_t>(v)) + U16(static_cast<std::uint16_t>(v >> 16));
}

std::string RawChunk(std::string_view id, std::uint32_t declaredSize, std::string_view data)
{
    return std::string(id) + U32(declaredSize) + std::string(data);
}

std::string Chunk(std::string_view id, std::string_view data)
{
    std::string c = RawChunk(id, static_cast<std::uint32_t>(data.size()), data);
    // The pad byte is not counted in the size: 3 bytes of data give a 12-byte chunk that claims 3.
    if (data.size() % 2) c.push_back('\0');
    return c;
}

std::string List(std::string_view type, std::string_view children)
{
    return Chunk("LIST", std::string(type) + std::string(children));
}

std::string Form(std::string_view type, std::string_view children)
{
    return Chunk("RIFF", std::string(type) + std::string(children));
}

std::string Wave(std::string_view chunks)
{
    return Form("WAVE", chunks);
}

std::string Fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t blockAlign,
                std::uint16_t tag)
{
    // 2 channels of 16 bits give 4, and the byte rate written next is rate × blockAlign, 176400 at
    // 44100.
    if (blockAlign == 0) blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    return Chunk("fmt ",
                 U16(tag) + U16(channels) + U32(rate) + U32(rate * blockAlign) + U16(blockAlign) + U16(bits));
}

std::string FmtExtensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          std::uint16_t subTag)
{
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    // The sub-format GUID: the tag in its first word, then the standard tail.
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // After the 16 common bytes come an extension size of 22, valid bits equal to bits, channel
    // mask 0, subTag as the sub-format's first word, and then the 14 fixed bytes, 40 bytes in all.
    return Chunk("fmt ", U16(0xFFFE) + U16(channels) + U32(rate) + U32(rate * blockAlign) + U16(blockAlign) +
                             U16(bits) + U16(22) + U16(bits) + U32(0) + U16(subTag) + guidTail);
}

std::string IdText(std::uint32_t id)
{
    std::string s;
    // The lowest byte of id becomes the first character.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(id >> (8 * i)));
    return s;
}

std::string Data16(std::initializer_list<std::int16_t> samples)
{
    std::string d;
    for (std::int16_t s : samples)
        d += U16(static_cast<std::uint16_t>(s));
    return Chunk("data", d);
}

} // namespace wave_bytes
