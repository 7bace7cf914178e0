/*
 * Converts samples between a converter's own byte buffer, held in the file's encoding (unsigned
 * 8-bit, or 16-bit or float stored low byte first), and a caller's float, 16-bit or 8-bit arrays.
 * Floats use the 16-bit scale rather than -1 to 1: they become 16-bit by truncation and clamping.
 * 8-bit values reach the other encodings only through the high byte of a 16-bit sample. Every
 * method first asks Fits(count) and converts nothing when it fails. CreateSampleConverter returns
 * null when no converter can be built.
 */
#include "platform/formats/wave/sample_converter.h"

#include <bit>
#include <cmath>
#include <new>

// Truncates toward zero, then clamps to the int16 range, with NaN as 0: 1.9 gives 1, -2.7 gives
// -2, 40000 and infinity give 32767, and -1e9 gives -32768.
std::int16_t SampleFromFloat(float f)
{
    if (std::isnan(f)) return 0;
    float t = std::trunc(f);
    if (t >= 32767.0f) return 32767;
    if (t <= -32768.0f) return -32768;
    return static_cast<std::int16_t>(t);
}

// Keeps the high byte and shifts it to the unsigned centre: 0 gives 128, -32768 gives 0, 32767
// gives 255, and -1 gives 127 because the shift rounds down.
std::uint8_t Sample8From16(std::int16_t s)
{
    return static_cast<std::uint8_t>((s >> 8) + 128);
}

// Inverse of Sample8From16 up to the dropped low byte: 128 gives 0, 0 gives -32768, and 255 gives
// 32512.
std::int16_t Sample16From8(std::uint8_t u)
{
    return static_cast<std::int16_t>((u - 128) * 256);
}

namespace {

// Low byte first whatever the host's byte order; Get16 reads it back the same way.
void Put16(unsigned char* p, std::int16_t s)
{
    auto u = static_cast<std::uint16_t>(s);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
}

std::int16_t Get16(const unsigned char* p)
{
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

// The float's bit pattern is stored low byte first; GetFloat reverses this.
void PutFloat(unsigned char* p, float f)
{
    auto u = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

float GetFloat(const unsigned char* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return std::bit_cast<float>(u);
}

// Applies one rule to count samples once they are known to fit.
template <typename Rule> bool Convert(bool fits, std::uint32_t count, Rule rule)
{
    if (!fits) return false;
    for (std::uint32_t i = 0; i < count; ++i)
        rule(i);
    return true;
}

} // namespace

// 8-bit unsigned buffer.
bool CSampleConverter8::FromFloat(const float* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count,
                   [&](std::uint32_t i) { b[i] = Sample8From16(SampleFromFloat(in[i])); });
}
bool CSampleConverter8::From16(const std::int16_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { b[i] = Sample8From16(in[i]); });
}
bool CSampleConverter8::From8(const std::uint8_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { b[i] = in[i]; });
}
bool CSampleConverter8::ToFloat(float* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    // Same scale as Sample16From8, so a stored 200 gives 18432.0.
    return Convert(Fits(count), count,
                   [&](std::uint32_t i) { out[i] = static_cast<float>((b[i] - 128) * 256); });
}
bool CSampleConverter8::To16(std::int16_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = Sample16From8(b[i]); });
}
bool CSampleConverter8::To8(std::uint8_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = b[i]; });
}

// 16-bit signed buffer.
bool CSampleConverter16::FromFloat(const float* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { Put16(b + 2 * i, SampleFromFloat(in[i])); });
}
bool CSampleConverter16::From16(const std::int16_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { Put16(b + 2 * i, in[i]); });
}
bool CSampleConverter16::From8(const std::uint8_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { Put16(b + 2 * i, Sample16From8(in[i])); });
}
bool CSampleConverter16::ToFloat(float* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = Get16(b + 2 * i); });
}
bool CSampleConverter16::To16(std::int16_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = Get16(b + 2 * i); });
}
bool CSampleConverter16::To8(std::uint8_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = Sample8From16(Get16(b + 2 * i)); });
}

// 32-bit float buffer.
bool CSampleConverterFloat::FromFloat(const float* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { PutFloat(b + 4 * i, in[i]); });
}
bool CSampleConverterFloat::From16(const std::int16_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    // The 16-bit value is stored unscaled, so -32768 becomes -32768.0.
    return Convert(Fits(count), count, [&](std::uint32_t i) { PutFloat(b + 4 * i, in[i]); });
}
bool CSampleConverterFloat::From8(const std::uint8_t* in, std::uint32_t count)
{
    unsigned char* b = Buffer();
    return Convert(Fits(count), count,
                   [&](std::uint32_t i) { PutFloat(b + 4 * i, static_cast<float>((in[i] - 128) * 256)); });
}
bool CSampleConverterFloat::ToFloat(float* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count, [&](std::uint32_t i) { out[i] = GetFloat(b + 4 * i); });
}
// Goes through SampleFromFloat, so out-of-range buffer values are clamped and NaN becomes 0.
bool CSampleConverterFloat::To16(std::int16_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count,
                   [&](std::uint32_t i) { out[i] = SampleFromFloat(GetFloat(b + 4 * i)); });
}
bool CSampleConverterFloat::To8(std::uint8_t* out, std::uint32_t count) const
{
    const unsigned char* b = Buffer();
    return Convert(Fits(count), count,
                   [&](std::uint32_t i) { out[i] = Sample8From16(SampleFromFloat(GetFloat(b + 4 * i))); });
}

// A bad_alloc while building yields null, and so does a format outside the three cases, which
// falls out of the switch; CreateConverter treats null as an unsupported format.
std::unique_ptr<CSampleConverter> CreateSampleConverter(SampleFormat format, std::uint32_t bufferBytes)
{
    try {
        switch (format) {
        case SampleFormat::Unsigned8:
            return std::make_unique<CSampleConverter8>(bufferBytes);
        case SampleFormat::Signed16:
            return std::make_unique<CSampleConverter16>(bufferBytes);
        case SampleFormat::Float32:
            return std::make_unique<CSampleConverterFloat>(bufferBytes);
        }
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}
