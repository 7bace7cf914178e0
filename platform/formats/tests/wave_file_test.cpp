/*
 * Exercises CWaveFile end to end on real files: WriteTestFile lays out WAVE bytes built with the
 * wave_bytes helpers, CWaveFile reads or writes them, and CRiffReader reads results back chunk by
 * chunk, apart from CWaveFile, to check the layout. Writing goes set path and format, OpenWrite,
 * WriteSamples, Close; reading goes SetPath and OpenRead, or OpenForRead for the format alone.
 * Beyond samples, the tests follow markers through "cue " and "adtl", one loop and its pitch
 * through "smpl", chunks kept from a source file, refused opens and their errors, reuse of one
 * object and writes through a symbolic link.
 */
#include "platform/formats/disk_byte_file.h"
#include "platform/formats/riff_reader.h"
#include "platform/formats/testing/wave_test_files.h"
#include "platform/formats/wave/wave_file.h"
#include "platform/formats/wave/wave_form_text.h"
#include "platform/testing/sync_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <vector>

using namespace wave_bytes;

namespace {

// The top-level chunks of a file as "id" or "id:type".
std::vector<std::string> TopLevel(const std::filesystem::path& p)
{
    CRiffReader r;
    std::vector<std::string> ids;
    // Open and the reader's steps return 0 on success; a file that fails to open or has no
    // top-level list gives an empty list.
    if (r.Open(CreateAnsiFile, p.c_str()) != 0 || r.DescendList() != 0) return ids;
    do {
        const RiffChunk& c = *r.Current();
        // A chunk with a list type shows as e.g. "LIST:INFO", any other as its id alone.
        ids.push_back(IdText(c.id) + (c.listType ? ":" + IdText(c.listType) : ""));
    } while (r.Next() == 0);
    return ids;
}

// The content of the first chunk with id (or list type) in the file.
std::string ChunkContent(const std::filesystem::path& p, const char (&id)[5])
{
    CRiffReader r;
    std::vector<unsigned char> b;
    // FindChunk also matches a list by its type, as the "INFO" and "adtl" lookups rely on; any
    // failure returns an empty string, the same as a chunk with no content.
    if (r.Open(CreateAnsiFile, p.c_str()) != 0 || r.FindChunk(FourCC(id)) != 0 || r.ReadContent(&b) != 0)
        return {};
    return std::string(b.begin(), b.end());
}

// Writes a 16-bit file of the given frames through the public interface.
bool WriteWave(CWaveFile& w, const std::filesystem::path& p, std::uint16_t channels, std::uint16_t bits,
               const std::vector<std::int16_t>& samples, float rate = 44100.0f)
{
    w.SetPath(p.string());
    w.SetChannels(channels);
    w.SetBitsPerSample(bits);
    w.SetSampleRate(rate);
    w.SetFormatCode(kFormatPcm);
    if (!w.OpenWrite()) return false;
    // Frames are the interleaved samples divided by channels; Close runs even when writing failed,
    // and both must succeed.
    bool ok = w.WriteSamples(samples.data(), static_cast<std::uint32_t>(samples.size() / channels));
    return w.Close() && ok;
}

std::vector<std::int16_t> ReadAll(CWaveFile& r, const std::filesystem::path& p)
{
    r.SetPath(p.string());
    if (!r.OpenRead()) return {};
    // The buffer holds Frames() frames of Channels() samples each; any failed step yields an empty
    // vector.
    std::vector<std::int16_t> s(static_cast<std::size_t>(r.Frames()) * r.Channels());
    bool ok = r.ReadSamples(s.data(), r.Frames());
    r.Close();
    return ok ? s : std::vector<std::int16_t>{};
}

} // namespace

TEST(WaveFile, WritesChunksInTheirOrderWithMarkersLoopAndKeptChunks)
{
    // Besides fmt and data the source has an INFO list and an unknown "zarn" chunk, the two chunks
    // it keeps.
    auto in = WriteTestFile("in.wav", Wave(Fmt(1, 44100, 16) + Data16({1, 2}) +
                                           List("INFO", Chunk("INAM", "song")) + Chunk("zarn", "odd")));
    CWaveFile source;
    ASSERT_EQ(ReadAll(source, in), (std::vector<std::int16_t>{1, 2}));
    ASSERT_EQ(source.KeptChunks().size(), 2u);

    auto out = TestPath("out.wav");
    CWaveFile w;
    // Markers are position, length and name: a point, a region of 1000 frames, and one with no
    // name.
    AudioMarker markers[] = {{10, 0, "point"}, {20, 1000, "region"}, {30, 0, ""}};
    ASSERT_TRUE(w.SetMarkers(markers, 3));
    ASSERT_TRUE(w.SetLoop(AudioLoop{1, 3, 44100, 60, 0}));
    w.CopyOtherChunks(source);
    ASSERT_TRUE(WriteWave(w, out, 2, 16, {1, -1, 2, -2, 3, -3, 4, -4}));

    // Kept chunks come last in their input order, after fmt, data, smpl, "cue " and the adtl list.
    EXPECT_EQ(TopLevel(out),
              (std::vector<std::string>{"fmt ", "data", "smpl", "cue ", "LIST:adtl", "LIST:INFO", "zarn"}));
    // Format 1, 2 channels, byte rate 44100 * 2 * 2 = 176400, block align 2 * 2 = 4, 16 bits.
    EXPECT_EQ(ChunkContent(out, "fmt "), U16(1) + U16(2) + U32(44100) + U32(176400) + U16(4) + U16(16));
    EXPECT_EQ(ChunkContent(out, "INFO"), "INFO" + Chunk("INAM", "song"));
    EXPECT_EQ(ChunkContent(out, "zarn"), "odd");
    std::string cue = ChunkContent(out, "cue ");
    // A 32-bit count and one 24-byte cue point per marker, the unnamed one included.
    ASSERT_EQ(cue.size(), 4u + 3 * 24);
    // The first point: id 0, position 10, then "DATA", chunk and block starts of 0, and sample
    // offset 10 again.
    EXPECT_EQ(cue.substr(0, 4 + 24), U32(3) + U32(0) + U32(10) + "DATA" + U32(0) + U32(0) + U32(10));
    // Only named markers get a zero-terminated labl, and only the region gets an ltxt with its
    // length, purpose "rgn " and eight zero bytes; the third marker gets neither yet reads back
    // through its cue point.
    EXPECT_EQ(ChunkContent(out, "adtl"),
              "adtl" + Chunk("labl", U32(0) + std::string("point\0", 6)) +
                  Chunk("labl", U32(1) + std::string("region\0", 7)) +
                  Chunk("ltxt", U32(1) + U32(1000) + "rgn " + std::string(8, '\0')));

    CWaveFile r;
    EXPECT_EQ(ReadAll(r, out), (std::vector<std::int16_t>{1, -1, 2, -2, 3, -3, 4, -4}));
    ASSERT_EQ(r.GetMarkerCount(), 3u);
    AudioMarker back[3];
    r.GetMarkers(back, 3);
    EXPECT_EQ(back[0], markers[0]);
    EXPECT_EQ(back[1], markers[1]);
    EXPECT_EQ(back[2], markers[2]);
    EXPECT_EQ(r.GetLoop(), (AudioLoop{1, 3, 44100, 60, 0}));
    // A clean round trip needs no repairs on read.
    EXPECT_EQ(r.Repairs(), 0u);
}

TEST(WaveFile, OddLabelIsPaddedOutsideItsSize)
{
    auto out = TestPath("pad.wav");
    CWaveFile w;
    AudioMarker m{5, 0, "abcd"}; // 4 + 5 bytes with its zero: odd
    ASSERT_TRUE(w.SetMarkers(&m, 1));
    ASSERT_TRUE(WriteWave(w, out, 1, 16, {7}));
    std::string bytes = ReadBytes(out);
    // The labl size stays 9 while one zero byte follows outside it; the adtl content includes that
    // pad byte because the list's size spans it.
    std::string labl = "labl" + U32(9) + U32(0) + std::string("abcd\0", 5) + std::string(1, '\0');
    EXPECT_NE(bytes.find(labl), std::string::npos);
    EXPECT_EQ(ChunkContent(out, "adtl"), "adtl" + labl);
}

TEST(WaveFile, ReadsMarkersWithTheLastLabelAndRegionOfEachCue)
{
    // A 24-byte cue point whose position and sample offset are both pos.
    auto cue = [](std::uint32_t id, std::uint32_t pos) {
        return U32(id) + U32(pos) + "data" + U32(0) + U32(0) + U32(pos);
    };
    // Cue 7 has two labels and the later "second" wins, its ltxt gives it a length, the "note"
    // chunk changes nothing for cue 9, and none of these labels carries a zero terminator.
    auto in = WriteTestFile(
        "m.wav", Wave(Fmt(1, 48000, 16) + Data16({0}) + Chunk("cue ", U32(2) + cue(7, 100) + cue(9, 200)) +
                      List("adtl", Chunk("labl", U32(7) + "first") + Chunk("labl", U32(7) + "second") +
                                       Chunk("ltxt", U32(7) + U32(1000) + "rgn " + std::string(8, '\0')) +
                                       Chunk("note", U32(9) + "ignored") + Chunk("labl", U32(9) + "nine"))));
    CWaveFile r;
    r.SetPath(in.string());
    ASSERT_TRUE(r.OpenRead());
    ASSERT_EQ(r.GetMarkerCount(), 2u);
    AudioMarker m[3];
    r.GetMarkers(m, 3);
    // m[2] keeps its default, since only two cue points fill the array.
    EXPECT_EQ(m[0], (AudioMarker{100, 1000, "second"}));
    EXPECT_EQ(m[1], (AudioMarker{200, 0, "nine"}));
    EXPECT_EQ(m[2], AudioMarker{});
}

TEST(WaveFile, LoopPitchConvertsBothWays)
{
    auto smpl = [](std::uint32_t period, std::uint32_t note, std::uint32_t fraction) {
        // Fields in order: manufacturer, product, sample period, unity note, pitch fraction, SMPTE
        // format and offset, one loop, no sampler data, then the loop's id, type, start 10, end
        // 20, fraction and play count.
        return Chunk("smpl", U32(0) + U32(0) + U32(period) + U32(note) + U32(fraction) + U32(0) + U32(0) +
                                 U32(1) + U32(0) + U32(0) + U32(0) + U32(10) + U32(20) + U32(0) + U32(0));
    };
    // Only the low byte of the unity note counts, so 0x13C reads as 60; the fraction is a share of
    // 2^32 read as cents, 0x80000000 giving 50 and 4252017623 (0.99 * 2^32) giving 99.
    struct Read {
        std::uint32_t period, note, fraction;
        AudioLoop loop;
    } reads[] = {
        {20833, 60, 0, {10, 20, 47999, 60, 0}},
        {22675, 69, 0, {10, 20, 44100, 69, 0}},
        {22676, 0x13C, 0x80000000u, {10, 20, 44098, 0x3C, 50}},
        {22675, 59, 4252017623u, {10, 20, 44100, 59, 99}},
    };
    for (const Read& c : reads) {
        auto p = WriteTestFile("loop.wav",
                               Wave(Fmt(1, 44100, 16) + Data16({0}) + smpl(c.period, c.note, c.fraction)));
        CWaveFile r;
        r.SetPath(p.string());
        ASSERT_TRUE(r.OpenRead());
        EXPECT_EQ(r.GetLoop(), c.loop) << "period " << c.period;
    }
    // A rate gives the period in whole nanoseconds, 1e9 / 48000 = 20833.3 to 20833; negative fine
    // tune moves to the note below, -1 becoming note 59 plus 99 cents, and 120 cents carries into
    // note 61 with 20 cents, 0.2 * 2^32 = 858993459.
    struct Write {
        AudioLoop loop;
        std::uint32_t period, note, fraction;
    } writes[] = {
        {{1, 2, 48000, 60, 0}, 20833, 60, 0},
        {{1, 2, 44100, 60, 0}, 22675, 60, 0},
        {{1, 2, 44100, 60, -1}, 22675, 59, 4252017623u},
        {{1, 2, 44100, 60, 50}, 22675, 60, 2147483648u},
        {{1, 2, 44100, 0, -5}, 22675, 0, 0}, // nothing below note 0
        {{1, 2, 44100, 60, 120}, 22675, 61, 858993459u},
    };
    for (const Write& c : writes) {
        CWaveFile w;
        ASSERT_TRUE(w.SetLoop(c.loop));
        EXPECT_EQ(w.Sampler().samplePeriod, c.period);
        EXPECT_EQ(w.Sampler().midiUnityNote, c.note);
        EXPECT_EQ(w.Sampler().midiPitchFraction, c.fraction) << int(c.loop.fineTune);
        ASSERT_EQ(w.Loops().size(), 1u);
    }
    CWaveFile w;
    ASSERT_TRUE(w.SetLoop(AudioLoop{1, 2, 44100, 60, -1}));
    auto p = TestPath("tuned.wav");
    ASSERT_TRUE(WriteWave(w, p, 1, 16, {0, 0, 0}));
    CWaveFile r;
    r.SetPath(p.string());
    ASSERT_TRUE(r.OpenRead());
    // Fine tune -1 comes back as note 59 with 99 cents, not as 60 with -1.
    EXPECT_EQ(r.GetLoop(), (AudioLoop{1, 2, 44100, 59, 99}));
    ASSERT_TRUE(w.SetLoop(AudioLoop{5, 5, 44100, 60, 0})); // start == end: no loop
    EXPECT_TRUE(w.Loops().empty());
    EXPECT_EQ(w.GetLoop(), AudioLoop{});
}

// What a message says of a file's sample format: its kind, size and layout,
// and its channels, as the "fmt " chunk gives them.
TEST(WaveFile, TheFormOfItsSamplesIsToldInWords)
{
    // The 14 bytes after the 16-bit sub-format code, completing the sub-format field of the
    // extensible chunk.
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x72", 14);
    const struct {
        std::string fmt;
        const char* says;
    } cases[] = {
        {Fmt(2, 44100, 16), "16-bit PCM, 2 channels"},
        {Fmt(1, 48000, 24), "24-bit PCM, 1 channel"},
        {Fmt(2, 44100, 32, 8, 3), "32-bit float, 2 channels"},
        {FmtExtensible(2, 44100, 24, 1), "24-bit PCM in the extensible format, 2 channels"},
        {FmtExtensible(6, 48000, 16, 1), "16-bit PCM in the extensible format, 6 channels"},
        {FmtExtensible(1, 44100, 32, 3), "32-bit float in the extensible format, 1 channel"},
        {Fmt(2, 44100, 4, 2048, 0x11), "samples coded as format 0x0011, 2 channels"},
        // A sub-format of another family than the standard one.
        {Chunk("fmt ", U16(0xFFFE) + U16(2) + U32(44100) + U32(176400) + U16(4) + U16(16) + U16(22) +
                           U16(16) + U32(0) + U16(1) + guidTail),
         "samples of an unknown kind in the extensible format, 2 channels"},
        // An extensible chunk too short for its sub-format.
        {Chunk("fmt ", U16(0xFFFE) + U16(2) + U32(44100) + U32(176400) + U16(4) + U16(16)),
         "samples of an unknown kind in the extensible format, 2 channels"},
    };
    for (const auto& c : cases) {
        // OpenForRead is enough here, since the description needs only the format.
        auto p = WriteTestFile("form.wav", Wave(c.fmt + Chunk("data", std::string(48, '\0'))));
        CWaveFile f;
        ASSERT_TRUE(f.OpenForRead(p.c_str())) << c.says;
        // A plain format code is shown as four hex digits, 0x11 as "0x0011".
        EXPECT_EQ(DescribeWaveForm(f.Format()), c.says);
        f.CloseRead();
    }
}

// OpenForRead accepts all three, but OpenRead refuses each and leaves the object closed; float and
// an extensible chunk whose 22 extension bytes are zero report kFormatUnsupported, while 24-bit
// PCM keeps kFormatPcm.
TEST(WaveFile, UnsupportedSampleFormatsOpenOnlyAtTheFormatLevel)
{
    struct Case {
        const char* what;
        std::string fmt;
        std::uint32_t formatCode;
    } cases[] = {
        {"float", Fmt(1, 44100, 32, 4, 3), kFormatUnsupported},
        {"extensible",
         Chunk("fmt ", U16(0xFFFE) + U16(1) + U32(44100) + U32(88200) + U16(2) + U16(16) + U16(22) +
                           std::string(22, '\0')),
         kFormatUnsupported},
        {"24-bit PCM", Fmt(1, 44100, 24), kFormatPcm},
    };
    for (const Case& c : cases) {
        auto p = WriteTestFile("fmt.wav", Wave(c.fmt + Chunk("data", std::string(12, '\0'))));
        CWaveFile f;
        ASSERT_TRUE(f.OpenForRead(p.c_str())) << c.what;
        EXPECT_EQ(f.FormatCode(), c.formatCode) << c.what;
        f.CloseRead();
        f.SetPath(p.string());
        EXPECT_FALSE(f.OpenRead()) << c.what;
        EXPECT_EQ(f.OpenState(), kAudioClosed) << c.what;
    }
    // Writing needs a PCM format: an unsupported one copied over fails.
    CWaveFile w;
    w.SetPath(TestPath("never.wav").string());
    w.SetChannels(1);
    w.SetBitsPerSample(16);
    w.SetSampleRate(44100);
    EXPECT_FALSE(w.OpenWrite()); // a new object's format code is 3
    w.SetFormatCode(kFormatPcm);
    // Even with the PCM code, 24 bits is refused.
    w.SetBitsPerSample(24);
    EXPECT_FALSE(w.OpenWrite());
    // Neither refused open leaves a file behind.
    EXPECT_FALSE(std::filesystem::exists(TestPath("never.wav")));
}

TEST(WaveFile, ARefusedOpenSaysWhyAndCreatesNothing)
{
    // A byte rate of 30000 channels * 2 bytes * 96000 Hz = 5760000000 exceeds the 4294967295 a
    // 32-bit field holds, and 0.5 Hz is below the 1 Hz floor.
    struct Case {
        const char* what;
        std::uint32_t formatCode;
        std::uint16_t channels;
        std::uint16_t bits;
        float rate;
        const char* file; // nullptr: no path
        WaveError error;
    } cases[] = {
        {"float output", kFormatFloat, 2, 32, 44100.0f, "float.wav", WaveError::UnsupportedFormat},
        {"a new object's format", kFormatUnsupported, 2, 16, 44100.0f, "new.wav",
         WaveError::UnsupportedFormat},
        {"24-bit PCM", kFormatPcm, 2, 24, 44100.0f, "pcm24.wav", WaveError::UnsupportedFormat},
        {"no channels", kFormatPcm, 0, 16, 44100.0f, "none.wav", WaveError::NoChannels},
        {"no path", kFormatPcm, 2, 16, 44100.0f, nullptr, WaveError::NoPath},
        {"a rate below 1 Hz", kFormatPcm, 2, 16, 0.5f, "slow.wav", WaveError::FormatOutOfRange},
        {"a byte rate above 32 bits", kFormatPcm, 30000, 16, 96000.0f, "wide.wav",
         WaveError::FormatOutOfRange},
        {"a missing folder", kFormatPcm, 2, 16, 44100.0f, "missing/x.wav", WaveError::CannotCreate},
    };
    for (const Case& c : cases) {
        CWaveFile w;
        // Leaving the path unset gives the NoPath case.
        if (c.file) w.SetPath(TestPath(c.file).string());
        w.SetFormatCode(c.formatCode);
        w.SetChannels(c.channels);
        w.SetBitsPerSample(c.bits);
        w.SetSampleRate(c.rate);
        EXPECT_FALSE(w.OpenWrite()) << c.what;
        EXPECT_EQ(w.LastError(), c.error) << c.what;
        // No refused open may leave a file at its path.
        if (c.file) {
            EXPECT_FALSE(std::filesystem::exists(TestPath(c.file))) << c.what;
        }
    }

    // An open object refuses a second open; a 24-bit file opens at the format
    // level but has no converter.
    CWaveFile open;
    ASSERT_TRUE(WriteWave(open, TestPath("ok.wav"), 1, 16, {1, 2}));
    ASSERT_TRUE(open.OpenRead());
    // An object already open for reading refuses OpenWrite with NotClosed.
    EXPECT_FALSE(open.OpenWrite());
    EXPECT_EQ(open.LastError(), WaveError::NotClosed);
    // Six zero bytes are two mono 24-bit frames.
    auto p24 = WriteTestFile("in24.wav", Wave(Fmt(1, 44100, 24) + Chunk("data", std::string(6, '\0'))));
    CWaveFile r;
    r.SetPath(p24.string());
    EXPECT_FALSE(r.OpenRead());
    EXPECT_EQ(r.LastError(), WaveError::UnsupportedFormat);
}

TEST(WaveFile, ZeroFramesReadAndWriteAsAValidEmptyFile)
{
    auto p = TestPath("empty.wav");
    CWaveFile w;
    AudioMarker m{0, 0, "start"};
    ASSERT_TRUE(w.SetMarkers(&m, 1));
    // No samples still writes an empty data chunk, and the marker at position 0.
    ASSERT_TRUE(WriteWave(w, p, 2, 16, {}));
    EXPECT_EQ(ChunkContent(p, "data"), "");
    CWaveFile r;
    r.SetPath(p.string());
    ASSERT_TRUE(r.OpenRead());
    EXPECT_EQ(r.Frames(), 0u);
    EXPECT_EQ(r.Channels(), 2u);
    // Zero frames with a null buffer is a valid read.
    EXPECT_TRUE(r.ReadSamples(nullptr, 0));
    EXPECT_EQ(r.GetMarkerCount(), 1u);
    EXPECT_TRUE(r.Close());
}

TEST(WaveFile, EightBitFilesConvertAtTheBoundary)
{
    // Bytes 0x00, 0x80 and 0xFF read as (u - 128) * 256.
    auto in = WriteTestFile("u8.wav", Wave(Fmt(1, 22050, 8) + Chunk("data", std::string("\x00\x80\xFF", 3))));
    CWaveFile r;
    EXPECT_EQ(ReadAll(r, in), (std::vector<std::int16_t>{-32768, 0, 32512}));
    EXPECT_EQ(r.FrameBytes(), 1u);
    auto out = TestPath("u8out.wav");
    CWaveFile w;
    // Writing 8 bits keeps the high byte plus 128: -1 gives 0x7F, 32767 gives 0xFF, -32768 gives
    // 0x00.
    ASSERT_TRUE(WriteWave(w, out, 1, 8, {-1, 32767, -32768}, 22050));
    EXPECT_EQ(ChunkContent(out, "data"), std::string("\x7F\xFF\x00", 3));
    // Mono 8-bit: byte rate 22050 * 1 and block align 1.
    EXPECT_EQ(ChunkContent(out, "fmt "), U16(1) + U16(1) + U32(22050) + U32(22050) + U16(1) + U16(8));
}

TEST(WaveFile, AReusedObjectTakesEachFileAfresh)
{
    // One cue point of zeros gives one marker, the smpl chunk has manufacturer 7, period 20833,
    // note 61 and a loop from 3 to 9, and "junk" is the one kept chunk.
    auto looped = WriteTestFile(
        "a.wav",
        Wave(Fmt(1, 44100, 16) + Data16({1}) + Chunk("cue ", U32(1) + std::string(24, '\0')) +
             Chunk("smpl", U32(7) + U32(8) + U32(20833) + U32(61) + U32(0) + U32(0) + U32(0) + U32(1) +
                               U32(0) + U32(0) + U32(0) + U32(3) + U32(9) + U32(0) + U32(0)) +
             Chunk("junk", "x")));
    auto plain = WriteTestFile("b.wav", Wave(Fmt(2, 48000, 16) + Data16({1, 2, 3, 4})));
    CWaveFile f;
    ASSERT_EQ(ReadAll(f, looped).size(), 1u);
    EXPECT_EQ(f.GetMarkerCount(), 1u);
    EXPECT_EQ(f.KeptChunks().size(), 1u);
    EXPECT_TRUE(f.GetLoop().IsSet());
    // Reading the second file takes channels, rate, markers, kept chunks and loop from it alone.
    ASSERT_EQ(ReadAll(f, plain).size(), 4u);
    EXPECT_EQ(f.Channels(), 2u);
    EXPECT_EQ(f.SampleRate(), 48000.0f);
    EXPECT_EQ(f.GetMarkerCount(), 0u);
    EXPECT_TRUE(f.KeptChunks().empty());
    EXPECT_FALSE(f.GetLoop().IsSet());
    EXPECT_EQ(f.Sampler().manufacturer, 7u); // the header stays until a file brings its own
}

TEST(WaveFile, WritingToALinkWritesTheLinkedFileAndKeepsTheLink)
{
    // As editors save: the file the link leads to gets the new content,
    // synced before it takes that file's name, and the link stays a link.
    auto real = WriteTestFile("real take.wav", "not yet a wave");
    auto link = TestPath("take.wav");
    // The target is a bare filename, resolved in the link's own folder.
    std::filesystem::create_symlink(real.filename(), link);
    // Records syncs and renames made while it lives, for the check at the end.
    testing_support::FileSyncRecorder recorder;
    CWaveFile w;
    ASSERT_TRUE(WriteWave(w, link, 1, 16, {1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), real.filename());
    CWaveFile r;
    EXPECT_EQ(ReadAll(r, real), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_TRUE(recorder.SyncedBeforeRenameOnto(real));
}

// Kept chunks stay true of the file they are written into: "fact" counts its
// frames, a playlist of the input's cue ids is not carried over.
TEST(WaveFile, KeptChunksStayTrueOfTheNewFile)
{
    // fact sits before data here, a frame count of 999 followed by four more bytes, and the plst
    // entry refers to cue ids.
    auto in =
        WriteTestFile("counted.wav", Wave(Fmt(1, 44100, 16) + Chunk("fact", U32(999) + "more") +
                                          Data16({1, 2}) + Chunk("plst", U32(1) + U32(0) + U32(2) + U32(1)) +
                                          List("INFO", Chunk("INAM", "n"))));
    CWaveFile r;
    ASSERT_EQ(ReadAll(r, in).size(), 2u);
    CWaveFile w;
    w.CopyOtherChunks(r);
    auto out = TestPath("counted out.wav");
    ASSERT_TRUE(WriteWave(w, out, 1, 16, {1, 2, 3, 4, 5}));
    // fact moves after data, plst is dropped and INFO stays.
    EXPECT_EQ(TopLevel(out), (std::vector<std::string>{"fmt ", "data", "fact", "LIST:INFO"}));
    // The count becomes the 5 frames written, while the trailing "more" is kept as it was.
    EXPECT_EQ(ChunkContent(out, "fact"), U32(5) + "more");
}
