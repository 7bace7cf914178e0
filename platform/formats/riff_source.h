#pragma once
// Bounded reads of a RIFF file, shared by the SoundFont readers and the
// converter's SoundFont 2 writer. Every read is checked against the length of
// the file, so no size taken from the file can send a read or an allocation
// past its end.

#include "platform/formats/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// An open file read at explicit positions within its length.
class RiffSource {
  public:
    // Takes the length of the file; the file stays the caller's.
    explicit RiffSource(std::FILE* file);

    std::uint64_t size() const { return size_; }
    std::FILE* file() const { return file_; }
    // True when n bytes at pos lie within the file.
    bool Fits(std::uint64_t pos, std::uint64_t n) const { return pos <= size_ && n <= size_ - pos; }
    // Reads exactly n bytes at pos into out; false past the end or on an error.
    bool ReadAt(std::uint64_t pos, void* out, std::size_t n);
    // Reads n bytes at pos into bytes (resized); false when they do not fit.
    bool ReadBlock(std::uint64_t pos, std::uint64_t n, std::vector<std::uint8_t>& bytes);

  private:
    std::FILE* file_;
    std::uint64_t size_ = 0;
};

// Where one list's sub-chunks lie in the source: [begin, end), behind its type.
struct ListSpan {
    bool present = false;
    std::uint64_t begin = 0, end = 0;
};

// Walks the sub-chunks of a list in order as SoundFont files lay them out:
// an 8-byte header each, its size taken as stored (no pad byte is skipped
// after an odd size). Calls visit(id, data position, size) for each, the id
// being the header's first four bytes, until visit returns false. False when
// a header cannot be read or a sub-chunk claims more than the list has left;
// fewer bytes than a header at the list's end are passed over.
template <class Visit> bool WalkListChunks(RiffSource& src, const ListSpan& list, Visit visit)
{
    std::uint8_t header[8];
    for (std::uint64_t pos = list.begin; list.end - pos >= sizeof header;) {
        if (!src.ReadAt(pos, header, sizeof header)) return false;
        const std::uint32_t size = Le32(header + 4);
        if (size > list.end - pos - sizeof header) return false;
        if (!visit(static_cast<const std::uint8_t*>(header), pos + sizeof header, size)) return true;
        pos += sizeof header + static_cast<std::uint64_t>(size);
    }
    return true;
}
