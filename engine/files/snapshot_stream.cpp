/*
 * Keeps one cursor over borrowed input or one growing output buffer, chosen when the stream is
 * made. Every field call goes through Unsigned, Text or Literal, which either Take bytes from the
 * input or Put bytes to the output. After a failure, Take returns null, so later reads leave their
 * variables unchanged.
 */
#include "engine/files/snapshot_stream.h"

#include <bit>
#include <cstring>

SnapshotStream SnapshotStream::Writer()
{
    SnapshotStream stream;
    stream.out_.reserve(1024);
    return stream;
}

SnapshotStream SnapshotStream::Reader(std::span<const std::uint8_t> data)
{
    SnapshotStream stream;
    stream.reading_ = true;
    stream.in_ = data;
    return stream;
}

const std::uint8_t* SnapshotStream::Take(std::size_t n)
{
    // The cursor never passes the end of the data, so the subtraction cannot wrap; a stream that
    // has already failed takes nothing.
    if (!ok_ || in_.size() - pos_ < n) {
        ok_ = false;
        return nullptr;
    }
    const std::uint8_t* bytes = in_.data() + pos_;
    pos_ += n;
    return bytes;
}

void SnapshotStream::Put(const std::uint8_t* bytes, std::size_t n)
{
    out_.insert(out_.end(), bytes, bytes + n);
}

// n little-endian bytes of value (its low n bytes when writing).
void SnapshotStream::Unsigned(std::uint64_t& value, std::size_t n)
{
    std::uint8_t bytes[8];
    if (reading_) {
        const std::uint8_t* in = Take(n);
        if (!in) return;
        value = 0;
        // The last byte is the most significant: the bytes 0x34 0x12 read as 0x1234.
        for (std::size_t i = n; i-- > 0;)
            value = value << 8 | in[i];
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Put(bytes, n);
}

void SnapshotStream::Byte(WORD& value)
{
    // Writing keeps only the low 8 bits, so a 16-bit kNone goes out as 255.
    std::uint64_t v = value & 0xFFu;
    Unsigned(v, 1);
    if (reading_ && ok_) value = static_cast<WORD>(v);
}

void SnapshotStream::Byte(DWORD& value)
{
    std::uint64_t v = value & 0xFFu;
    Unsigned(v, 1);
    if (reading_ && ok_) value = static_cast<DWORD>(v);
}

void SnapshotStream::U16(WORD& value)
{
    std::uint64_t v = value;
    Unsigned(v, 2);
    if (reading_ && ok_) value = static_cast<WORD>(v);
}

void SnapshotStream::U32(DWORD& value)
{
    std::uint64_t v = value;
    Unsigned(v, 4);
    if (reading_ && ok_) value = static_cast<DWORD>(v);
}

void SnapshotStream::Double(double& value)
{
    std::uint64_t v = std::bit_cast<std::uint64_t>(value);
    Unsigned(v, 8);
    if (reading_ && ok_) value = std::bit_cast<double>(v);
}

void SnapshotStream::Text(char (&tag)[kTagSize])
{
    if (!reading_) {
        // The length is capped at kTagSize - 1, so the reader's check below accepts any tag that
        // was written.
        const std::size_t length = strnlen(tag, kTagSize - 1);
        const auto n = static_cast<std::uint8_t>(length);
        Put(&n, 1);
        Put(reinterpret_cast<const std::uint8_t*>(tag), length);
        return;
    }
    const std::uint8_t* n = Take(1);
    if (!n) return;
    // A length of kTagSize or more would leave no room for the terminator, so the stream fails.
    if (*n >= kTagSize) return Fail();
    const std::uint8_t* chars = Take(*n);
    if (!chars) return;
    std::memcpy(tag, chars, *n);
    // Zeroing the rest terminates the tag and clears any earlier contents.
    std::memset(tag + *n, 0, kTagSize - *n);
}

void SnapshotStream::Literal(std::string_view text)
{
    if (!reading_) return Put(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::uint8_t* chars = Take(text.size());
    if (chars && std::memcmp(chars, text.data(), text.size()) != 0) Fail();
}
