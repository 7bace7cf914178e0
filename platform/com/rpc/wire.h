#pragma once
// The byte order of the local-server transport: every number little-endian,
// texts and byte arrays as a 32-bit length and the bytes, each with a cap.
// WireWriter appends; WireReader takes values off a received buffer and turns
// every read past its end, or any over-long length, into a sticky failure that
// the caller checks once (ok()) before it uses anything it read.

#include "platform/base/guid.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The longest text or byte array a frame may carry.
constexpr std::uint32_t kMaxWireArray = 4096;
// The length field of a null text.
constexpr std::uint32_t kWireNullText = 0xFFFFFFFFu;

class WireWriter {
  public:
    template <class T> void Put(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        Append(bytes, sizeof(T));
    }
    // Raw bytes, no length.
    void Append(const void* data, std::size_t size)
    {
        if (size == 0) return;
        std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }
    void PutGuid(const GUID& guid);
    // A length and the bytes (the caller has checked the length against its cap).
    void PutBytes(const void* data, std::uint32_t size);
    // Overwrites 4 bytes written earlier (a frame's length field).
    void PatchU32(std::size_t offset, std::uint32_t value);

    const std::vector<unsigned char>& bytes() const { return bytes_; }
    std::vector<unsigned char>& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

  private:
    std::vector<unsigned char> bytes_;
};

class WireReader {
  public:
    WireReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    template <class T> T Get()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        if (!Take(sizeof(T))) return value;
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, data_ + pos_ - sizeof(T), sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    GUID GetGuid();
    // A length (at most `cap`) and that many bytes; empty and failed when the
    // length is over the cap or the bytes are not there.
    std::string_view GetBytes(std::uint32_t cap);
    // Exactly `size` bytes with no length in front.
    std::string_view GetRaw(std::uint32_t size);

    void Fail() { ok_ = false; }
    bool ok() const { return ok_; }
    // Everything was read and nothing failed.
    bool finished() const { return ok_ && pos_ == size_; }
    std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }

  private:
    bool Take(std::size_t n)
    {
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
