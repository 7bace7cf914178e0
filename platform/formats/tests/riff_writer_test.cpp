/*
 * Tests CRiffWriter, which writes a RIFF form through a CByteFile made by the factory passed to
 * Create. Chunks and lists are added inside the form, and their sizes are written back as each one
 * is closed. BudgetFile wraps a CAnsiFile and refuses writes past a byte budget with ENOSPC, to
 * test a failed write. HeaderOnlyFile keeps the first 64 bytes in a caller's string and only
 * counts the rest, so a form near 4 GiB can be written without a disk. Calls go Create, CreateList
 * or CreateChunk, Write, Ascend or AscendList, then Close, which finishes whatever is still open.
 */
#include "platform/formats/disk_byte_file.h"
#include "platform/formats/riff_writer.h"
#include "platform/formats/testing/wave_test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace wave_bytes;

namespace {

// A byte file on disk whose writes fail once a byte budget is spent, as on a full disk.
class BudgetFile final : public CByteFile {
  public:
    // The budget counts bytes, not items.
    explicit BudgetFile(std::size_t budget) : budget_(budget) {}
    std::uint32_t Open(const char* path, int mode) override { return Mirror(inner_.Open(path, mode)); }
    std::uint32_t Close() override { return Mirror(inner_.Close()); }
    std::size_t Read(void* b, std::size_t s, std::size_t n) override { return Mirror(inner_.Read(b, s, n)); }
    std::size_t Write(const void* b, std::size_t s, std::size_t n) override
    {
        // A write over the remaining budget is refused whole. Nothing reaches the inner file, the
        // status gets ENOSPC with a null source, and the budget is not reduced. With a budget of
        // 30, the test's 100-byte write fails and a later 4-byte write fits.
        if (s * n > budget_) {
            status_ = MakeStatus(nullptr, ENOSPC);
            return 0;
        }
        budget_ -= s * n;
        return Mirror(inner_.Write(b, s, n));
    }
    int Seek(std::int64_t o, int origin) override { return Mirror(inner_.Seek(o, origin)); }
    std::int64_t Tell() override { return Mirror(inner_.Tell()); }
    // Path and Abandon forward without touching the status.
    const char* Path() const override { return inner_.Path(); }
    void Abandon() override { inner_.Abandon(); }

  private:
    // Copies the inner file's status after each forwarded call, so the wrapper's Status reports
    // what CAnsiFile reported.
    template <typename T> T Mirror(T result)
    {
        status_ = inner_.Status();
        return result;
    }
    CAnsiFile inner_;
    std::size_t budget_;
};

// A byte file that keeps only its first bytes (the headers) and counts the
// rest, so that a form of gigabytes is written without a disk.
class HeaderOnlyFile final : public CByteFile {
  public:
    // The caller's string must be at least kKept bytes long, as the test makes it. Bytes past
    // offset 64 are only counted.
    static constexpr std::size_t kKept = 64;
    explicit HeaderOnlyFile(std::string* head) : head_(head) {}
    // Open, Close and Read always succeed with status 0; Read delivers nothing.
    std::uint32_t Open(const char*, int) override { return Ok(0); }
    std::uint32_t Close() override { return Ok(0); }
    std::size_t Read(void*, std::size_t, std::size_t) override { return Ok(0); }
    std::size_t Write(const void* b, std::size_t s, std::size_t n) override
    {
        // The product is taken in 64 bits so that a count near 4 GiB does not wrap. The copy stops
        // at kKept, but position_ advances by every byte, so Tell gives the full length.
        const std::uint64_t bytes = std::uint64_t{s} * n;
        for (std::uint64_t i = 0; i < bytes && position_ + i < kKept; ++i)
            (*head_)[position_ + i] = static_cast<const char*>(b)[i];
        position_ += bytes;
        return Ok(n);
    }
    int Seek(std::int64_t o, int origin) override
    {
        // From the current place o is added; every other origin is taken from the start. After a
        // seek back, a write lands on the kept header bytes, so the sizes written at Close show up
        // in head.
        position_ = static_cast<std::uint64_t>(o) + (origin == kSeekCurrent ? position_ : 0);
        return Ok(0);
    }
    std::int64_t Tell() override { return Ok(static_cast<std::int64_t>(position_)); }
    const char* Path() const override { return "header only"; }
    void Abandon() override {}

  private:
    template <typename T> T Ok(T result)
    {
        status_ = MakeStatus(nullptr, 0);
        return result;
    }
    std::string* head_;
    std::uint64_t position_ = 0;
};

const std::uint32_t kWave = FourCC("WAVE");
const std::uint32_t kInfo = FourCC("INFO");
const std::uint32_t kAbcd = FourCC("abcd");

} // namespace

// Create opens the form with size 4, for "WAVE" alone.
TEST(RiffWriter, KeepsEverySizeAndPadsOddChunks)
{
    auto p = TestPath("sizes.wav");
    CRiffWriter w;
    ASSERT_EQ(w.Create(CreateAnsiFile, p.c_str(), kWave), 0u);
    EXPECT_EQ(w.Current()->size, 4u);
    ASSERT_EQ(w.CreateList(kInfo), 0u);
    ASSERT_EQ(w.CreateChunk(kAbcd), 0u);
    ASSERT_EQ(w.Write("xyz", 3), 0u);
    ASSERT_EQ(w.Ascend(), 0u);
    EXPECT_EQ(w.Current()->size, 16u); // INFO + chunk header + 3 bytes + pad
    ASSERT_EQ(w.AscendList(), 0u);
    EXPECT_EQ(w.Current()->size, 4u + 24u);       // the form grew by 24 for the list
    EXPECT_EQ(w.AscendList(), kStatusWrongState); // only Close ends the form
    ASSERT_EQ(w.Close(), 0u);
    // The chunk's own size field stays 3, without the pad byte. The list's 16 and the form's 28
    // include the pad, and the file is 36 bytes.
    std::string expected = "RIFF" + U32(28) + "WAVE" + "LIST" + U32(16) + "INFO" + "abcd" + U32(3) + "xyz" +
                           std::string(1, '\0');
    EXPECT_EQ(ReadBytes(p), expected);
}

TEST(RiffWriter, CloseCompletesAnOpenChunkInsideAnOpenList)
{
    auto p = TestPath("open.wav");
    CRiffWriter w;
    ASSERT_EQ(w.Create(CreateAnsiFile, p.c_str(), kWave), 0u);
    ASSERT_EQ(w.CreateList(kInfo), 0u);
    ASSERT_EQ(w.CreateChunk(kAbcd), 0u);
    ASSERT_EQ(w.Write("12345", 5), 0u);
    EXPECT_FALSE(std::filesystem::exists(p)); // nothing under the name before it is complete
    // Close alone ends the 5-byte chunk with its pad and then the INFO list, giving the same bytes
    // as the Wave, List and Chunk builders.
    ASSERT_EQ(w.Close(), 0u);
    EXPECT_EQ(ReadBytes(p), Wave(List("INFO", Chunk("abcd", "12345"))));
}

TEST(RiffWriter, AlignmentDecidesThePad)
{
    auto p = TestPath("align.wav");
    CRiffWriter w;
    // Accepted alignments lie between 1 and 32768: both 0 and 32769 are refused.
    EXPECT_EQ(w.SetAlignment(32769), kStatusBadArgument);
    EXPECT_EQ(w.SetAlignment(0), kStatusBadArgument);
    ASSERT_EQ(w.SetAlignment(4), 0u);
    ASSERT_EQ(w.Create(CreateAnsiFile, p.c_str(), kWave), 0u);
    ASSERT_EQ(w.CreateChunk(kAbcd), 0u);
    ASSERT_EQ(w.Write("12345", 5), 0u);
    ASSERT_EQ(w.Ascend(), 0u);
    ASSERT_EQ(w.CreateChunk(FourCC("none")), 0u); // empty: no pad
    ASSERT_EQ(w.Close(), 0u);
    // With alignment 4, the 5 data bytes get 3 pad bytes. The form size is 4 for "WAVE", plus 16
    // for the padded chunk, plus 8 for the empty chunk, which needs no pad because 0 is already a
    // multiple of 4.
    EXPECT_EQ(ReadBytes(p), "RIFF" + U32(4 + 16 + 8) + "WAVE" + "abcd" + U32(5) + "12345" +
                                std::string(3, '\0') + "none" + U32(0));
}

// The steps run in order on one writer, and each depends on the state the one before left. The
// status code always equals the returned code, with severity 2 for a failure and 0 for kStatusOk.
// A list opened inside an open chunk gives kStatusNotRiff rather than kStatusWrongState.
TEST(RiffWriter, RefusesCallsOutOfOrder)
{
    CRiffWriter w;
    EXPECT_EQ(w.CreateChunk(kAbcd), kStatusBadArgument); // no byte file yet
    ASSERT_EQ(w.Create(CreateAnsiFile, TestPath("order.wav").c_str(), kWave), 0u);
    struct Step {
        const char* what;
        // A plain function pointer is enough, because lambdas without captures convert to one.
        std::uint32_t (*call)(CRiffWriter&);
        std::uint32_t code;
    } steps[] = {
        {"ascend without a chunk", [](CRiffWriter& x) { return x.Ascend(); }, kStatusWrongState},
        {"write without a chunk", [](CRiffWriter& x) { return x.Write("a", 1); }, kStatusWrongState},
        {"a container id as list type", [](CRiffWriter& x) { return x.CreateList(kListId); },
         kStatusBadArgument},
        {"open a chunk", [](CRiffWriter& x) { return x.CreateChunk(kAbcd); }, kStatusOk},
        {"a second chunk", [](CRiffWriter& x) { return x.CreateChunk(kAbcd); }, kStatusWrongState},
        {"a list inside a chunk", [](CRiffWriter& x) { return x.CreateList(kInfo); }, kStatusNotRiff},
        {"close a list with a chunk open", [](CRiffWriter& x) { return x.AscendList(); }, kStatusWrongState},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.call(w), s.code) << s.what;
        EXPECT_EQ(w.Status().code, s.code) << s.what;
        EXPECT_EQ(w.Status().severity, s.code ? 2u : 0u) << s.what;
    }
    // Close succeeds with the chunk from the steps still open.
    EXPECT_EQ(w.Close(), 0u);
}

TEST(RiffWriter, AFailedWriteLeavesNoFileBehind)
{
    auto p = WriteTestFile("full.wav", "old");
    auto filesInFolder = [&] {
        return std::distance(std::filesystem::directory_iterator(p.parent_path()), {});
    };
    const auto before = filesInFolder();
    CRiffWriter w;
    auto factory = [] { return std::unique_ptr<CByteFile>(new BudgetFile(30)); };
    ASSERT_EQ(w.Create(factory, p.c_str(), kWave), 0u);
    ASSERT_EQ(w.CreateChunk(kAbcd), 0u);
    EXPECT_EQ(w.Write(std::string(100, 'x').data(), 100), kStatusWriteFailed);
    // The refused 100-byte write adds nothing to the chunk's size.
    EXPECT_EQ(w.Current()->size, 0u);  // nothing counted
    ASSERT_EQ(w.Write("abcd", 4), 0u); // the position was restored: later writes still fit
    // Close reports the failure. The target keeps "old" and the folder keeps its entry count, so
    // the failed output is neither under the name nor beside it.
    EXPECT_EQ(w.Close(), kStatusWriteFailed);
    EXPECT_EQ(ReadBytes(p), "old");
    EXPECT_EQ(filesInFolder(), before);
}

// The form's size is a 32-bit field: a write that would take it past 4 GiB
// (pad byte included) is refused with code 33 and nothing counted, and the
// file closes with the sizes of what was written.
TEST(RiffWriter, AFormPastFourGigabytesIsRefusedWithCode33)
{
    std::string head(HeaderOnlyFile::kKept, '\0');
    auto factory = [&head] { return std::unique_ptr<CByteFile>(new HeaderOnlyFile(&head)); };
    CRiffWriter w;
    ASSERT_EQ(w.Create(factory, "big.wav", kWave), 0u);
    ASSERT_EQ(w.CreateChunk(FourCC("data")), 0u);
    constexpr std::size_t kMiB = 1u << 20;
    const std::vector<char> block(kMiB);
    std::size_t accepted = 0;
    // Counts accepted 1 MiB writes up to the first refusal.
    while (w.Write(block.data(), kMiB) == 0)
        ++accepted;
    // The refusal is reported as kStatusBadArgument at severity 2.
    EXPECT_EQ(w.Status().code, kStatusBadArgument);
    EXPECT_EQ(w.Status().severity, 2u);
    // Form size 4, plus the 8-byte data header, gives 12. Adding 4095 MiB, which is 4293918720
    // bytes, gives 4293918732. One more MiB would make 4294967308, past 0xFFFFFFFF, which is
    // 4294967295.
    EXPECT_EQ(accepted, 4095u); // 12 header bytes, then 4095 MiB, and the next would pass 4 GiB
    // 4294967295 minus 4293918732 minus 1 is 1048562. That count is even, so no pad is needed, and
    // the form reaches 0xFFFFFFFE.
    const std::size_t room = 0xFFFFFFFFu - (12 + accepted * kMiB) - 1; // a pad byte stays possible
    EXPECT_EQ(w.Write(block.data(), room), 0u);
    // One more byte would be odd and need a pad, which would bring the form to 0x100000000, so it
    // is refused.
    EXPECT_EQ(w.Write(block.data(), 1), kStatusBadArgument);
    ASSERT_EQ(w.Close(), 0u);
    // Close wrote both sizes back into the kept bytes. The form's field is 4 + 8 + 4294967282 =
    // 0xFFFFFFFE, and the data chunk's field is 4095 MiB + 1048562 = 4294967282 = 0xFFFFFFF2.
    EXPECT_EQ(head.substr(0, 16), "RIFF" + U32(0xFFFFFFFEu) + "WAVE" + "data");
    EXPECT_EQ(head.substr(16, 4), U32(0xFFFFFFF2u));
}
