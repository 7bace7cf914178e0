// Converted files as other programs see them: libsndfile reads the new rate,
// the frame count, the cue points and the sampler loop at their new places;
// sox reads the same rate, frames and samples as we do. Both are test-only
// readers; a case skips when its tool is missing.

#include "platform/formats/wave/wave_file.h"
#include "platform/formats/testing/sox_run.h"
#include "wavrate/job/conversion_job.h"
#include "wavrate/job/tests/job_test_files.h"

#include <gtest/gtest.h>

#ifdef ZARN_HAVE_SNDFILE
#include <sndfile.h>
#endif

using namespace job_test;
using sox_run::kSox;
using sox_run::RunSox;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    Tone tone;
    float to;
    std::uint32_t frames;
    std::vector<AudioMarker> markers; // at the new rate
    AudioLoop loop;                   // at the new rate
};

const Case kCases[] = {
    {"stereo 16-bit 44.1 kHz to 48 kHz",
     {2, 44100.0f, 16, 44100, {{0, 0, "start"}, {22050, 4410, "middle"}}, {11025, 33075, 44100, 60, 0}},
     48000.0f,
     48001,
     {{0, 0, "start"}, {24000, 4800, "middle"}},
     // The sampler chunk holds the rate as a period of 20833 ns, which reads back as 47999 Hz.
     {12000, 36000, 47999, 60, 0}},
    {"mono 8-bit 48 kHz to 44.1 kHz",
     {1, 48000.0f, 8, 96000, {{48000, 0, "second"}}, {1000, 2000, 48000, 72, 0}},
     44100.0f,
     88200,
     {{44099, 0, "second"}}, // 48000 x 0.91874999, truncated
     {918, 1837, 44100, 72, 0}},
};

fs::path Convert(const Case& c, const char* name)
{
    const fs::path in = CasePath(std::string(name) + "-in.wav"), out = CasePath(std::string(name) + ".wav");
    EXPECT_TRUE(WriteTone(in, c.tone)) << c.what;
    CConversionJob job;
    job.SetInput(in.c_str());
    job.SetOutput(out.c_str());
    job.SetTargetRate(c.to);
    EXPECT_TRUE(RunToEnd(job)) << c.what;
    EXPECT_EQ(job.ErrorCode(), kJobOk) << c.what << ": " << job.ErrorDetail();
    return out;
}

std::vector<std::int16_t> OurSamples(const fs::path& p)
{
    CWaveFile f;
    f.SetPath(p.string());
    if (!f.OpenRead()) return {};
    std::vector<std::int16_t> s(std::size_t{f.Frames()} * f.Channels());
    if (!f.ReadSamples(s.data(), f.Frames())) s.clear();
    f.Close();
    return s;
}


} // namespace

#ifdef ZARN_HAVE_SNDFILE
TEST(JobInterop, LibsndfileReadsTheNewRateFramesCuesAndLoop)
{
    for (const Case& c : kCases) {
        const fs::path out = Convert(c, "sndfile");
        SF_INFO info{};
        SNDFILE* sf = sf_open(out.c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr) << c.what << ": " << sf_strerror(nullptr);
        EXPECT_EQ(info.samplerate, static_cast<int>(c.to)) << c.what;
        EXPECT_EQ(info.frames, c.frames) << c.what;
        EXPECT_EQ(info.channels, c.tone.channels) << c.what;
        std::vector<std::int16_t> samples(std::size_t{c.frames} * c.tone.channels);
        EXPECT_EQ(sf_readf_short(sf, samples.data(), c.frames), c.frames) << c.what;
        EXPECT_EQ(samples, OurSamples(out)) << c.what;

        SF_CUES cues{};
        ASSERT_EQ(sf_command(sf, SFC_GET_CUE, &cues, sizeof cues), SF_TRUE) << c.what;
        ASSERT_EQ(cues.cue_count, c.markers.size()) << c.what;
        for (std::size_t i = 0; i < c.markers.size(); ++i) {
            EXPECT_EQ(cues.cue_points[i].position, c.markers[i].position) << c.what;
            EXPECT_EQ(cues.cue_points[i].sample_offset, c.markers[i].position) << c.what;
        }
        SF_INSTRUMENT inst{};
        ASSERT_EQ(sf_command(sf, SFC_GET_INSTRUMENT, &inst, sizeof inst), SF_TRUE) << c.what;
        EXPECT_EQ(inst.basenote, c.loop.unityNote) << c.what;
        ASSERT_EQ(inst.loop_count, 1) << c.what;
        EXPECT_EQ(inst.loops[0].start, c.loop.start) << c.what;
        // libsndfile reports the loop end one past the last looped frame.
        EXPECT_EQ(inst.loops[0].end, c.loop.end + 1) << c.what;
        sf_close(sf);

        // Region lengths and labels, which libsndfile does not report, as we read them back.
        CWaveFile f;
        f.SetPath(out.string());
        ASSERT_TRUE(f.OpenRead()) << c.what;
        std::vector<AudioMarker> markers(f.GetMarkerCount());
        f.GetMarkers(markers.data(), static_cast<std::uint32_t>(markers.size()));
        EXPECT_EQ(markers, c.markers) << c.what;
        EXPECT_EQ(f.GetLoop(), c.loop) << c.what;
    }
}
#else
TEST(JobInterop, LibsndfileReadsTheNewRateFramesCuesAndLoop)
{
    GTEST_SKIP() << "libsndfile is not installed";
}
#endif

TEST(JobInterop, SoxReadsTheNewRateFramesAndSamples)
{
    if (!fs::exists(kSox)) GTEST_SKIP() << "sox is not installed";
    for (const Case& c : kCases) {
        const fs::path out = Convert(c, "sox");
        // sox copies the file as it reads it, into a plain 16-bit file of its own.
        const fs::path copy = CasePath("sox-copy.wav");
        ASSERT_TRUE(RunSox({out.string(), "-b", "16", "-e", "signed-integer", copy.string()})) << c.what;
        CWaveFile f;
        f.SetPath(copy.string());
        ASSERT_TRUE(f.OpenRead()) << c.what;
        EXPECT_EQ(f.SampleRate(), c.to) << c.what;
        EXPECT_EQ(f.Frames(), c.frames) << c.what;
        EXPECT_EQ(f.Channels(), c.tone.channels) << c.what;
        f.Close();
        EXPECT_EQ(OurSamples(copy), OurSamples(out)) << c.what;
    }
}
