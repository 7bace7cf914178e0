// WAV files we write are read by libsndfile and sox with the same samples,
// loop and cue markers; files they write are read by ours with the same
// samples. Both are test-only readers; a case skips when its tool is missing.

#include "platform/formats/testing/sox_run.h"
#include "platform/formats/testing/wave_test_files.h"
#include "platform/formats/wave/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#ifdef ZARN_HAVE_SNDFILE
#include <sndfile.h>
#endif

using namespace wave_bytes;
using sox_run::kSox;
using sox_run::RunSox;

namespace {


// Builds frames x channels interleaved samples that change from one to the next, so a reader that
// drops, swaps or reorders samples fails the comparison. Each sample is the low 16 bits of
// i*7919+12345, cast to int16: i=0 gives 12345, i=1 gives 20264, and i=3 gives 36102, which
// becomes -29434.
std::vector<std::int16_t> Pattern(std::uint32_t frames, std::uint16_t channels)
{
    // The size is computed in size_t, so frames*channels cannot overflow 32 bits.
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>((i * 7919u + 12345u) & 0xFFFF);
    return s;
}

// What an 8-bit file keeps of a 16-bit sample: its high byte.
std::vector<std::int16_t> HighBytes(std::vector<std::int16_t> s)
{
    // Clearing the low byte matches the 8-bit round trip through Sample8From16 and Sample16From8.
    // For example, 0x1234 is stored as 146 and read back as 0x1200, and -29434 (0x8D06) is stored
    // as 13 and read back as -29440 (0x8D00).
    for (std::int16_t& x : s)
        x = static_cast<std::int16_t>(static_cast<std::uint16_t>(x) & 0xFF00);
    return s;
}

// One file shape to write and check: a name printed with each failure, the channel count, the bits
// per sample, and whether the file gets the two markers, the loop and an INFO list.
struct Layout {
    const char* what;
    std::uint16_t channels, bits;
    bool markers, loop, info;
};

// Markers, loop and INFO each appear with both 8-bit and 16-bit layouts, so every extra chunk is
// checked alongside either sample encoding.
const Layout kLayouts[] = {
    {"16-bit mono", 1, 16, false, false, false},
    {"16-bit stereo with loop, markers and INFO", 2, 16, true, true, true},
    {"8-bit mono with loop and markers", 1, 8, true, true, false},
    {"8-bit stereo with INFO", 2, 8, false, false, true},
};

// A cue point at frame 10 and a 100-frame region at frame 250, both labelled; the checks below
// compare positions only.
const AudioMarker kMarkers[] = {{10, 0, "one"}, {250, 100, "two"}};
// Loop from frame 100 through frame 399 inclusive, with unity note 57 and no fine tune; start
// differs from end, so IsSet is true.
const AudioLoop kLoop{100, 399, 44100, 57, 0};
// 1000 frames, so both markers and the loop's last frame, 399, lie inside the data.
constexpr std::uint32_t kFrames = 1000;

// Writes a file of the layout with our WAV file; its INFO list comes from a kept chunk.
std::filesystem::path WriteOurs(const Layout& l, const std::string& name)
{
    CWaveFile w;
    if (l.markers) w.SetMarkers(kMarkers, 2);
    if (l.loop) w.SetLoop(kLoop);
    if (l.info) {
        // The kept INFO list comes from a real file: a one-sample mono WAV with an INFO list is
        // written, opened, closed, and then its chunks are copied into w.
        CWaveFile source;
        // The INAM text is built with an explicit length of 11, so its terminating zero byte is
        // part of the chunk; converting the literal alone would stop at that zero.
        auto with =
            WriteTestFile("info.wav", Wave(Fmt(1, 44100, 16) + Data16({0}) +
                                           List("INFO", Chunk("INAM", std::string("Zarn title\0", 11)))));
        source.SetPath(with.string());
        EXPECT_TRUE(source.OpenRead());
        source.Close();
        w.CopyOtherChunks(source);
    }
    // Path, channels, bits and format code are all set before OpenWrite, which refuses an empty
    // path, zero channels and the default kFormatUnsupported.
    auto p = TestPath(name);
    w.SetPath(p.string());
    w.SetChannels(l.channels);
    w.SetBitsPerSample(l.bits);
    w.SetSampleRate(44100.0f);
    w.SetFormatCode(kFormatPcm);
    EXPECT_TRUE(w.OpenWrite());
    auto s = Pattern(kFrames, l.channels);
    // WriteSamples counts frames, not samples; s holds kFrames x channels samples.
    EXPECT_TRUE(w.WriteSamples(s.data(), kFrames));
    EXPECT_TRUE(w.Close());
    return p;
}

// Opens p with the caller's r, so the caller can then ask r for its loop, markers and format. A
// file that fails to open gives an empty vector, which callers treat as failure. The vector is
// sized from the header's frame count, so ReadSamples must deliver every frame.
std::vector<std::int16_t> ReadOurs(const std::filesystem::path& p, CWaveFile& r)
{
    r.SetPath(p.string());
    if (!r.OpenRead()) return {};
    std::vector<std::int16_t> s(static_cast<std::size_t>(r.Frames()) * r.Channels());
    EXPECT_TRUE(r.ReadSamples(s.data(), r.Frames()));
    return s;
}


// The file's samples as sox decodes them, as signed 16-bit.
std::vector<std::int16_t> ReadWithSox(const std::filesystem::path& p)
{
    // sox writes headerless little-endian signed 16-bit samples to one scratch path that each call
    // overwrites; a failed run gives an empty vector.
    auto raw = TestPath("sox.raw");
    if (!RunSox({p.string(), "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", raw.string()})) return {};
    std::string b = ReadBytes(raw);
    // Samples are rebuilt from byte pairs, low byte first, so the result does not depend on the
    // host's byte order; an odd trailing byte is dropped. For example, bytes 0x39 and 0x30 give
    // 12345.
    std::vector<std::int16_t> s(b.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<unsigned char>(b[2 * i]) |
                                         static_cast<unsigned char>(b[2 * i + 1]) << 8);
    return s;
}

} // namespace

#ifdef ZARN_HAVE_SNDFILE
// Each layout must open in libsndfile with the same rate, channels, frame count, encoding and
// samples. It must also show a loop only when one was written, cues only when markers were, and a
// title only when INFO was copied. A failing ASSERT inside the loop ends the whole test, not just
// that layout.
TEST(WaveInterop, LibsndfileReadsWhatWeWrite)
{
    for (const Layout& l : kLayouts) {
        auto p = WriteOurs(l, "ours.wav");
        SF_INFO info{};
        SNDFILE* sf = sf_open(p.c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr) << l.what << ": " << sf_strerror(nullptr);
        EXPECT_EQ(info.samplerate, 44100) << l.what;
        EXPECT_EQ(info.channels, l.channels) << l.what;
        EXPECT_EQ(info.frames, kFrames) << l.what;
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, l.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16)
            << l.what;
        std::vector<std::int16_t> s(kFrames * l.channels);
        EXPECT_EQ(sf_readf_short(sf, s.data(), kFrames), kFrames) << l.what;
        auto expected = Pattern(kFrames, l.channels);
        // An 8-bit layout kept only each sample's high byte, and sf_readf_short returns that byte
        // in place, so HighBytes(expected) is the value to match.
        EXPECT_EQ(s, l.bits == 8 ? HighBytes(expected) : expected) << l.what;

        SF_INSTRUMENT inst{};
        // hasInstrument must equal l.loop: a layout without a loop gives no instrument data, and
        // one with a loop gives exactly one forward loop.
        bool hasInstrument = sf_command(sf, SFC_GET_INSTRUMENT, &inst, sizeof inst) == SF_TRUE;
        EXPECT_EQ(hasInstrument, l.loop) << l.what;
        if (hasInstrument) {
            EXPECT_EQ(inst.basenote, kLoop.unityNote) << l.what;
            EXPECT_EQ(inst.detune, 0) << l.what;
            ASSERT_EQ(inst.loop_count, 1) << l.what;
            EXPECT_EQ(inst.loops[0].mode, SF_LOOP_FORWARD) << l.what;
            EXPECT_EQ(inst.loops[0].start, kLoop.start) << l.what;
            // libsndfile reports the loop end one past the last looped frame.
            EXPECT_EQ(inst.loops[0].end, kLoop.end + 1) << l.what;
        }
        SF_CUES cues{};
        bool hasCues = sf_command(sf, SFC_GET_CUE, &cues, sizeof cues) == SF_TRUE;
        EXPECT_EQ(hasCues, l.markers) << l.what;
        if (hasCues) {
            ASSERT_EQ(cues.cue_count, 2u) << l.what;
            EXPECT_EQ(cues.cue_points[0].position, kMarkers[0].position) << l.what;
            EXPECT_EQ(cues.cue_points[1].position, kMarkers[1].position) << l.what;
            // For the region, the sample offset is checked as well, and it too must equal frame
            // 250.
            EXPECT_EQ(cues.cue_points[1].sample_offset, kMarkers[1].position) << l.what;
        }
        // sf_get_string returns null when there is no title; null is mapped to an empty string, so
        // a layout without INFO compares against "".
        const char* title = sf_get_string(sf, SF_STR_TITLE);
        EXPECT_EQ(title ? std::string(title) : std::string(), l.info ? "Zarn title" : "") << l.what;
        sf_close(sf);
    }
}

// The reverse direction: libsndfile writes a 500-frame file at 48000 Hz with one forward loop and
// one cue. Our reader must return the same samples (high bytes only for 8-bit), the rate, the
// loop, its unity note and the cue's position.
TEST(WaveInterop, WeReadWhatLibsndfileWrites)
{
    struct Case {
        const char* what;
        int format;
        int channels;
    } cases[] = {{"16-bit stereo", SF_FORMAT_PCM_16, 2}, {"8-bit mono", SF_FORMAT_PCM_U8, 1}};
    for (const Case& c : cases) {
        auto p = TestPath("theirs.wav");
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = c.channels;
        info.format = SF_FORMAT_WAV | c.format;
        SNDFILE* sf = sf_open(p.c_str(), SFM_WRITE, &info);
        ASSERT_NE(sf, nullptr) << c.what;
        SF_INSTRUMENT inst{};
        inst.basenote = 64;
        inst.velocity_hi = 127;
        inst.key_hi = 127;
        inst.loop_count = 1;
        // The loop is given in libsndfile's form, with end one past the last looped frame: 20 to
        // 81 here, which our reader reports as 20 to 80.
        inst.loops[0] = {SF_LOOP_FORWARD, 20, 81, 0};
        EXPECT_EQ(sf_command(sf, SFC_SET_INSTRUMENT, &inst, sizeof inst), SF_TRUE);
        SF_CUES cues{};
        cues.cue_count = 1;
        // Position and sample offset are both 33, so either field gives frame 33.
        cues.cue_points[0] = {1, 33, 0x61746164 /* "data" */, 0, 0, 33, "cue"};
        EXPECT_EQ(sf_command(sf, SFC_SET_CUE, &cues, sizeof cues), SF_TRUE);
        auto s = Pattern(500, static_cast<std::uint16_t>(c.channels));
        ASSERT_EQ(sf_writef_short(sf, s.data(), 500), 500);
        sf_close(sf);

        CWaveFile r;
        auto got = ReadOurs(p, r);
        // For the 8-bit case, libsndfile stores only the high byte of each pattern sample, so our
        // reader can return no more than HighBytes(s).
        EXPECT_EQ(got, c.format == SF_FORMAT_PCM_U8 ? HighBytes(s) : s) << c.what;
        EXPECT_EQ(r.SampleRate(), 48000.0f) << c.what;
        AudioLoop loop = r.GetLoop();
        EXPECT_EQ(loop.start, 20u) << c.what;
        EXPECT_EQ(loop.end, 80u) << c.what; // the last looped frame
        EXPECT_EQ(loop.unityNote, 64) << c.what;
        EXPECT_EQ(loop.sampleRate, 47999u)
            << c.what; // its sample period 20833 ns, as any reader of the period sees it
        ASSERT_EQ(r.GetMarkerCount(), 1u) << c.what;
        AudioMarker m;
        r.GetMarkers(&m, 1);
        EXPECT_EQ(m.position, 33u) << c.what;
    }
}
#else
TEST(WaveInterop, LibsndfileReadsWhatWeWrite)
{
    GTEST_SKIP() << "libsndfile is not installed";
}
#endif

// Inputs the reader repairs never give a file our peers refuse: each is
// written again as a conversion writes it (markers, loop and kept chunks
// carried over) and read by libsndfile and sox; an input opening with a list
// that claims more than the file holds is refused, so nothing is written.
TEST(WaveInterop, RepairedInputsGiveFilesOurPeersRead)
{
    // Mono 16-bit at 44100 Hz with three samples, so every case that opens yields three frames,
    // which libsndfile must report below.
    const std::string fmt = Fmt(1, 44100, 16), data = Data16({100, -200, 300});
    // One cue point, id 7 at frame 1; the playlist in the last case refers to the same id 7.
    const std::string cues = Chunk("cue ", U32(1) + U32(7) + U32(1) + "data" + U32(0) + U32(0) + U32(1));
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"a list claiming more than the file opens it, holding the format and the data",
         Wave(RawChunk("LIST", 0x7FFFFFFF, "INFO" + fmt + data)), false},
        {"a list holding the format and the data, then a chunk",
         Wave(List("INFO", fmt + data) + Chunk("zarn", "k")), true},
        {"an INFO list cut short at the end",
         Wave(fmt + data + RawChunk("LIST", 100, "INFO" + Chunk("INAM", std::string("name\0\0", 6)))), true},
        {"a fact chunk and a playlist of the cues",
         Wave(fmt + Chunk("fact", U32(999)) + data + cues + Chunk("plst", U32(1) + U32(7) + U32(2) + U32(1))),
         true},
    };
    for (const Case& c : cases) {
        auto in = WriteTestFile("repaired.wav", c.bytes);
        CWaveFile r;
        auto samples = ReadOurs(in, r);
        // An opened file here always has three samples, so an empty result from ReadOurs means the
        // input was refused.
        EXPECT_EQ(!samples.empty(), c.opens) << c.what;
        if (samples.empty()) continue;
        // Markers, loop and kept chunks pass from r to w as a conversion carries them, so whatever
        // the reader repaired is what gets written.
        std::vector<AudioMarker> markers(r.GetMarkerCount());
        r.GetMarkers(markers.data(), static_cast<std::uint32_t>(markers.size()));
        CWaveFile w;
        w.SetMarkers(markers.data(), static_cast<std::uint32_t>(markers.size()));
        w.SetLoop(r.GetLoop());
        w.CopyOtherChunks(r);
        auto out = TestPath("written.wav");
        w.SetPath(out.string());
        w.SetChannels(r.Channels());
        w.SetBitsPerSample(16);
        // 48000 differs from the input's 44100, so the libsndfile check below confirms the rate
        // this writer set.
        w.SetSampleRate(48000.0f);
        w.SetFormatCode(kFormatPcm);
        ASSERT_TRUE(w.OpenWrite()) << c.what;
        ASSERT_TRUE(w.WriteSamples(samples.data(), r.Frames())) << c.what;
        ASSERT_TRUE(w.Close()) << c.what;
#ifdef ZARN_HAVE_SNDFILE
        SF_INFO info{};
        SNDFILE* sf = sf_open(out.c_str(), SFM_READ, &info);
        EXPECT_NE(sf, nullptr) << c.what << ": " << sf_strerror(nullptr);
        if (sf) {
            EXPECT_EQ(info.frames, 3) << c.what;
            EXPECT_EQ(info.samplerate, 48000) << c.what;
            sf_close(sf);
        }
#endif
        // The sox comparison runs only where its binary exists; without it, each case still checks
        // our reading and writing.
        if (std::filesystem::exists(kSox)) {
            EXPECT_EQ(ReadWithSox(out), samples) << c.what;
        }
    }
}

TEST(WaveInterop, SoxReadsWhatWeWrite)
{
    if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
    for (const Layout& l : kLayouts) {
        auto p = WriteOurs(l, "ours.wav");
        auto expected = Pattern(kFrames, l.channels);
        EXPECT_EQ(ReadWithSox(p), l.bits == 8 ? HighBytes(expected) : expected) << l.what;
    }
}

// sox synthesizes two sines into a 16-bit signed stereo file and an 8-bit unsigned mono file. Our
// reader must report the channels, bits and frame count, and return the same samples as sox's own
// decode of that file.
TEST(WaveInterop, WeReadWhatSoxWrites)
{
    if (!std::filesystem::exists(kSox)) GTEST_SKIP() << "sox is not installed";
    struct Case {
        const char* what;
        std::vector<std::string> format;
        std::uint16_t channels, bits;
    } cases[] = {
        {"16-bit stereo", {"-c", "2", "-b", "16", "-e", "signed-integer"}, 2, 16},
        {"8-bit mono", {"-c", "1", "-b", "8", "-e", "unsigned-integer"}, 1, 8},
    };
    for (const Case& c : cases) {
        auto p = TestPath("sox.wav");
        std::vector<std::string> args{"-n", "-r", "44100"};
        args.insert(args.end(), c.format.begin(), c.format.end());
        // With -n as the input, the rate and format options before p apply to the output; synth
        // then fills 0.05 seconds with sines at 440 and 1000 Hz.
        args.insert(args.end(), {p.string(), "synth", "0.05", "sine", "440", "sine", "1000", "vol", "0.9"});
        ASSERT_TRUE(RunSox(args)) << c.what;
        CWaveFile r;
        auto ours = ReadOurs(p, r);
        EXPECT_EQ(r.Channels(), c.channels) << c.what;
        EXPECT_EQ(r.BitsPerSample(), c.bits) << c.what;
        // 0.05 seconds at 44100 Hz is 2205 frames.
        EXPECT_EQ(r.Frames(), 2205u) << c.what;
        EXPECT_EQ(ours, ReadWithSox(p)) << c.what;
    }
}
