#pragma once
// Chunk ids and the record of one open chunk, shared by the RIFF reader and
// writer. On disk a chunk is a 4-byte id, a 32-bit little-endian size and that
// many data bytes, then one zero pad byte when the size is odd (not counted).
// "RIFF" and "LIST" chunks start their data with a 4-byte list type.

#include "platform/formats/little_endian.h"

#include <cstdint>

constexpr std::uint32_t kRiffId = FourCC("RIFF");
constexpr std::uint32_t kListId = FourCC("LIST");

inline bool IsContainerChunkId(std::uint32_t id)
{
    return id == kRiffId || id == kListId;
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
