// The sample buffer: a 16-bit PCM file seen in place through a copy-on-write
// mapping, other files converted into anonymous memory, markers and the loop
// taken whatever becomes of the samples.

#include "platform/formats/wave/wave_file.h"
#include "platform/os/process.h"
#include "wavrate/job/sample_buffer.h"
#include "wavrate/job/tests/job_test_files.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace job_test;

namespace {

// Marker values are position, region length and label; the second marker's region runs 500 frames
// from frame 2000.
const std::vector<AudioMarker> kMarkers{{100, 0, "start"}, {2000, 500, "region"}};
const AudioLoop kLoop{1000, 3000, 44100, 62, 5};

// An audio file that opens with markers and a loop but whose samples cannot
// be read, as a file cut short under the reader would behave.
class UnreadableSamples final : public CAudioFile {
  public:
    UnreadableSamples() : CAudioFile(4096) {}
    // Reports 1000 frames of 8-bit mono PCM, so the buffer has samples to fetch, while ReadBytes
    // returns 0 bytes for every read.
    bool OpenForRead(const char*) override
    {
        frames_ = 1000;
        channels_ = 1;
        bitsPerSample_ = 8;
        sampleRate_ = 44100.0f;
        formatCode_ = kFormatPcm;
        return true;
    }
    bool OpenForWrite(const char*) override { return false; }
    void CloseRead() override {}
    bool CloseWrite() override { return false; }
    // Refuses mapping, so nothing but ReadBytes can supply the samples.
    bool CanMapData() const override { return false; }
    bool Rewind() override { return false; }
    bool SkipFrames(std::uint32_t) override { return false; }
    std::int64_t CurrentFrame() const override { return 0; }
    std::uint64_t DataOffset() const override { return 44; }
    std::size_t ReadBytes(void*, std::size_t) override { return 0; }
    bool WriteBytes(const void*, std::size_t) override { return false; }
    std::uint32_t GetMarkerCount() const override { return 2; }
    void GetMarkers(AudioMarker* m, std::uint32_t count) const override
    {
        // Copies at most the two markers that GetMarkerCount reports.
        for (std::uint32_t i = 0; i < count && i < 2; ++i)
            m[i] = kMarkers[i];
    }
    AudioLoop GetLoop() const override { return kLoop; }
};

struct Loaded {
    // The true argument is the same flag as the mapping column in the conversion cases; the file
    // stays beside the buffer for as long as it is used.
    CSampleBuffer16 buffer{true};
    CWaveFile file;
    bool ok = false;
};

void LoadTone(Loaded& l, const std::string& name, const Tone& tone)
{
    const auto p = CasePath(name);
    ASSERT_TRUE(WriteTone(p, tone));
    l.file.SetPath(p.string());
    // ASSERT_TRUE in a void helper returns only from the helper, so callers check ok themselves.
    l.ok = l.buffer.Load(l.file);
}

} // namespace

TEST(SampleBuffer, SixteenBitStereoIsSeenInPlaceAndWritingNeverReachesTheFile)
{
    Tone tone;
    tone.frames = 5000;
    tone.markers = kMarkers;
    tone.loop = kLoop;
    Loaded l;
    LoadTone(l, "stereo.wav", tone);
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.buffer.MappedFromFile());
    EXPECT_EQ(l.buffer.Frames(), 5000u);
    EXPECT_EQ(l.buffer.Channels(), 2);
    EXPECT_EQ(l.buffer.SampleRate(), 44100.0f);
    EXPECT_EQ(l.buffer.FrameBytes(), 4u);
    EXPECT_EQ(l.buffer.DataBytes(), 20000u);
    EXPECT_EQ(l.buffer.Markers(), kMarkers);
    EXPECT_EQ(l.buffer.Loop(), kLoop);
    // The buffer's bytes are the data chunk's bytes.
    const std::string bytes = Bytes(l.file.Path());
    // 12-byte RIFF header, then "fmt " as an 8-byte header plus a 16-byte PCM body, then the
    // 8-byte "data" header: 44 bytes before the samples.
    constexpr std::size_t kDataOffset = 12 + 24 + 8; // RIFF header, "fmt ", "data" header
    EXPECT_EQ(std::memcmp(l.buffer.Data(), bytes.data() + kDataOffset, 20000), 0);
    // Frame 4999, channel 1 of the interleaved stereo data is at index 2 × 4999 + 1.
    EXPECT_EQ(l.buffer.Samples()[2 * 4999 + 1], ToneSample(4999, 1));

    std::memset(l.buffer.Data(), 0x55, l.buffer.DataBytes());
    // The file's bytes are unchanged after the whole view was overwritten, so writes stay in the
    // private copy.
    EXPECT_EQ(Bytes(l.file.Path()), bytes);
    EXPECT_FALSE(l.buffer.Faulted());
}

TEST(SampleBuffer, OtherFilesAreConvertedIntoMemoryOfTheirOwn)
{
    struct Case {
        const char* what;
        std::uint16_t channels, bits;
        bool mapping;
    } cases[] = {
        {"8-bit mono, mapping", 1, 8, true},
        {"8-bit stereo, heap", 2, 8, false},
        {"16-bit stereo, heap", 2, 16, false},
    };
    for (const Case& c : cases) {
        Tone tone;
        tone.channels = c.channels;
        tone.bits = c.bits;
        tone.frames = 3000;
        const auto p = CasePath("other.wav");
        ASSERT_TRUE(WriteTone(p, tone));
        CWaveFile file;
        file.SetPath(p.string());
        CSampleBuffer16 buffer(c.mapping);
        ASSERT_TRUE(buffer.Load(file)) << c.what;
        // Only 16-bit data is seen in place, so 8-bit mono is not mapped even with mapping
        // allowed.
        EXPECT_FALSE(buffer.MappedFromFile()) << c.what;
        EXPECT_EQ(buffer.FrameBytes(), 2u * c.channels) << c.what;
        ASSERT_EQ(buffer.DataBytes(), 3000u * 2 * c.channels) << c.what;
        for (std::uint32_t n : {0u, 1234u, 2999u}) {
            // The last channel carries the largest offset and frequency, so a wrong stride or
            // channel order shows there.
            const std::int16_t want = ToneSample(n, c.channels - 1);
            // 8-bit files keep the high byte of each sample.
            const std::int16_t expected = c.bits == 8 ? static_cast<std::int16_t>((want >> 8) * 256) : want;
            EXPECT_EQ(buffer.Samples()[n * c.channels + c.channels - 1], expected)
                << c.what << " frame " << n;
        }
        // Writing over the whole buffer must succeed, since the memory belongs to the buffer.
        std::memset(buffer.Data(), 0, buffer.DataBytes()); // its own memory, writable
    }
}

TEST(SampleBuffer, AFileWithoutFramesLoadsItsMarkersAndLoopWithoutMemory)
{
    Tone tone;
    tone.frames = 0;
    tone.markers = kMarkers;
    tone.loop = kLoop;
    Loaded l;
    LoadTone(l, "empty.wav", tone);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.buffer.Frames(), 0u);
    // With no frames, no sample memory is set up at all.
    EXPECT_EQ(l.buffer.Data(), nullptr);
    EXPECT_EQ(l.buffer.DataBytes(), 0u);
    EXPECT_EQ(l.buffer.Markers(), kMarkers);
    EXPECT_EQ(l.buffer.Loop(), kLoop);
}

TEST(SampleBuffer, UnreadableSamplesFailTheLoadButTheMarkersAndLoopAreTaken)
{
    UnreadableSamples file;
    file.SetPath("unreadable.wav");
    CSampleBuffer16 buffer(true);
    EXPECT_FALSE(buffer.Load(file));
    EXPECT_EQ(buffer.Markers(), kMarkers);
    EXPECT_EQ(buffer.Loop(), kLoop);
    // The file is closed again even though the load failed.
    EXPECT_EQ(file.OpenState(), kAudioClosed);
}

TEST(SampleBuffer, RefusesWhatItCannotLoad)
{
    CSampleBuffer16 buffer(true);
    CWaveFile missing;
    missing.SetPath(CasePath("missing.wav").string());
    EXPECT_FALSE(buffer.Load(missing));
    EXPECT_FALSE(buffer.ReadFrom(nullptr));
    EXPECT_FALSE(buffer.WriteTo(nullptr));
    // Sample memory is counted in 32 bits.
    EXPECT_FALSE(buffer.Allocate(std::uint64_t{1} << 32, nullptr));
    // A zero-byte allocation succeeds and leaves no memory.
    EXPECT_TRUE(buffer.Allocate(0, nullptr));
    EXPECT_EQ(buffer.Data(), nullptr);
}

TEST(SampleBuffer, ResetEmptiesAndMarkerCountKeepsTheFirstMarkers)
{
    Tone tone;
    tone.markers = kMarkers;
    tone.loop = kLoop;
    Loaded l;
    LoadTone(l, "reset.wav", tone);
    ASSERT_TRUE(l.ok);
    // Shrinking keeps the first marker; MarkerAt returns null past the end.
    l.buffer.SetMarkerCount(1);
    ASSERT_EQ(l.buffer.Markers().size(), 1u);
    EXPECT_EQ(l.buffer.MarkerAt(0)->label, "start");
    EXPECT_EQ(l.buffer.MarkerAt(1), nullptr);
    l.buffer.SetMarkerCount(3);
    // Growing adds markers with empty labels.
    EXPECT_EQ(l.buffer.MarkerAt(2)->label, "");
    l.buffer.Reset();
    EXPECT_EQ(l.buffer.Data(), nullptr);
    EXPECT_EQ(l.buffer.Channels(), 0);
    EXPECT_EQ(l.buffer.SampleRate(), 0.0f);
    EXPECT_TRUE(l.buffer.Markers().empty());
    EXPECT_EQ(l.buffer.Loop(), AudioLoop{});
}

TEST(SampleBuffer, AMappedFileCutShortReadsAsZerosAndIsMarkedFaulted)
{
    constexpr const char* kTruncate = "/usr/bin/truncate";
    if (!std::filesystem::exists(kTruncate)) GTEST_SKIP() << "truncate is not installed";
    Tone tone;
    tone.frames = 44100;
    Loaded l;
    LoadTone(l, "cut.wav", tone);
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.buffer.MappedFromFile());
    ProcessOptions o;
    o.wait = true;
    o.hidden = true;
    o.allowOutsideInstallDir = true;
    // Cuts the mapped file down to 8192 bytes while the buffer still views it.
    ASSERT_EQ(StartProcess({kTruncate, "-s", "8192", l.file.Path()}, o).exitCode, 0);
    // Sample 80000 lies at byte 44 + 160000, far past the new 8192-byte end; reading it must give
    // 0 and set Faulted.
    EXPECT_EQ(l.buffer.Samples()[2 * 40000], 0); // past the new end
    EXPECT_TRUE(l.buffer.Faulted());
}
