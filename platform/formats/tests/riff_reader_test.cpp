#include "platform/formats/disk_byte_file.h"
#include "platform/formats/riff_reader.h"
#include "platform/formats/testing/wave_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace wave_bytes;

namespace {

// "id" or "id:type", then the size, "*" when the size was cut to what is there.
std::string Describe(const RiffChunk& c)
{
    std::string s = IdText(c.id);
    if (c.listType) s += ":" + IdText(c.listType);
    s += "/" + std::to_string(c.size);
    if (c.Clamped()) s += "*";
    return s;
}

// Every chunk from the current one on in depth-first order; the step past
// the end must leave the reader on the last chunk.
std::vector<std::string> WalkAll(CRiffReader& r)
{
    std::vector<std::string> seen;
    do {
        seen.push_back(Describe(*r.Current()));
        if (seen.size() > 10000) break;
    } while (r.Walk() == 0);
    EXPECT_EQ(r.Status().code, kStatusNotFound);
    EXPECT_EQ(Describe(*r.Current()), seen.back());
    return seen;
}

std::uint32_t Id(std::string_view text)
{
    std::uint32_t id = 0;
    for (int i = 3; i >= 0; --i)
        id = id << 8 | static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    return id;
}

std::uint32_t OpenBytes(CRiffReader& r, std::string_view bytes)
{
    auto p = WriteTestFile("riff.bin", bytes);
    return r.Open(CreateAnsiFile, p.c_str());
}

// A small tree: fmt, an INFO list with an odd and a short item, data, a 1-byte chunk.
std::string SampleTree()
{
    return Wave(Chunk("fmt ", std::string(16, 'f')) +
                List("INFO", Chunk("INAM", "name!") + Chunk("ICMT", "abc")) + Chunk("data", "dddd") +
                Chunk("odd1", "x"));
}

} // namespace

TEST(RiffReader, WalksEveryChunkDepthFirst)
{
    CRiffReader r;
    ASSERT_EQ(OpenBytes(r, SampleTree()), 0u);
    EXPECT_EQ(r.FormSize(), 88u);
    std::vector<std::string> expected = {"RIFF:WAVE/88", "fmt /16", "LIST:INFO/30", "INAM/5",
                                         "ICMT/3",       "data/4",  "odd1/1"};
    EXPECT_EQ(WalkAll(r), expected);
}

TEST(RiffReader, FindsChunksByIdOrListTypeAnywhere)
{
    CRiffReader r;
    ASSERT_EQ(OpenBytes(r, SampleTree()), 0u);
    struct Case {
        const char* id;
        const char* found;
    } cases[] = {{"WAVE", "RIFF:WAVE/88"},
                 {"INFO", "LIST:INFO/30"},
                 {"ICMT", "ICMT/3"},
                 {"odd1", "odd1/1"},
                 {"fmt ", "fmt /16"}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.FindChunk(Id(c.id)), 0u) << c.id;
        EXPECT_EQ(Describe(*r.Current()), c.found);
    }
    // An absent id leaves the reader where it was.
    EXPECT_EQ(r.FindChunk(FourCC("zzzz")), kStatusNotFound);
    EXPECT_EQ(Describe(*r.Current()), "fmt /16");
}

TEST(RiffReader, NavigatesDownAcrossAndUp)
{
    CRiffReader r;
    ASSERT_EQ(OpenBytes(r, SampleTree()), 0u);
    EXPECT_EQ(r.Next(), kStatusNoChunk); // the form has no sibling
    EXPECT_EQ(r.Ascend(true), kStatusNoChunk);
    ASSERT_EQ(r.DescendList(), 0u);
    EXPECT_EQ(r.DescendList(), kStatusNoChunk); // fmt is not a list
    ASSERT_EQ(r.Next(), 0u);
    ASSERT_EQ(r.DescendList(), 0u);
    ASSERT_EQ(r.Next(), 0u);
    EXPECT_EQ(Describe(*r.Current()), "ICMT/3");
    EXPECT_EQ(r.Next(), kStatusNoChunk); // last in its list
    ASSERT_EQ(r.Ascend(false), 0u);      // on to the list's sibling
    EXPECT_EQ(Describe(*r.Current()), "data/4");
    ASSERT_EQ(r.Next(), 0u);
    EXPECT_EQ(r.Ascend(false), kStatusNoChunk); // the form has no sibling: stay
    EXPECT_EQ(Describe(*r.Current()), "odd1/1");
    ASSERT_EQ(r.Ascend(true), 0u);
    EXPECT_EQ(r.Depth(), 1u);
}

TEST(RiffReader, ReadsDataWithinTheChunk)
{
    CRiffReader r;
    ASSERT_EQ(OpenBytes(r, SampleTree()), 0u);
    EXPECT_EQ(r.OpenData(), kStatusNoChunk); // the form is a container
    ASSERT_EQ(r.FindChunk(FourCC("fmt ")), 0u);
    ASSERT_EQ(r.OpenData(), 0u);
    char b[32];
    EXPECT_EQ(r.ReadData(b, 18), 16u); // cut to the chunk; the data closes at its end
    EXPECT_FALSE(r.DataOpen());
    EXPECT_EQ(r.ReadData(b, 18), 0u);
    // The pad byte of an odd chunk belongs to it.
    ASSERT_EQ(r.FindChunk(FourCC("ICMT")), 0u);
    ASSERT_EQ(r.OpenData(), 0u);
    EXPECT_EQ(r.DataLength(), 4u);
    EXPECT_EQ(r.SkipData(1), 0u);
    EXPECT_EQ(r.ReadData(b, 2), 2u);
    EXPECT_EQ(std::string(b, 2), "bc");
    EXPECT_EQ(r.SkipData(5), kStatusNotFound); // outside: back at the start
    EXPECT_EQ(r.ReadData(b, 4), 4u);
    EXPECT_EQ(std::string(b, 4), std::string("abc\0", 4));
    EXPECT_EQ(r.CloseData(), kStatusNoChunk);
}

TEST(RiffReader, FormSizeIsCutToTheFileAndBoundsTheChunks)
{
    CRiffReader r;
    std::string body = "WAVE" + Chunk("aaaa", "12") + Chunk("bbbb", "34");
    // Claims more than the file holds: cut to file length - 8.
    ASSERT_EQ(OpenBytes(r, RawChunk("RIFF", 1000, body)), 0u);
    EXPECT_EQ(r.FormSize(), body.size());
    EXPECT_EQ(WalkAll(r), (std::vector<std::string>{"RIFF:WAVE/24*", "aaaa/2", "bbbb/2"}));
    // Claims less: what lies after the form is not part of it.
    ASSERT_EQ(OpenBytes(r, RawChunk("RIFF", 14, body)), 0u);
    EXPECT_EQ(WalkAll(r), (std::vector<std::string>{"RIFF:WAVE/14", "aaaa/2"}));
    // An empty chunk in the form's last 8 bytes is still a chunk.
    ASSERT_EQ(OpenBytes(r, Wave(Chunk("aaaa", "12") + Chunk("endx", ""))), 0u);
    EXPECT_EQ(WalkAll(r), (std::vector<std::string>{"RIFF:WAVE/22", "aaaa/2", "endx/0"}));
}

TEST(RiffReader, MalformedFilesNeverLeadOutsideTheFile)
{
    const std::string deep = [] {
        std::string inner = Chunk("leaf", "x");
        for (int i = 0; i < 200; ++i)
            inner = List("deep", inner);
        return Wave(inner);
    }();
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t openCode;
        std::vector<std::string> walk;
    } cases[] = {
        {"empty file", "", kStatusNotRiff, {}},
        {"shorter than a form header", "RIFF\x04\0\0\0WA", kStatusNotRiff, {}},
        {"another first id", "RIFX" + U32(4) + "WAVE", kStatusNotRiff, {}},
        {"form too small for its type", RawChunk("RIFF", 2, "WAVE"), 0, {"RIFF/2"}},
        {"chunk size past the end",
         Wave(RawChunk("data", 0xFFFFFFF0u, "1234")),
         0,
         {"RIFF:WAVE/16", "data/4*"}},
        {"chunk size that wraps 32 bits",
         Wave(Chunk("aaaa", "1") + RawChunk("bbbb", 0xFFFFFFFFu, "12")),
         0,
         {"RIFF:WAVE/24", "aaaa/1", "bbbb/2*"}},
        {"truncated chunk header", Wave(Chunk("aaaa", "12") + "bbbb\x01"), 0, {"RIFF:WAVE/19", "aaaa/2"}},
        {"truncated chunk header in a list",
         Wave(List("INFO", Chunk("INAM", "ab") + "ICM") + Chunk("next", "zz")),
         0,
         {"RIFF:WAVE/40", "LIST:INFO/17", "INAM/2", "next/2"}},
        {"list without room for its type",
         Wave(RawChunk("LIST", 2, "IN") + Chunk("aaaa", "zz")),
         0,
         {"RIFF:WAVE/24", "LIST/2", "aaaa/2"}},
        {"child larger than its list",
         Wave(List("INFO", RawChunk("INAM", 100, "abcd")) + Chunk("next", "zz")),
         0,
         {"RIFF:WAVE/38", "LIST:INFO/16", "INAM/4*", "next/2"}},
    };
    for (const Case& c : cases) {
        CRiffReader r;
        EXPECT_EQ(OpenBytes(r, c.bytes), c.openCode) << c.what;
        if (c.openCode != 0) {
            EXPECT_FALSE(r.IsOpen()) << c.what;
            EXPECT_STREQ(r.Status().source, CRiffReader::kName) << c.what;
            continue;
        }
        EXPECT_EQ(WalkAll(r), c.walk) << c.what;
        EXPECT_EQ(r.FindChunk(FourCC("none")), kStatusNotFound) << c.what;
    }
    // Lists nested deeper than the reader follows are passed over, not recursed into.
    CRiffReader r;
    ASSERT_EQ(OpenBytes(r, deep), 0u);
    std::vector<std::string> walk = WalkAll(r);
    EXPECT_EQ(walk.size(), CRiffReader::kMaxDepth);
    EXPECT_EQ(r.FindChunk(FourCC("leaf")), kStatusNotFound);
}

TEST(RiffReader, ReportsByteFileFailures)
{
    CRiffReader r;
    EXPECT_EQ(r.Open(CreateAnsiFile, nullptr), kStatusBadArgument);
    EXPECT_EQ(r.Open([] { return std::unique_ptr<CByteFile>(); }, "x"), kStatusNoMemory);
    EXPECT_EQ(r.Open(CreateAnsiFile, TestPath("missing.wav").c_str()), kStatusNotOpen);
    EXPECT_EQ(r.Status().source, nullptr); // copied from the byte file
    EXPECT_EQ(r.Walk(), kStatusNotOpen);
}

// A search ends at a chunk whose size field reaches the form's end: a list
// that claims more than the file holds is never searched for the chunks that
// belong at the top, and neither is the last list of the form.
TEST(RiffReader, FindChunkStopsAtAChunkReachingTheFormsEnd)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* id;
        bool found;
    } cases[] = {
        {"inside a list claiming more than the file",
         Wave(RawChunk("LIST", 5000, "INFO" + Chunk("abcd", "12"))), "abcd", false},
        {"inside a list in the middle", Wave(List("INFO", Chunk("abcd", "12")) + Chunk("zzzz", "3")), "abcd",
         true},
        {"after a list in the middle", Wave(List("INFO", Chunk("abcd", "12")) + Chunk("zzzz", "3")), "zzzz",
         true},
        {"inside the last list", Wave(Chunk("zzzz", "3") + List("INFO", Chunk("abcd", "12"))), "abcd", false},
        {"the list claiming more itself", Wave(RawChunk("LIST", 5000, "INFO" + Chunk("abcd", "12"))), "INFO",
         true},
        {"a chunk claiming more itself", Wave(Chunk("zzzz", "3") + RawChunk("abcd", 5000, "12")), "abcd",
         true},
    };
    for (const Case& c : cases) {
        auto p = WriteTestFile("stop.wav", c.bytes);
        CRiffReader r;
        ASSERT_EQ(r.Open(CreateAnsiFile, p.c_str()), 0u) << c.what;
        const std::uint32_t id = Le32(reinterpret_cast<const unsigned char*>(c.id));
        EXPECT_EQ(r.FindChunk(id), c.found ? 0u : kStatusNotFound) << c.what;
        if (!c.found) {
            EXPECT_EQ(r.Current()->id, kRiffId) << c.what; // back where it started
        }
    }
}

// ReadData returns the bytes the file delivered: a data chunk that claims more
// than the file holds gives what is there, and a file cut short after the data
// was opened gives what was left, with a failure status.
TEST(RiffReader, ReadDataReturnsTheBytesDelivered)
{
    auto claims = WriteTestFile("claims.wav", Wave(RawChunk("data", 1000, "0123456789")));
    CRiffReader r;
    ASSERT_EQ(r.Open(CreateAnsiFile, claims.c_str()), 0u);
    ASSERT_EQ(r.FindChunk(FourCC("data")), 0u);
    ASSERT_EQ(r.OpenData(), 0u);
    char b[1000];
    EXPECT_EQ(r.ReadData(b, sizeof b), 10u);
    EXPECT_EQ(std::string(b, 10), "0123456789");
    EXPECT_EQ(r.ReadData(b, sizeof b), 0u);

    // Larger than the stream's buffer, so the cut is not hidden by bytes read ahead.
    auto cut = WriteTestFile("cut.wav", Wave(Chunk("data", std::string(65536, 'd'))));
    CRiffReader s;
    ASSERT_EQ(s.Open(CreateAnsiFile, cut.c_str()), 0u);
    ASSERT_EQ(s.FindChunk(FourCC("data")), 0u);
    ASSERT_EQ(s.OpenData(), 0u);
    std::filesystem::resize_file(cut, 20 + 10000); // another writer cuts the file short
    std::vector<char> all(65536);
    EXPECT_EQ(s.ReadData(all.data(), all.size()), 10000u);
    EXPECT_NE(s.Status().code, 0u);
}
