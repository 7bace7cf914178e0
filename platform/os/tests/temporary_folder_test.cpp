/*
 * Checks TemporaryFolder. Create makes a fresh 0700 folder whose name starts with the given
 * prefix, inside the folder TMPDIR names. Remove, or destruction, deletes the folder with
 * everything in it and empties Path(). A TMPDIR that names a missing folder makes Create fail with
 * a message. The fixture points TMPDIR at a folder of the test and puts back its old value.
 */
#include "platform/os/temporary_folder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// TMPDIR pointed at a folder of the test for the time of a case.
class TemporaryFolderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // An empty saved_ means TMPDIR was unset, so TearDown unsets it again; a TMPDIR set to an
        // empty string is also unset.
        if (const char* own = std::getenv("TMPDIR")) saved_ = own;
        system_ = testing_support::CurrentPlaces().root() / "system-tmp";
        fs::create_directory(system_);
        ::setenv("TMPDIR", system_.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", saved_.c_str(), 1);
    }
    fs::path system_;
    std::string saved_;
};

TEST_F(TemporaryFolderTest, IsAPrivateFolderOfItsOwnGoneWithEverythingInIt)
{
    fs::path made;
    {
        TemporaryFolder first, second;
        std::string error;
        ASSERT_TRUE(first.Create("zarn-tool", &error)) << error;
        ASSERT_TRUE(second.Create("zarn-tool", &error)) << error;
        // The same prefix twice still gives two distinct folders.
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(first.Path().parent_path(), system_);
        // rfind with position 0 matches only at the start, so this checks the "zarn-tool-" prefix.
        EXPECT_EQ(first.Path().filename().string().rfind("zarn-tool-", 0), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(first.Path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        made = first.Path();
        fs::create_directory(made / "bin");
        std::ofstream(made / "bin" / "file") << "scratch";
        // second is removed early and first at the end of the scope, together with bin/file; the
        // empty system_ shows both are gone.
        second.Remove();
        EXPECT_TRUE(second.Path().empty());
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::is_empty(system_));
}

TEST_F(TemporaryFolderTest, AMissingSystemFolderIsSaid)
{
    ::setenv("TMPDIR", (system_ / "missing").c_str(), 1);
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(folder.Create("zarn-tool", &error));
    // After a failed Create, Path() stays empty.
    EXPECT_TRUE(folder.Path().empty());
    EXPECT_FALSE(error.empty());
}

} // namespace
