#include "platform/formats/testing/wave_test_files.h"
#include "platform/formats/wave/wave_file.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wave_bytes;

namespace {

// Stereo frames whose samples tell their place: frame i holds i and -i (mod 2^16).
std::string Ramp(std::uint32_t frames)
{
    std::string d;
    d.reserve(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        d += U16(static_cast<std::uint16_t>(i)) + U16(static_cast<std::uint16_t>(0u - i));
    return d;
}

} // namespace

TEST(AudioFile, ReadsAndWritesInPiecesOfTheConverterBuffer)
{
    // 70001 stereo frames are 280004 bytes: more than one 262144-byte piece.
    const std::uint32_t frames = 70001;
    auto in = WriteTestFile("long.wav", Wave(Fmt(2, 44100, 16) + Chunk("data", Ramp(frames))));
    CWaveFile r;
    r.SetPath(in.string());
    ASSERT_TRUE(r.OpenRead());
    ASSERT_EQ(r.Frames(), frames);
    std::vector<std::int16_t> s(2 * frames);
    ASSERT_TRUE(r.ReadSamples(s.data(), frames));
    EXPECT_EQ(s[2 * 65537], 1);                                     // frame 65537 wraps to 1
    EXPECT_EQ(s[2 * 70000 + 1], static_cast<std::int16_t>(-70000)); // the last frame
    EXPECT_EQ(r.CurrentFrame(), frames);

    auto out = TestPath("copy.wav");
    CWaveFile w;
    w.SetPath(out.string());
    w.SetChannels(2);
    w.SetBitsPerSample(16);
    w.SetSampleRate(44100.0f);
    w.SetFormatCode(kFormatPcm);
    ASSERT_TRUE(w.OpenWrite());
    EXPECT_EQ(w.FrameBytes(), 4u);
    ASSERT_TRUE(w.WriteSamples(s.data(), frames));
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(ReadBytes(out), ReadBytes(in));
}

TEST(AudioFile, PositionsWithinTheData)
{
    auto in = WriteTestFile("pos.wav", Wave(Fmt(2, 44100, 16) + Chunk("data", Ramp(10))));
    CWaveFile r;
    EXPECT_EQ(r.CurrentFrame(), -1);
    r.SetPath(in.string());
    ASSERT_TRUE(r.OpenRead());
    EXPECT_TRUE(r.CanMapData());
    EXPECT_EQ(r.DataOffset(), 12u + 24u + 8u);
    EXPECT_EQ(r.CurrentFrame(), 0);
    ASSERT_TRUE(r.SkipFrames(4));
    EXPECT_EQ(r.CurrentFrame(), 4);
    EXPECT_EQ(r.DataOffset(), 44u + 16u);
    std::int16_t s[2];
    ASSERT_TRUE(r.ReadSamples(s, 1));
    EXPECT_EQ(s[0], 4);
    EXPECT_FALSE(r.SkipFrames(5)); // would leave the data: back at its start
    EXPECT_EQ(r.CurrentFrame(), 0);
    ASSERT_TRUE(r.SkipFrames(9));
    ASSERT_TRUE(r.ReadSamples(s, 1));
    EXPECT_EQ(s[0], 9);
    EXPECT_EQ(r.CurrentFrame(), 10);
    EXPECT_FALSE(r.ReadSamples(s, 1));
    ASSERT_TRUE(r.Rewind());
    ASSERT_TRUE(r.ReadSamples(s, 1));
    EXPECT_EQ(s[1], 0);
}

TEST(AudioFile, OpenAndCloseFollowTheStateMachine)
{
    auto in = WriteTestFile("s.wav", Wave(Fmt(1, 44100, 16) + Data16({1, 2})));
    CWaveFile f;
    EXPECT_EQ(f.FormatCode(), kFormatUnsupported);
    EXPECT_FALSE(f.OpenRead()); // no path
    f.SetPath(in.string());
    ASSERT_TRUE(f.OpenRead());
    EXPECT_EQ(f.OpenState(), kAudioReading);
    EXPECT_FALSE(f.OpenRead());  // not closed
    EXPECT_FALSE(f.OpenWrite()); // not closed
    std::int16_t s[2];
    EXPECT_FALSE(f.WriteSamples(s, 1));
    EXPECT_TRUE(f.WriteSamples(s, 0)); // zero frames succeed at once
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.OpenState(), kAudioClosed);
    EXPECT_FALSE(f.ReadSamples(s, 1));
    // The format stays after closing, so the object can write what it read.
    EXPECT_EQ(f.Channels(), 1u);
    f.SetPath(TestPath("again.wav").string());
    ASSERT_TRUE(f.OpenWrite());
    EXPECT_EQ(f.OpenState(), kAudioWriting);
    EXPECT_FALSE(f.ReadSamples(s, 1));
    EXPECT_TRUE(f.Close());
    f.SetChannels(0);
    EXPECT_FALSE(f.OpenWrite());
}

TEST(AudioFile, AFileThatCannotBeCompletedIsNotWritten)
{
    auto target = WriteTestFile("t.wav", "previous");
    CWaveFile w;
    w.SetPath(target.string());
    w.SetChannels(1);
    w.SetBitsPerSample(16);
    w.SetSampleRate(48000.0f);
    w.SetFormatCode(kFormatPcm);
    ASSERT_TRUE(w.OpenWrite());
    std::int16_t s[4] = {1, 2, 3, 4};
    ASSERT_TRUE(w.WriteSamples(s, 4));
    EXPECT_EQ(ReadBytes(target), "previous"); // nothing replaced before the end
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(ReadBytes(target), Wave(Fmt(1, 48000, 16) + Data16({1, 2, 3, 4})));
    // A folder that does not exist: opening fails, nothing appears.
    w.SetPath(TestPath("none/x.wav").string());
    EXPECT_FALSE(w.OpenWrite());
    EXPECT_EQ(w.OpenState(), kAudioClosed);
}
