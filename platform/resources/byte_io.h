#pragma once
// Little-endian reading and writing of the resource formats. The reader never
// reads past its span: every read reports whether the bytes were there, and
// once one read fails every later one fails too, so a parser checks once.

#include "platform/base/types.h"
#include "platform/base/wide.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

class ByteWriter {
  public:
    void U8(BYTE v) { bytes_.push_back(v); }
    void U16(WORD v)
    {
        U8(static_cast<BYTE>(v));
        U8(static_cast<BYTE>(v >> 8));
    }
    void U32(DWORD v)
    {
        U16(static_cast<WORD>(v));
        U16(static_cast<WORD>(v >> 16));
    }
    void I16(SHORT v) { U16(static_cast<WORD>(v)); }
    void Bytes(std::span<const BYTE> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // A text as its length in UTF-16 units (16 bits) and the units.
    void Text(WStringView text)
    {
        U16(static_cast<WORD>(text.size()));
        for (WCHAR c : text)
            U16(c);
    }
    void AlignTo(std::size_t alignment)
    {
        while (bytes_.size() % alignment)
            bytes_.push_back(0);
    }
    std::size_t Size() const { return bytes_.size(); }
    void PatchU32(std::size_t at, DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<BYTE>(v >> (8 * i));
    }
    std::vector<BYTE> Take() { return std::move(bytes_); }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

  private:
    std::vector<BYTE> bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const BYTE> data) : data_(data) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    BYTE U8()
    {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    WORD U16()
    {
        if (!Need(2)) return 0;
        WORD v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    DWORD U32()
    {
        DWORD lo = U16();
        DWORD hi = U16();
        return lo | (hi << 16);
    }
    SHORT I16() { return static_cast<SHORT>(U16()); }
    std::span<const BYTE> Bytes(std::size_t n)
    {
        if (!Need(n)) return {};
        auto out = data_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    WString Text()
    {
        WORD n = U16();
        WString text;
        if (!Need(std::size_t(n) * 2)) return text;
        text.reserve(n);
        for (WORD i = 0; i < n; ++i)
            text.push_back(U16());
        return text;
    }
    // Marks the data as bad (a value out of its range); later reads fail.
    void Fail() { ok_ = false; }

  private:
    bool Need(std::size_t n)
    {
        if (!ok_ || data_.size() - pos_ < n) ok_ = false;
        return ok_;
    }

    std::span<const BYTE> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
