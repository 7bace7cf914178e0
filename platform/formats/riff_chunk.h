#pragma once
// Chunk ids and the record of one open chunk, shared by the RIFF reader and
// writer. On disk a chunk is a 4-byte id, a 32-bit little-endian size and that
// many data bytes, then one zero pad byte when the size is odd (not counted).
// "RIFF" and "LIST" chunks start their data with a 4-byte list type.

#include <cstdint>

// A four-character id as it lies in the file, read as a little-endian word.
constexpr std::uint32_t FourCC(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

constexpr std::uint32_t kRiffId = FourCC("RIFF");
constexpr std::uint32_t kListId = FourCC("LIST");

inline bool IsContainerChunkId(std::uint32_t id)
{
    return id == kRiffId || id == kListId;
}

inline std::uint32_t ReadLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint16_t ReadLE16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline void WriteLE32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline void WriteLE16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// One open chunk. Offsets are 64-bit so no size can wrap them.
struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t size = 0;         // reader: the size as far as the chunk fits its parent
    std::uint32_t declaredSize = 0; // reader: the size field as found
    std::uint32_t listType = 0;     // 0 for a plain chunk
    std::uint64_t headerStart = 0;  // file offset of the id
    std::uint64_t dataStart = 0;    // after the header (after the list type for containers)
    std::uint64_t end = 0;          // reader: just after the chunk and its pad, within the parent

    bool Clamped() const { return size != declaredSize; }
};
