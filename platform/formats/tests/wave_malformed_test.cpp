/*
 * Feeds CWaveFile hand-built malformed WAV images and checks how OpenRead answers each one.
 * EachFaultGivesItsStatus writes one image per case and compares the open result, LastError and
 * the repair flags. For files that open, it also compares frames, markers, loops, kept chunks and
 * labels, then reads every frame and expects one more read to fail.
 * EveryTruncationOpensWhatIsThereOrFailsCleanly cuts a file holding every interpreted chunk at
 * each length, from zero to full, and checks when it opens and how many frames it offers.
 */
#include "platform/formats/testing/wave_test_files.h"
#include "platform/formats/wave/wave_file.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wave_bytes;

namespace {

// One 24-byte cue point record: id, position, the data chunk id, two zero fields, and a sample
// offset equal to the position.
std::string Cue(std::uint32_t id, std::uint32_t pos)
{
    return U32(id) + U32(pos) + "data" + U32(0) + U32(0) + U32(pos);
}

// A 36-byte sampler header of nine 32-bit fields. All are fixed except the eighth, the number of
// loop records that follow, which lets a case claim more loops than the chunk holds.
std::string SmplHeader(std::uint32_t loops)
{
    return U32(0) + U32(0) + U32(22675) + U32(60) + U32(0) + U32(0) + U32(0) + U32(loops) + U32(0);
}

// One 24-byte loop record with start and end in its third and fourth fields; Loop(0, 1) has start
// differing from end.
std::string Loop(std::uint32_t start, std::uint32_t end)
{
    return U32(0) + U32(0) + U32(start) + U32(end) + U32(0) + U32(0);
}

// One channel of 16-bit samples, so a frame is 2 bytes and kData's two samples are two frames.
const std::string kFmt = Fmt(1, 44100, 16);
const std::string kData = Data16({100, 200});

// A file with every chunk the WAV file interprets, and two it keeps.
std::string FullFile()
{
    return Wave(kFmt + kData + Chunk("smpl", SmplHeader(1) + Loop(0, 1)) + Chunk("cue ", U32(1) + Cue(1, 1)) +
                List("adtl", Chunk("labl", U32(1) + "mark") +
                                 Chunk("ltxt", U32(1) + U32(1) + "rgn " + U32(0) + U32(0))) +
                List("INFO", Chunk("INAM", "name")) + Chunk("zarn", "kept"));
}

// The expected result of one case: whether OpenRead succeeds, LastError, the or-ed repair flags,
// then the counts of frames, markers, loops and kept chunks, and the non-empty labels in marker
// order.
struct Outcome {
    bool opens;
    WaveError error;
    std::uint32_t repairs;
    std::uint32_t frames, markers, loops, kept;
    std::vector<std::string> labels;
};

} // namespace

// Clamped data keeps only the whole frames present. A data chunk claiming 1000 bytes over a 4-byte
// payload gives 2 frames; one claiming 0xFFFFFFFF over 6 bytes gives 3. Repairs are compared in
// every case, so a refused file must report none.
TEST(WaveMalformed, EachFaultGivesItsStatus)
{
    struct Case {
        const char* what;
        std::string bytes;
        Outcome out;
    } cases[] = {
        {"shorter than 8 bytes", "RIFF\x04", {false, WaveError::NotRiff, 0, 0, 0, 0, 0, {}}},
        {"not RIFF", "RIFX" + U32(4) + "WAVE", {false, WaveError::NotRiff, 0, 0, 0, 0, 0, {}}},
        {"another form", Form("AVI ", kFmt + kData), {false, WaveError::NotWave, 0, 0, 0, 0, 0, {}}},
        {"no format", Wave(kData), {false, WaveError::NoFormat, 0, 0, 0, 0, 0, {}}},
        {"format shorter than 16 bytes",
         Wave(Chunk("fmt ", std::string(10, '\1')) + kData),
         {false, WaveError::FormatTruncated, 0, 0, 0, 0, 0, {}}},
        {"format header cut off",
         Wave(kData + "fmt \x10\0"),
         {false, WaveError::NoFormat, 0, 0, 0, 0, 0, {}}},
        {"no data", Wave(kFmt), {false, WaveError::NoData, 0, 0, 0, 0, 0, {}}},
        {"block align 0",
         Wave(Fmt(1, 44100, 16, 0xFFFF).replace(20, 2, U16(0)) + kData),
         {false, WaveError::BadBlockAlign, 0, 0, 0, 0, 0, {}}},
        {"block align not channels x bits / 8",
         Wave(Fmt(2, 44100, 16, 3) + kData),
         {false, WaveError::BadBlockAlign, 0, 0, 0, 0, 0, {}}},
        {"data longer than the file",
         Wave(kFmt + RawChunk("data", 1000, U32(0x00020001))),
         {true, WaveError::None, kRepairDataClamped, 2, 0, 0, 0, {}}},
        {"data size that wraps",
         Wave(kFmt + RawChunk("data", 0xFFFFFFFFu, U32(0) + U16(0))),
         {true, WaveError::None, kRepairDataClamped, 3, 0, 0, 0, {}}},
        {"form size that wraps",
         RawChunk("RIFF", 0xFFFFFFFFu, "WAVE" + kFmt + kData),
         {true, WaveError::None, 0, 2, 0, 0, 0, {}}},
        {"cue count past its chunk",
         Wave(kFmt + kData + Chunk("cue ", U32(100000) + Cue(1, 5))),
         {true, WaveError::None, kRepairCuesClamped, 2, 1, 0, 0, {}}},
        {"cue chunk without its count",
         Wave(kFmt + kData + Chunk("cue ", "\1\2")),
         {true, WaveError::None, kRepairCueTooShort, 2, 0, 0, 0, {}}},
        {"loop count past its chunk",
         Wave(kFmt + kData + Chunk("smpl", SmplHeader(0x7FFFFFFF) + Loop(0, 1))),
         {true, WaveError::None, kRepairLoopsClamped, 2, 0, 1, 0, {}}},
        {"sampler shorter than its header",
         Wave(kFmt + kData + Chunk("smpl", std::string(20, '\1'))),
         {true, WaveError::None, kRepairSamplerTooShort, 2, 0, 0, 0, {}}},
        {"labl and ltxt too short",
         Wave(kFmt + kData + Chunk("cue ", U32(1) + Cue(1, 5)) +
              List("adtl", Chunk("labl", "\1\0") + Chunk("ltxt", std::string(10, '\1')) +
                               Chunk("labl", U32(1) + "ok"))),
         {true, WaveError::None, kRepairLabelTooShort | kRepairTextTooShort, 2, 1, 0, 0, {"ok"}}},
        {"label without its zero",
         Wave(kFmt + kData + Chunk("cue ", U32(1) + Cue(1, 5)) + List("adtl", Chunk("labl", U32(1) + "abc"))),
         {true, WaveError::None, 0, 2, 1, 0, 0, {"abc"}}},
        {"label past its list",
         Wave(kFmt + kData + Chunk("cue ", U32(1) + Cue(1, 5)) +
              List("adtl", RawChunk("labl", 5000, U32(1) + "xy")) + Chunk("zarn", "k")),
         {true, WaveError::None, 0, 2, 1, 0, 1, {"xy"}}},
        {"kept chunk past the end",
         Wave(kFmt + kData + RawChunk("junk", 0x80000000u, "abc")),
         {true, WaveError::None, kRepairKeptChunkClamped, 2, 0, 0, 1, {}}},
        {"a list claiming more than the file opens it, holding the format and the data",
         Wave(RawChunk("LIST", 0x7FFFFFFF, "INFO" + kFmt + kData)),
         {false, WaveError::NoFormat, 0, 0, 0, 0, 0, {}}},
        {"a list holding the format and the data, then a chunk",
         Wave(List("INFO", kFmt + kData) + Chunk("zarn", "k")),
         {true, WaveError::None, kRepairListDropped, 2, 0, 0, 1, {}}},
        {"associated data ending at a nested list",
         Wave(kFmt + kData + Chunk("cue ", U32(2) + Cue(1, 0) + Cue(2, 1)) +
              List("adtl", Chunk("labl", U32(1) + std::string("one\0", 4)) +
                               List("zarn", Chunk("labl", U32(2) + "nested")) +
                               Chunk("labl", U32(2) + std::string("two\0", 4)))),
         {true, WaveError::None, 0, 2, 2, 0, 0, {"one"}}},
    };
    for (const Case& c : cases) {
        auto p = WriteTestFile("bad.wav", c.bytes);
        CWaveFile f;
        f.SetPath(p.string());
        bool opened = f.OpenRead();
        EXPECT_EQ(opened, c.out.opens) << c.what;
        EXPECT_EQ(f.LastError(), c.out.error) << c.what;
        EXPECT_EQ(f.Repairs(), c.out.repairs) << c.what;
        // A refused open must leave the object closed, so it can be opened again.
        if (!opened) {
            EXPECT_EQ(f.OpenState(), kAudioClosed) << c.what;
            continue;
        }
        EXPECT_EQ(f.Frames(), c.out.frames) << c.what;
        EXPECT_EQ(f.GetMarkerCount(), c.out.markers) << c.what;
        EXPECT_EQ(f.Loops().size(), c.out.loops) << c.what;
        EXPECT_EQ(f.KeptChunks().size(), c.out.kept) << c.what;
        // Labels are collected only from markers that carry one, so a case lists just the labels
        // that survived repair.
        std::vector<AudioMarker> m(f.GetMarkerCount());
        f.GetMarkers(m.data(), static_cast<std::uint32_t>(m.size()));
        std::vector<std::string> labels;
        for (const AudioMarker& x : m)
            if (!x.label.empty()) labels.push_back(x.label);
        EXPECT_EQ(labels, c.out.labels) << c.what;
        // Every case that opens is mono, so Frames() samples hold all the data.
        std::vector<std::int16_t> s(f.Frames());
        EXPECT_TRUE(f.ReadSamples(s.data(), f.Frames())) << c.what;
        // Once all frames are read, one more frame must fail, even where the data chunk claimed
        // more bytes than were delivered.
        EXPECT_FALSE(f.ReadSamples(s.data(), 1)) << c.what; // nothing beyond the data
    }
}

TEST(WaveMalformed, EveryTruncationOpensWhatIsThereOrFailsCleanly)
{
    const std::string full = FullFile();
    // 12 bytes of RIFF header and form type, then the format and data chunks; dataEnd - 4 is where
    // the data's four sample bytes begin.
    const std::size_t dataEnd = 12 + kFmt.size() + kData.size();
    for (std::size_t n = 0; n <= full.size(); ++n) {
        auto p = WriteTestFile("cut.wav", full.substr(0, n));
        CWaveFile f;
        f.SetPath(p.string());
        bool opened = f.OpenRead();
        // The file opens once the data chunk's header is there; its frames are the ones present.
        EXPECT_EQ(opened, n >= dataEnd - 4) << n;
        if (!opened) continue;
        // Whole 2-byte samples past the data header, capped at two: n = dataEnd - 4 or dataEnd - 3
        // gives 0, dataEnd - 2 or dataEnd - 1 gives 1, and dataEnd or more gives 2.
        EXPECT_EQ(f.Frames(), std::min<std::size_t>(2, (n - (dataEnd - 4)) / 2)) << n;
        std::vector<std::int16_t> s(f.Frames());
        EXPECT_TRUE(f.ReadSamples(s.data(), f.Frames())) << n;
        // Only the uncut file must open without repairs, with its one cue, the two chunks FullFile
        // keeps, and a set loop.
        if (n == full.size()) {
            EXPECT_EQ(f.Repairs(), 0u);
            EXPECT_EQ(f.GetMarkerCount(), 1u);
            EXPECT_EQ(f.KeptChunks().size(), 2u);
            EXPECT_TRUE(f.GetLoop().IsSet());
        }
    }
}
