/*
 * Tests of CAnsiFile, the byte file on disk, checked through the codes its calls return and the
 * status it keeps. ExpectStatus checks that status after each step. FilesIn counts folder entries,
 * so the write tests can show that no extra file remains after a close, an abandon or a
 * destruction. Inputs are made with WriteTestFile and results read back with ReadBytes, so checks
 * compare whole file contents. Together the tests expect a write-mode file to replace its target
 * only at Close, while update mode changes the existing file in place.
 */
#include "platform/formats/disk_byte_file.h"
#include "platform/formats/testing/wave_test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace wave_bytes;

namespace {

// Every status checked here has a null source. Severity 2 goes with a failure code and severity 0
// with code 0, which is how the tests pair them.
void ExpectStatus(const CByteFile& f, std::uint32_t severity, std::uint32_t code)
{
    EXPECT_EQ(f.Status().source, nullptr);
    EXPECT_EQ(f.Status().severity, severity);
    EXPECT_EQ(f.Status().code, code);
}

// Counts every entry of the folder, files and subfolders alike, as the distance from a
// directory_iterator to the end iterator. Equal counts before and after a write mean no new entry
// stayed beside the target.
std::size_t FilesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

// A fresh object already reports kStatusNotOpen at severity 2. A read on it returns 0 items and
// keeps that status. After Close the status is back to not open and Path is null.
TEST(AnsiFile, NewAndClosedFilesReportNotOpen)
{
    CAnsiFile f;
    ExpectStatus(f, 2, kStatusNotOpen);
    char b[4];
    EXPECT_EQ(f.Read(b, 1, 4), 0u);
    ExpectStatus(f, 2, kStatusNotOpen);
    auto p = WriteTestFile("a.bin", "abcd");
    // Open returns 0 on success and resets the status to severity 0, code 0.
    ASSERT_EQ(f.Open(p.c_str(), kModeReadBinary), 0u);
    ExpectStatus(f, 0, 0);
    EXPECT_STREQ(f.Path(), p.c_str());
    EXPECT_EQ(f.Close(), 0u);
    ExpectStatus(f, 2, kStatusNotOpen);
    EXPECT_EQ(f.Path(), nullptr);
}

// Open returns its code as well as storing it. A null path gives kStatusBadArgument. A missing
// file for reading and a missing folder for writing both give kStatusNotOpen, which stays in the
// status.
TEST(AnsiFile, OpenFailuresGiveTheirCodes)
{
    CAnsiFile f;
    EXPECT_EQ(f.Open(nullptr, kModeReadBinary), kStatusBadArgument);
    EXPECT_EQ(f.Open(TestPath("missing.bin").c_str(), kModeReadBinary), kStatusNotOpen);
    EXPECT_EQ(f.Open(TestPath("no/such/folder.bin").c_str(), kModeWriteBinary), kStatusNotOpen);
    ExpectStatus(f, 2, kStatusNotOpen);
}

// Only regular files are opened: a FIFO (held open here by a writer, so
// that nothing would wait for one) or a folder is refused in every mode.
TEST(AnsiFile, RefusesWhatIsNotARegularFile)
{
    const std::filesystem::path fifo = TestPath("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK keeps this open from blocking on the FIFO, and O_CLOEXEC keeps the descriptor out
    // of child processes.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::filesystem::path folder = TestPath("folder.wav");
    std::filesystem::create_directory(folder);
    // Two paths times five modes make ten fresh objects. Each must return kStatusNotOpen, keep it
    // as its status and report a null Path.
    for (const std::filesystem::path& p : {fifo, folder})
        for (int mode :
             {kModeReadBinary, kModeReadText, kModeWriteBinary, kModeUpdateBinary, kModeUpdateText}) {
            CAnsiFile f;
            EXPECT_EQ(f.Open(p.c_str(), mode), kStatusNotOpen) << p << " " << mode;
            ExpectStatus(f, 2, kStatusNotOpen);
            EXPECT_EQ(f.Path(), nullptr);
        }
    ::close(writer);
}

// The second Open succeeds with no Close in between. Reading "22" and Path naming the second file
// show the object now works on that file alone.
TEST(AnsiFile, OpeningASecondFileClosesTheFirst)
{
    auto first = WriteTestFile("first.bin", "11");
    auto second = WriteTestFile("second.bin", "22");
    CAnsiFile f;
    ASSERT_EQ(f.Open(first.c_str(), kModeReadBinary), 0u);
    ASSERT_EQ(f.Open(second.c_str(), kModeReadBinary), 0u);
    char b[2] = {};
    EXPECT_EQ(f.Read(b, 1, 2), 2u);
    EXPECT_EQ(std::string(b, 2), "22");
    EXPECT_STREQ(f.Path(), second.c_str());
}

// Read takes an item size and a count, and the tests expect their product to be checked against
// 0x80000000 bytes before anything is read.
TEST(AnsiFile, ReadRequestsAreCappedAtTwoGigabytes)
{
    auto p = WriteTestFile("ten.bin", "0123456789");
    CAnsiFile f;
    ASSERT_EQ(f.Open(p.c_str(), kModeReadBinary), 0u);
    std::vector<char> b(64);
    // One byte over the limit reads nothing.
    EXPECT_EQ(f.Read(b.data(), 1, 0x80000001u), 0u);
    ExpectStatus(f, 2, kStatusBadArgument);
    // The refused read leaves the position at 0.
    EXPECT_EQ(f.Tell(), 0);
    // A product that wraps in 32 bits is still refused.
    EXPECT_EQ(f.Read(b.data(), 0x10000, 0x10001), 0u);
    // 0x10000 times 0x10001 is 0x100010000, whose low 32 bits are only 0x10000. The status still
    // reads kStatusBadArgument, so the full product is judged.
    ExpectStatus(f, 2, kStatusBadArgument);
    // Exactly the limit is attempted; reading past the end is not an error.
    EXPECT_EQ(f.Read(b.data(), 1, 0x80000000u), 10u);
    ExpectStatus(f, 0, 0);
    // The request of 0x80000000 single bytes returns the 10 there are.
    EXPECT_EQ(std::string(b.data(), 10), "0123456789");
}

TEST(AnsiFile, ReadsPastTheEndReturnWholeItemsOnly)
{
    auto p = WriteTestFile("seven.bin", "abcdefg");
    CAnsiFile f;
    ASSERT_EQ(f.Open(p.c_str(), kModeReadBinary), 0u);
    char b[8];
    // The seventh byte, left over after three whole 2-byte items, is not counted.
    EXPECT_EQ(f.Read(b, 2, 4), 3u); // 7 bytes hold 3 whole 2-byte items
    ExpectStatus(f, 0, 0);
    // Seek(-3, kSeekEnd) on 7 bytes lands at 4, and one more from the current place gives 5. The
    // 8-byte read then returns only the last two bytes.
    EXPECT_EQ(f.Seek(-3, kSeekEnd), 0);
    EXPECT_EQ(f.Tell(), 4);
    EXPECT_EQ(f.Seek(1, kSeekCurrent), 0);
    EXPECT_EQ(f.Read(b, 1, 8), 2u);
    EXPECT_EQ(std::string(b, 2), "fg");
    // A negative position from the start fails with -1, severity 2 and a nonzero code; the exact
    // code is not pinned.
    EXPECT_EQ(f.Seek(-1, kSeekStart), -1);
    EXPECT_EQ(f.Status().severity, 2u);
    EXPECT_NE(f.Status().code, 0u);
}

TEST(AnsiFile, WrittenFileAppearsOnlyWhenClosed)
{
    auto target = WriteTestFile("out.bin", "old");
    std::size_t before = FilesIn(target.parent_path());
    CAnsiFile f;
    ASSERT_EQ(f.Open(target.c_str(), kModeWriteBinary), 0u);
    // The write reports all 11 items, yet the target still reads "old" until Close. After Close it
    // holds the new content and the folder has as many entries as before.
    EXPECT_EQ(f.Write("new content", 1, 11), 11u);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(f.Close(), 0u);
    EXPECT_EQ(ReadBytes(target), "new content");
    EXPECT_EQ(FilesIn(target.parent_path()), before);
}

// Both ways of ending a write without Close are covered: Abandon, which also sets the status to
// not open, and the destructor at the end of the second block.
TEST(AnsiFile, AbandonedOrDestroyedWritesLeaveTheTargetAlone)
{
    auto target = WriteTestFile("keep.bin", "old");
    std::size_t before = FilesIn(target.parent_path());
    {
        CAnsiFile f;
        ASSERT_EQ(f.Open(target.c_str(), kModeWriteBinary), 0u);
        f.Write("partial", 1, 7);
        f.Abandon();
        ExpectStatus(f, 2, kStatusNotOpen);
    }
    {
        CAnsiFile f;
        ASSERT_EQ(f.Open(target.c_str(), kModeWriteBinary), 0u);
        f.Write("partial", 1, 7);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FilesIn(target.parent_path()), before);
}

// Unlike Read, a refused Write leaves the status at 0, 0, and Tell stays at 0.
TEST(AnsiFile, OversizedWriteWritesNothingAndKeepsTheStatus)
{
    CAnsiFile f;
    ASSERT_EQ(f.Open(TestPath("w.bin").c_str(), kModeWriteBinary), 0u);
    char b[1] = {};
    EXPECT_EQ(f.Write(b, 1, 0x80000001u), 0u);
    ExpectStatus(f, 0, 0);
    EXPECT_EQ(f.Tell(), 0);
}

// Update mode opens the existing file without emptying it. Seeking to 2 and writing two bytes
// overwrites "cd" and keeps the bytes on both sides.
TEST(AnsiFile, UpdateModeChangesTheFileInPlace)
{
    auto p = WriteTestFile("u.bin", "abcdef");
    CAnsiFile f;
    ASSERT_EQ(f.Open(p.c_str(), kModeUpdateBinary), 0u);
    ASSERT_EQ(f.Seek(2, kSeekStart), 0);
    EXPECT_EQ(f.Write("XY", 1, 2), 2u);
    EXPECT_EQ(f.Close(), 0u);
    EXPECT_EQ(ReadBytes(p), "abXYef");
}
