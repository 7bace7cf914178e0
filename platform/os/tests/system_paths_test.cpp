/*
 * Checks the path queries. GetWindowsDirectory and GetSystemDirectory give the folders "windows"
 * and "system" in places::Home(), using the usual size protocol, and fail with
 * ERROR_PATH_NOT_FOUND when ZARN_HOME names a file. GetFullPathName tidies a path by its text
 * alone, taking relative names from the current directory.
 */
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/system_paths.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

constexpr UINT kMaxPath = 260; // the programs' path buffers

TEST(SystemPaths, TheWindowsAndSystemFoldersLieInTheHome)
{
    struct Case {
        UINT (*get)(char*, UINT);
        const char* folder;
    } cases[] = {{GetWindowsDirectory, "windows"}, {GetSystemDirectory, "system"}};
    for (const auto& c : cases) {
        const std::string expected = (places::Home() / c.folder).string();
        // The expected folder lies directly in the test's own home, so places::Home() follows the
        // test places.
        EXPECT_EQ(fs::path(expected).parent_path(), testing_support::CurrentPlaces().home());
        char buffer[kMaxPath] = {};
        // On success the result is the length without the terminator.
        EXPECT_EQ(c.get(buffer, kMaxPath), expected.size());
        EXPECT_EQ(buffer, expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // Too small: the size needed with the terminator, nothing copied.
        char small[4] = "xyz";
        EXPECT_EQ(c.get(small, sizeof small), expected.size() + 1);
        EXPECT_STREQ(small, "xyz");
        // A null buffer of size 0 is a pure size query and gives the same length plus one.
        EXPECT_EQ(c.get(nullptr, 0), expected.size() + 1);
    }
}

TEST(SystemPaths, FolderOfAnUnusableHomeFails)
{
    const fs::path file = testing_support::CurrentPlaces().root() / "not-a-folder";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::setenv("ZARN_HOME", file.c_str(), 1);
    char buffer[kMaxPath];
    SetLastError(0);
    // ZARN_HOME names a regular file, so no folder can exist below it; the call returns 0 with
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetWindowsDirectory(buffer, kMaxPath), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(SystemPaths, FullPathNamesResolveByTheTextAlone)
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    struct Case {
        std::string name;
        std::string full;
        std::string filePart; // empty: none
    } cases[] = {
        {"/a/b/c.snp", "/a/b/c.snp", "c.snp"},
        {"/a/./b//../c.snp", "/a/c.snp", "c.snp"},
        {"/../x", "/x", "x"},
        {"/a/b/", "/a/b/", ""},
        {"/a/b/..", "/a/", ""},
        {"/", "/", ""},
        {"snap.snp", (here == "/" ? "" : here) + "/snap.snp", "snap.snp"},
        {"./new folder/../m.snp", (here == "/" ? "" : here) + "/m.snp", "m.snp"},
    };
    for (const auto& c : cases) {
        char buffer[kMaxPath] = {};
        // Starts pointing at the buffer, so a call that leaves it unset fails the nullptr check
        // for names that end in a slash.
        char* filePart = buffer; // must be overwritten
        EXPECT_EQ(GetFullPathName(c.name.c_str(), kMaxPath, buffer, &filePart), c.full.size()) << c.name;
        EXPECT_EQ(buffer, c.full) << c.name;
        if (c.filePart.empty())
            EXPECT_EQ(filePart, nullptr) << c.name;
        else
            EXPECT_STREQ(filePart, c.filePart.c_str()) << c.name;
    }
    char small[4] = "xyz";
    // "/a/b/c.snp" has 10 characters, so 11 bytes are needed with the terminator; the 4-byte
    // buffer is left as it was.
    EXPECT_EQ(GetFullPathName("/a/b/c.snp", sizeof small, small, nullptr), 11u);
    EXPECT_STREQ(small, "xyz");
    SetLastError(0);
    // An empty name gives 0 with ERROR_INVALID_NAME.
    EXPECT_EQ(GetFullPathName("", kMaxPath, small, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
}
