/*
 * Checks the converter that stages samples in a file's own format: each test loads samples through
 * a From method into the converter's byte buffer and reads them back through a To method, so the
 * expected values show the conversion in both directions. The same tables run against 8-bit
 * unsigned, 16-bit signed and 32-bit float buffers, and the capacity follows from the 64 bytes
 * Make gives each one.
 */
#include "platform/formats/wave/sample_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every converter here gets 64 bytes, which the capacity test turns into counts of 64, 32 and 16
// samples.
std::unique_ptr<CSampleConverter> Make(SampleFormat f)
{
    return CreateSampleConverter(f, 64);
}

} // namespace

TEST(SampleConverter, EightBitSamplesMapToTheSixteenBitScale)
{
    // Each 8-bit value lands at (u - 128) * 256, e.g. 1 gives -127 * 256 = -32512 and 255 gives
    // 32512, so positive full scale stays 255 short of 32767.
    struct Case {
        std::uint8_t u;
        std::int16_t s;
    } cases[] = {{0, -32768}, {1, -32512}, {127, -256}, {128, 0}, {129, 256}, {255, 32512}};
    for (SampleFormat f : {SampleFormat::Unsigned8, SampleFormat::Signed16, SampleFormat::Float32}) {
        auto c = Make(f);
        for (const Case& k : cases) {
            // No expected value is 1, so a To16 that writes nothing fails.
            std::int16_t s = 1;
            ASSERT_TRUE(c->From8(&k.u, 1));
            ASSERT_TRUE(c->To16(&s, 1));
            EXPECT_EQ(s, k.s) << "u=" << int(k.u);
            float x = 0;
            // Float read-back stays on the 16-bit scale rather than a -1 to 1 range: 255 reads as
            // 32512.0.
            ASSERT_TRUE(c->ToFloat(&x, 1));
            EXPECT_EQ(x, static_cast<float>(k.s));
        }
    }
}

TEST(SampleConverter, SixteenBitSamplesDropTheirLowByteForEightBits)
{
    // The 8-bit value is the high byte plus 128: -257 >> 8 is -2, giving 126, while 255 and -256
    // give 128 and 127 because their low byte is dropped.
    struct Case {
        std::int16_t s;
        std::uint8_t u;
    } cases[] = {{-1, 127},  {32767, 255}, {-32768, 0}, {0, 128},
                 {255, 128}, {256, 129},   {-256, 127}, {-257, 126}};
    for (SampleFormat f : {SampleFormat::Unsigned8, SampleFormat::Signed16, SampleFormat::Float32}) {
        auto c = Make(f);
        for (const Case& k : cases) {
            std::uint8_t u = 0;
            ASSERT_TRUE(c->From16(&k.s, 1));
            ASSERT_TRUE(c->To8(&u, 1));
            EXPECT_EQ(u, k.u) << "s=" << k.s;
        }
    }
}

TEST(SampleConverter, FloatsTruncateTowardZeroAndClip)
{
    // Floats truncate toward zero and clip at the int16 limits, NaN gives 0, and the 8-bit value
    // follows from that: -1.0 gives -1, whose high byte gives 127.
    struct Case {
        float f;
        std::int16_t s;
        std::uint8_t u;
    } cases[] = {
        {1.9f, 1, 128},         {-0.7f, 0, 128},        {-1.0f, -1, 127},
        {32767.9f, 32767, 255}, {40000.0f, 32767, 255}, {-32768.0f, -32768, 0},
        {-40000.0f, -32768, 0}, {1e30f, 32767, 255},    {std::numeric_limits<float>::quiet_NaN(), 0, 128},
    };
    for (SampleFormat f : {SampleFormat::Unsigned8, SampleFormat::Signed16, SampleFormat::Float32}) {
        auto c = Make(f);
        for (const Case& k : cases) {
            ASSERT_TRUE(c->FromFloat(&k.f, 1));
            std::uint8_t u = 0;
            ASSERT_TRUE(c->To8(&u, 1));
            EXPECT_EQ(u, k.u) << "f=" << k.f;
            if (f == SampleFormat::Unsigned8) continue; // 8 bits keep only the high byte
            std::int16_t s = 7;
            ASSERT_TRUE(c->To16(&s, 1));
            EXPECT_EQ(s, k.s) << "f=" << k.f;
        }
    }
}

TEST(SampleConverter, BufferHoldsTheFileFormatLittleEndian)
{
    const std::int16_t s = 0x1234;
    auto c16 = Make(SampleFormat::Signed16);
    ASSERT_TRUE(c16->From16(&s, 1));
    EXPECT_EQ(c16->Buffer()[0], 0x34);
    EXPECT_EQ(c16->Buffer()[1], 0x12);
    const float one = 1.0f;
    auto cf = Make(SampleFormat::Float32);
    ASSERT_TRUE(cf->FromFloat(&one, 1));
    EXPECT_EQ(std::vector<unsigned char>(cf->Buffer(), cf->Buffer() + 4),
              (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F}));
}

TEST(SampleConverter, CountsBeyondTheCapacityConvertNothing)
{
    // Capacity is the 64-byte buffer divided by the sample width: 1, 2 and 4 bytes give 64, 32 and
    // 16.
    struct Case {
        SampleFormat f;
        std::uint32_t capacity;
    } cases[] = {{SampleFormat::Unsigned8, 64}, {SampleFormat::Signed16, 32}, {SampleFormat::Float32, 16}};
    for (const Case& k : cases) {
        auto c = Make(k.f);
        EXPECT_EQ(c->Capacity(), k.capacity);
        // The output starts at 9 so the refused To16 is seen to write nothing; one sample over the
        // capacity fails whole, while exactly the capacity succeeds.
        std::vector<std::int16_t> in(k.capacity + 1, 5), out(k.capacity + 1, 9);
        EXPECT_FALSE(c->From16(in.data(), k.capacity + 1));
        EXPECT_FALSE(c->To16(out.data(), k.capacity + 1));
        EXPECT_EQ(out[0], 9);
        EXPECT_TRUE(c->From16(in.data(), k.capacity));
    }
}
