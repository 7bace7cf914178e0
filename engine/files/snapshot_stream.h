#pragma once
// The byte stream of the snapshot files, in one of two modes. Writing, every
// field call appends the value it is given; reading, every field call takes
// the next value from the data into the same variable. A section is then one
// function that names its fields once, in file order, for both directions
// (snapshot_sections.h).
//
// Encodings, all little-endian: a byte keeps the low 8 bits of a 16- or 32-bit
// value (0xFFFF is written as 255 and read back as 255); u16; u32 as its low
// then its high u16; a double as its 8 IEEE bytes; a text as a length byte and
// that many raw 8-bit characters, no terminator.
//
// Reading past the end of the data, or a text longer than a tag holds, fails
// the stream: every later field call then leaves its variable alone, and Ok()
// stays false. Fail() lets a section refuse a value it has read.

#include "engine/model/engine_records.h"

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class SnapshotStream {
  public:
    // A stream that appends to its own buffer.
    static SnapshotStream Writer();
    // A stream over data that the caller keeps alive while it reads.
    static SnapshotStream Reader(std::span<const std::uint8_t> data);

    bool Reading() const { return reading_; }
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }

    void Byte(WORD& value);
    void Byte(DWORD& value);
    void U16(WORD& value);
    void U32(DWORD& value);
    void Double(double& value);
    // A tag of at most kTagSize - 1 characters, NUL-terminated in memory.
    void Text(char (&tag)[kTagSize]);
    // Fixed characters: written as given, compared when read.
    void Literal(std::string_view text);

    // The minor version of the file being read (kept by the version section).
    WORD minorVersion = 0;

    // The bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const { return out_; }

  private:
    SnapshotStream() = default;
    // The next n bytes of the data, or null (and the stream failed) when fewer remain.
    const std::uint8_t* Take(std::size_t n);
    void Put(const std::uint8_t* bytes, std::size_t n);
    void Unsigned(std::uint64_t& value, std::size_t n);

    bool reading_ = false;
    bool ok_ = true;
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> out_;
};
