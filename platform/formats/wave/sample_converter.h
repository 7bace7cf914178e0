#pragma once
// CSampleConverter: moves samples between a caller's buffer (float, signed
// 16-bit or unsigned 8-bit) and the converter's own buffer, which holds them
// in the file's sample format, little-endian. "From" conversions fill the
// buffer from the caller's samples; "To" conversions turn the first count
// samples of the buffer into the caller's type. Floats are on the 16-bit
// scale (full scale +-32768.0); values beyond the 16-bit range are clipped, a
// NaN becomes 0. 8-bit output drops the low byte (no rounding, no dither).
// Each conversion returns false and converts nothing when count exceeds the
// capacity (buffer bytes / bytes per sample).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSampleConverter {
  public:
    virtual ~CSampleConverter() = default;

    virtual bool FromFloat(const float* in, std::uint32_t count) = 0;
    virtual bool From16(const std::int16_t* in, std::uint32_t count) = 0;
    virtual bool From8(const std::uint8_t* in, std::uint32_t count) = 0;
    virtual bool ToFloat(float* out, std::uint32_t count) const = 0;
    virtual bool To16(std::int16_t* out, std::uint32_t count) const = 0;
    virtual bool To8(std::uint8_t* out, std::uint32_t count) const = 0;

    std::uint16_t BytesPerSample() const { return bytesPerSample_; }
    std::uint32_t BufferBytes() const { return static_cast<std::uint32_t>(buffer_.size()); }
    std::uint32_t Capacity() const { return BufferBytes() / bytesPerSample_; }
    unsigned char* Buffer() { return buffer_.data(); }
    const unsigned char* Buffer() const { return buffer_.data(); }

  protected:
    // Throws std::bad_alloc when the buffer cannot be had (see CreateSampleConverter).
    CSampleConverter(std::uint16_t bytesPerSample, std::uint32_t bufferBytes)
        : bytesPerSample_(bytesPerSample), buffer_(bufferBytes)
    {
    }
    bool Fits(std::uint32_t count) const { return count <= Capacity(); }

  private:
    std::uint16_t bytesPerSample_;
    std::vector<unsigned char> buffer_;
};

class CSampleConverter8 final : public CSampleConverter {
  public:
    explicit CSampleConverter8(std::uint32_t bufferBytes) : CSampleConverter(1, bufferBytes) {}
    bool FromFloat(const float* in, std::uint32_t count) override;
    bool From16(const std::int16_t* in, std::uint32_t count) override;
    bool From8(const std::uint8_t* in, std::uint32_t count) override;
    bool ToFloat(float* out, std::uint32_t count) const override;
    bool To16(std::int16_t* out, std::uint32_t count) const override;
    bool To8(std::uint8_t* out, std::uint32_t count) const override;
};

class CSampleConverter16 final : public CSampleConverter {
  public:
    explicit CSampleConverter16(std::uint32_t bufferBytes) : CSampleConverter(2, bufferBytes) {}
    bool FromFloat(const float* in, std::uint32_t count) override;
    bool From16(const std::int16_t* in, std::uint32_t count) override;
    bool From8(const std::uint8_t* in, std::uint32_t count) override;
    bool ToFloat(float* out, std::uint32_t count) const override;
    bool To16(std::int16_t* out, std::uint32_t count) const override;
    bool To8(std::uint8_t* out, std::uint32_t count) const override;
};

class CSampleConverterFloat final : public CSampleConverter {
  public:
    explicit CSampleConverterFloat(std::uint32_t bufferBytes) : CSampleConverter(4, bufferBytes) {}
    bool FromFloat(const float* in, std::uint32_t count) override;
    bool From16(const std::int16_t* in, std::uint32_t count) override;
    bool From8(const std::uint8_t* in, std::uint32_t count) override;
    bool ToFloat(float* out, std::uint32_t count) const override;
    bool To16(std::int16_t* out, std::uint32_t count) const override;
    bool To8(std::uint8_t* out, std::uint32_t count) const override;
};

enum class SampleFormat { Unsigned8, Signed16, Float32 };

// The converter for a format with a buffer of bufferBytes; null when out of memory.
std::unique_ptr<CSampleConverter> CreateSampleConverter(SampleFormat format, std::uint32_t bufferBytes);

// The single-sample rules behind the converters.
std::int16_t SampleFromFloat(float f);      // truncated toward zero and clipped
std::uint8_t Sample8From16(std::int16_t s); // high byte, offset by 128
std::int16_t Sample16From8(std::uint8_t u); // (u - 128) << 8
