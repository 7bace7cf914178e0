// Views of files and anonymous memory; a file cut short under a view is a
// read error of that file, never the end of the program.

#include "platform/os/fault_guard.h"
#include "platform/os/file_map.h"
#include "platform/os/safe_open.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/mman.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes a file of bytes copies of fill under the current root and returns its path; calling it
// again with the same name overwrites that file.
fs::path FileOf(const char* name, std::size_t bytes, char fill)
{
    const fs::path p = testing_support::CurrentPlaces().root() / name;
    testing_support::WriteFileText(p, std::string(bytes, fill));
    return p;
}

} // namespace

TEST(FileMap, AFileCutShortUnderAViewReadsAsZerosAndIsReported)
{
    // Sizes are whole pages, so the cut below lands at a known page and offset.
    const std::size_t page = FileMap::PageSize();
    // The cut file is eight pages long; the whole file stays untouched as a control.
    const fs::path cut = FileOf("cut.raw", 8 * page, 'c');
    const fs::path whole = FileOf("whole.raw", 2 * page, 'w');
    FileMap cutMap, wholeMap;
    {
        // The descriptors close at the end of this block; the maps keep working without them.
        UniqueFd a = OpenFileForReading(cut, nullptr), b = OpenFileForReading(whole, nullptr);
        // A size of 0 maps the whole file, as the read of its last byte below shows.
        ASSERT_TRUE(cutMap.CreateOverFile(a.get(), FileMap::Protection::WriteCopy, 0, nullptr));
        ASSERT_TRUE(wholeMap.CreateOverFile(b.get(), FileMap::Protection::ReadOnly, 0, nullptr));
    }
    auto* view = static_cast<volatile char*>(cutMap.MapView(FileMap::ViewAccess::Copy, 0, 0));
    auto* other = static_cast<const volatile char*>(wholeMap.MapView(FileMap::ViewAccess::Read, 0, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(view[8 * page - 1], 'c');
    view[0] = 'x'; // a private copy of the first page
    // Nothing has been read past the file's end yet, so no fault is recorded.
    EXPECT_FALSE(cutMap.ViewFaulted(const_cast<char*>(view)));

    fs::resize_file(cut, 3 * page + 10); // another writer cuts the file short
    EXPECT_EQ(view[0], 'x');
    // With a 4096-byte page the file now holds 12298 bytes, so index 12297 is its last byte and
    // still reads 'c'.
    EXPECT_EQ(view[3 * page + 9], 'c'); // still in the file
    EXPECT_EQ(view[5 * page], '\0');    // gone: zeros, not the end of the program
    EXPECT_EQ(view[8 * page - 1], '\0');
    view[6 * page] = 'y'; // the copy view stays writable
    EXPECT_EQ(view[6 * page], 'y');
    // The reads past the new end are recorded as a fault of this view only; the other map reports
    // none and still reads its own bytes.
    EXPECT_TRUE(cutMap.ViewFaulted(const_cast<char*>(view)));
    EXPECT_FALSE(wholeMap.ViewFaulted(const_cast<const char*>(other)));
    EXPECT_EQ(other[2 * page - 1], 'w');
}

TEST(FileMapDeathTest, AFaultOutsideEveryGuardedViewStillEndsTheProgram)
{
    // The threadsafe style runs the test again in a fresh process up to the death statement, so
    // the child also sets up the guarded map before making its own unguarded read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::size_t page = FileMap::PageSize();
    const fs::path p = FileOf("raw.raw", 4 * page, 'r');
    FileMap guarded; // installs the guard's handler
    {
        UniqueFd fd = OpenFileForReading(p, nullptr);
        ASSERT_TRUE(guarded.CreateOverFile(fd.get(), FileMap::Protection::ReadOnly, 0, nullptr));
    }
    // A live guarded view keeps the guard's handler in place while the unguarded fault happens.
    ASSERT_NE(guarded.MapView(FileMap::ViewAccess::Read, 0, 0), nullptr);
    EXPECT_EXIT(
        {
            UniqueFd fd = OpenFileForReading(p, nullptr);
            auto* raw = static_cast<const volatile char*>(
                ::mmap(nullptr, 4 * page, PROT_READ, MAP_SHARED, fd.get(), 0));
            fs::resize_file(p, page);
            const char past = raw[3 * page];
            std::exit(past == 'r' ? 0 : 0); // reached only when the fault was swallowed
        },
        // Killed by SIGBUS, or stopped by a sanitizer's own handler for it.
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
}

TEST(FileMap, RefusesWhatCannotBeMappedSafely)
{
    const fs::path small = FileOf("small.raw", 100, 's');
    const fs::path empty = FileOf("empty.raw", 0, 'e');
    UniqueFd ro = OpenFileForReading(small, nullptr), none = OpenFileForReading(empty, nullptr);
    // One mapping request that must be refused: the descriptor, protection and size to try, and a
    // label for failure messages.
    struct Case {
        const char* what;
        int fd;
        FileMap::Protection protection;
        std::uint64_t size;
    } cases[] = {
        {"larger than the file", ro.get(), FileMap::Protection::WriteCopy, 101},
        {"an empty file", none.get(), FileMap::Protection::ReadOnly, 0},
        {"writable over a read-only descriptor", ro.get(), FileMap::Protection::ReadWrite, 100},
        {"a descriptor that is not open", 1000, FileMap::Protection::ReadOnly, 10},
    };
    // Each refusal must give an error message and leave the map closed.
    for (const Case& c : cases) {
        FileMap m;
        std::string error;
        EXPECT_FALSE(m.CreateOverFile(c.fd, c.protection, c.size, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(m.IsOpen()) << c.what;
    }
    FileMap m;
    // An anonymous map of zero bytes is refused as well.
    EXPECT_FALSE(m.CreateAnonymous(0, nullptr));
}

TEST(FileMap, ViewsBeyondTheGuardsAreRefusedRatherThanMappedUnguarded)
{
    const fs::path p = FileOf("many.raw", FileMap::PageSize(), 'm');
    FileMap m;
    {
        UniqueFd fd = OpenFileForReading(p, nullptr);
        ASSERT_TRUE(m.CreateOverFile(fd.get(), FileMap::Protection::ReadOnly, 0, nullptr));
    }
    std::vector<void*> views;
    // Maps views until one is refused. The count must equal kMaxGuardedViews, which shows that the
    // limit refuses further views rather than mapping them unguarded.
    for (void* v; (v = m.MapView(FileMap::ViewAccess::Read, 0, 0)) != nullptr;)
        views.push_back(v);
    EXPECT_EQ(views.size(), os_detail::kMaxGuardedViews);
    ASSERT_TRUE(m.UnmapView(views.back()));
    EXPECT_NE(m.MapView(FileMap::ViewAccess::Read, 0, 0), nullptr); // a freed guard serves again

    FileMap memory; // anonymous memory needs no guard
    ASSERT_TRUE(memory.CreateAnonymous(4096, nullptr));
    auto* bytes = static_cast<unsigned char*>(memory.MapView(FileMap::ViewAccess::Write, 0, 0));
    ASSERT_NE(bytes, nullptr);
    // Anonymous memory starts out zeroed.
    EXPECT_EQ(bytes[4095], 0);
}
