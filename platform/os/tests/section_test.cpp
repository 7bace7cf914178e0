/*
 * Checks the section layer reached through CreateFileMapping, MapViewOfFile, UnmapViewOfFile and
 * OpenFileMapping. It covers unnamed sections, named sections shared by name, copy-on-write views,
 * a child process writing a named section, and the error codes of refused requests. Each case
 * creates a section handle, maps views, checks their bytes, then unmaps and closes. Views stay
 * usable after the handle is closed, so unmapping may come after CloseHandle.
 */
#include "platform/os/errors.h"
#include "platform/os/section.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace os_test;

namespace {
// Sizes and offsets are whole pages, because a view offset that is not page-aligned is refused
// (offset 1 in RefuseBadRequests).
const DWORD kPage = static_cast<DWORD>(::sysconf(_SC_PAGESIZE));
}

TEST(Sections, ViewsOfOneSectionShareTheirBytes)
{
    HANDLE s = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * kPage, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GetSectionSize(s), 2u * kPage);
    // A size of 0 maps from the offset to the end, so a covers both pages while b covers only the
    // second; b[0] is the same byte as a[kPage].
    auto* a = static_cast<char*>(MapViewOfFile(s, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    auto* b = static_cast<char*>(MapViewOfFile(s, FILE_MAP_READ, 0, kPage, kPage));
    // A copy view sees the shared bytes until it writes a page itself; its second page is never
    // written here, so copy + kPage still shows "shared".
    auto* copy = static_cast<char*>(MapViewOfFile(s, FILE_MAP_COPY, 0, 0, 0));
    ASSERT_TRUE(a && b && copy);
    EXPECT_EQ(a[0], 0);  // starts zeroed
    std::strcpy(a + kPage, "shared");
    EXPECT_STREQ(b, "shared");
    EXPECT_STREQ(copy + kPage, "shared");
    // Writing page 0 of the copy view gives it a page of its own, so the write never reaches a.
    copy[0] = 'x';  // stays in the private view
    EXPECT_EQ(a[0], 0);
    CloseHandle(s);
    EXPECT_STREQ(b, "shared");  // views outlive the handle
    for (void* v : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(copy)})
        EXPECT_TRUE(UnmapViewOfFile(v));
    // Clears the error first, so the check below sees the code set by the second unmap of an
    // address that is no longer mapped.
    SetLastError(0);
    EXPECT_FALSE(UnmapViewOfFile(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
}

TEST(Sections, NamedSectionsAreSharedAndKeepTheirSize)
{
    HANDLE a = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, "Zarn Credits");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // A second create with the same name opens the existing section, reports ERROR_ALREADY_EXISTS
    // and keeps its 100 bytes, ignoring the 5000 asked for.
    HANDLE b = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 5000, "Zarn Credits");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetSectionSize(b), 100u);
    auto* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_WRITE, 0, 0, 0));
    auto* vb = static_cast<char*>(MapViewOfFile(b, FILE_MAP_READ, 0, 0, 100));
    ASSERT_TRUE(va && vb);
    std::strcpy(va, "dialog open");
    EXPECT_STREQ(vb, "dialog open");
    UnmapViewOfFile(va);
    UnmapViewOfFile(vb);
    CloseHandle(a);
    CloseHandle(b);

    // Nobody holds it: a new section of that name starts zeroed.
    HANDLE c = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, "Zarn Credits");
    // ERROR_SUCCESS shows the section was made anew rather than reopened, because both earlier
    // handles were closed.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    auto* vc = static_cast<char*>(MapViewOfFile(c, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc[0], 0);
    UnmapViewOfFile(vc);
    CloseHandle(c);
}

TEST(Sections, AnotherProcessWritesANamedSection)
{
    HANDLE s = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, "os test section");
    ASSERT_NE(s, nullptr);
    // The parent keeps s open while the child runs, so the child opens this same section by name;
    // once no handle is held, the name leads to a fresh zeroed section.
    ASSERT_EQ(RunChild({"section", "os test section", "written by the child"}), 0);
    auto* v = static_cast<char*>(MapViewOfFile(s, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "written by the child");
    UnmapViewOfFile(v);
    CloseHandle(s);
}

TEST(Sections, RefuseBadRequests)
{
    // The cases are a null file handle, a size of 0 with no file to take a size from, and a
    // protection value the layer refuses. Each gives ERROR_INVALID_PARAMETER.
    struct Case {
        HANDLE file;
        DWORD protect, sizeLow;
    } bad[] = {{nullptr, PAGE_READWRITE, 10}, {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0}, {INVALID_HANDLE_VALUE, 0x40, 10}};
    for (const auto& c : bad) {
        SetLastError(0);
        EXPECT_EQ(CreateFileMapping(c.file, nullptr, c.protect, 0, c.sizeLow, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "no such section"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    HANDLE ro = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, kPage, nullptr);
    ASSERT_NE(ro, nullptr);
    // A read-only section refuses a writable view with ERROR_ACCESS_DENIED.
    EXPECT_EQ(MapViewOfFile(ro, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // With a one-page section, the cases are an offset at the end, an offset that is not
    // page-aligned, and a range one byte past the end.
    const struct {
        DWORD offset;
        size_t bytes;
    } ranges[] = {{kPage, 0}, {1, 10}, {0, kPage + 1}};
    for (const auto& r : ranges) {
        EXPECT_EQ(MapViewOfFile(ro, FILE_MAP_READ, 0, r.offset, r.bytes), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    CloseHandle(ro);
}
