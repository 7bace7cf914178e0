#pragma once
// Little-endian fields, 20-byte names, chunks and LIST forms: what the test
// fixtures use to write SoundFont banks byte by byte.

#include <cstdint>
#include <string>

namespace riff_build {

inline void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A name field: cut to 20 bytes, padded with zeros.
inline void PutName(std::string& out, const std::string& name)
{
    std::string field = name.substr(0, 20);
    field.resize(20, '\0');
    out += field;
}

inline std::string Chunk(const std::string& id, const std::string& data)
{
    std::string out = id;
    Put32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

inline std::string List(const std::string& type, const std::string& body)
{
    std::string out = "LIST";
    Put32(out, static_cast<std::uint32_t>(body.size() + 4));
    return out + type + body;
}

} // namespace riff_build
