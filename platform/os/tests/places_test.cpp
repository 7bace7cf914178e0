#include "platform/os/places.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(Places, FollowTheEnvironmentOfTheTest)
{
    const auto& t = testing_support::CurrentPlaces();
    EXPECT_EQ(places::Home(), t.home());
    EXPECT_EQ(places::RegistryDir(), t.home() / "registry");
    EXPECT_TRUE(fs::is_directory(places::SystemDir()));
    EXPECT_EQ(places::Runtime(), t.runtime());
}

TEST(Places, RuntimeIsCreatedPrivate)
{
    fs::path dir = testing_support::CurrentPlaces().root() / "fresh-run";
    ::setenv("ZARN_RUNTIME", dir.c_str(), 1);
    ASSERT_EQ(places::Runtime(), dir);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Places, RuntimeOpenToOthersIsRefused)
{
    fs::path dir = testing_support::CurrentPlaces().root() / "open-run";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0777);
    ::setenv("ZARN_RUNTIME", dir.c_str(), 1);
    std::string why;
    EXPECT_FALSE(places::Runtime(&why));
    EXPECT_NE(why.find("open to other users"), std::string::npos);
}

TEST(Places, InstallDirIsTheExecutablesFolder)
{
    EXPECT_TRUE(fs::exists(places::InstallDir() / "os_tests"));
}
