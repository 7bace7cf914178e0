#pragma once
// Little-endian fields and bounded reads of a RIFF file, shared by the
// SoundFont readers and the converter's SoundFont 2 writer. Every read is
// checked against the length of the file, so no size taken from the file can
// send a read or an allocation past its end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

inline std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// True when the four bytes at p are the four characters of id.
inline bool IsFourCc(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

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
