/*
 * Writes GUIDs, length-prefixed byte arrays and patched length fields in the transport's
 * little-endian order, and reads them back. Every read goes through Take, so a short buffer or an
 * over-cap length fails the reader and yields zeroed or empty values.
 */
#include "platform/com/rpc/wire.h"

void WireWriter::PutGuid(const GUID& guid)
{
    Put(guid.Data1);
    Put(guid.Data2);
    Put(guid.Data3);
    Append(guid.Data4, 8);
}

void WireWriter::PutBytes(const void* data, std::uint32_t size)
{
    Put(size);
    Append(data, size);
}

void WireWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    // Byte i takes bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01, the same order Put
    // uses; offset+4 must lie within bytes_.
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

GUID WireReader::GetGuid()
{
    GUID guid{};
    guid.Data1 = Get<std::uint32_t>();
    guid.Data2 = Get<std::uint16_t>();
    guid.Data3 = Get<std::uint16_t>();
    std::string_view rest = GetRaw(8);
    // On a short buffer Data4 stays zero.
    if (rest.size() == 8) std::memcpy(guid.Data4, rest.data(), 8);
    return guid;
}

std::string_view WireReader::GetBytes(std::uint32_t cap)
{
    std::uint32_t size = Get<std::uint32_t>();
    if (!ok_) return {};
    if (size > cap) {
        ok_ = false;
        return {};
    }
    return GetRaw(size);
}

std::string_view WireReader::GetRaw(std::uint32_t size)
{
    if (!Take(size)) return {};
    return {reinterpret_cast<const char*>(data_ + pos_ - size), size};
}
