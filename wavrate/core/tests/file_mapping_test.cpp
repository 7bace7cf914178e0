/*
 * Exercises CFileMapping against temporary files written by WriteTestFile and against anonymous
 * memory: creation and its refusals, views inside and outside the mapping's size and protection,
 * copy-on-write isolation from the file, sharing between views, and unmapping. Create and
 * CloseMapping report success as 1 and failure as 0, and a failed mapping leaves MappingHandle at
 * kNoHandle. Fd closes each descriptor at scope end unless a test has set it to -1.
 */
#include "platform/formats/testing/wave_test_files.h"
#include "wavrate/core/file_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace wave_bytes;

namespace {

// An open descriptor that the test closes.
struct Fd {
    explicit Fd(int value) : fd(value) {}
    ~Fd()
    {
        // A negative value means the test already closed the descriptor or the open failed.
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

} // namespace

TEST(FileMapping, CloseMappingWithoutAMappingReturnsOne)
{
    CFileMapping m;
    // Closing with nothing created still reports 1, and asking for a view then yields null.
    EXPECT_EQ(m.CloseMapping(), 1);
    EXPECT_EQ(m.MappingHandle(), CFileMapping::kNoHandle);
    EXPECT_EQ(m.MapView(CFileMapping::ViewAccess::Read, 0, 0), nullptr);
}

TEST(FileMapping, CopyOnWriteViewNeverChangesTheFile)
{
    std::string content(10000, 'a');
    auto p = WriteTestFile("cow.bin", content);
    Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    CFileMapping m;
    ASSERT_EQ(m.Create(fd.fd, CFileMapping::Protection::WriteCopy, 10000), 1);
    EXPECT_EQ(m.FileHandle(), fd.fd);
    ::close(fd.fd); // the mapping keeps the file open
    // Marked closed so the destructor does not close the same number a second time.
    fd.fd = -1;
    // Offset 0 with size 0 maps all 10000 bytes, as the read of view[9999] shows.
    auto* view = static_cast<char*>(m.MapView(CFileMapping::ViewAccess::Copy, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[9999], 'a');
    std::memset(view, 'z', 10000);
    EXPECT_EQ(view[5000], 'z');
    // The writes went to the private copy, so the file still holds only 'a'.
    EXPECT_EQ(ReadBytes(p), content);
    EXPECT_TRUE(m.UnmapView(view));
    // A second unmap of the same view fails.
    EXPECT_FALSE(m.UnmapView(view));
}

TEST(FileMapping, AnonymousViewsShareTheirBytes)
{
    CFileMapping m;
    // kNoHandle as the descriptor asks for anonymous memory, whose fresh bytes read zero.
    ASSERT_EQ(m.Create(CFileMapping::kNoHandle, CFileMapping::Protection::ReadWrite, 8192), 1);
    auto* a = static_cast<unsigned char*>(m.MapView(CFileMapping::ViewAccess::Write, 0, 0));
    auto* b = static_cast<unsigned char*>(m.MapView(CFileMapping::ViewAccess::Write, 0, 8192));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a[8191], 0);
    a[100] = 42;
    EXPECT_EQ(b[100], 42);
    EXPECT_EQ(m.CloseMapping(), 1);
    EXPECT_EQ(a[100], 42); // views outlive the mapping handle
}

TEST(FileMapping, RefusesWhatCannotBeMappedSafely)
{
    auto p = WriteTestFile("small.bin", std::string(100, 'x'));
    auto empty = WriteTestFile("empty.bin", "");
    Fd ro(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    Fd none(::open(empty.c_str(), O_RDONLY | O_CLOEXEC));
    struct Case {
        const char* what;
        int fd;
        CFileMapping::Protection protection;
        std::uint32_t size;
    } cases[] = {
        {"larger than the file", ro.fd, CFileMapping::Protection::WriteCopy, 101},
        {"an empty file", none.fd, CFileMapping::Protection::ReadOnly, 0},
        {"writable over a read-only descriptor", ro.fd, CFileMapping::Protection::ReadWrite, 100},
        {"a descriptor that is not open", 1000, CFileMapping::Protection::ReadOnly, 10},
        {"anonymous memory of no size", CFileMapping::kNoHandle, CFileMapping::Protection::ReadWrite, 0},
    };
    for (const Case& c : cases) {
        // A fresh object for each case; the case's label follows any failure message.
        CFileMapping m;
        EXPECT_EQ(m.Create(c.fd, c.protection, c.size), 0) << c.what;
        EXPECT_EQ(m.MappingHandle(), CFileMapping::kNoHandle) << c.what;
    }
}

TEST(FileMapping, ViewsStayInsideTheMappingAndItsProtection)
{
    // View offsets must be page multiples, so the file spans exactly two pages.
    const auto page = static_cast<std::uint32_t>(::sysconf(_SC_PAGESIZE));
    const std::uint32_t size = 2 * page;
    auto p = WriteTestFile("v.bin", std::string(size, 'v'));
    Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    CFileMapping m;
    // Size 0 takes the file's own length.
    ASSERT_EQ(m.Create(fd.fd, CFileMapping::Protection::ReadOnly, 0), 1);
    EXPECT_EQ(m.Size(), size);
    EXPECT_EQ(m.MapView(CFileMapping::ViewAccess::Read, 1, 10), nullptr);       // not page aligned
    EXPECT_EQ(m.MapView(CFileMapping::ViewAccess::Read, 0, size + 1), nullptr); // past the end
    EXPECT_EQ(m.MapView(CFileMapping::ViewAccess::Read, size, 0), nullptr);     // starts at the end
    EXPECT_EQ(m.MapView(CFileMapping::ViewAccess::Write, 0, 0), nullptr);       // beyond the protection
    // Offset one page with size 0 maps only the second page, so its last byte is tail[page - 1].
    auto* tail = static_cast<char*>(m.MapView(CFileMapping::ViewAccess::Read, page, 0));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail[page - 1], 'v');
}
