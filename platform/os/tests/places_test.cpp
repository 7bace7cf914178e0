#include "platform/os/places.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(Places, RuntimeOpenToOthersIsRefusedWithTheCommandThatClosesIt)
{
    const struct {
        const char* name;
        const char* fix; // after the test's root
    } cases[] = {{"open-run", "chmod 700 %s/open-run closes it"},
                 {"open run's $x", "chmod 700 \"%s/open run's \\$x\" closes it"}};
    for (const auto& c : cases) {
        const std::string root = testing_support::CurrentPlaces().root().string();
        const fs::path dir = testing_support::CurrentPlaces().root() / c.name;
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0755);
        ::setenv("ZARN_RUNTIME", dir.c_str(), 1);
        std::string why;
        EXPECT_FALSE(places::Runtime(&why));
        EXPECT_NE(why.find("runtime folder " + dir.string() + " is open to other users"), std::string::npos) << why;
        std::string fix = c.fix;
        fix.replace(fix.find("%s"), 2, root);
        EXPECT_NE(why.find(fix), std::string::npos) << why;
    }
}

TEST(Places, InstallDirIsTheExecutablesFolder)
{
    EXPECT_TRUE(fs::exists(places::InstallDir() / "os_tests"));
    EXPECT_EQ(places::ProgramFile(), places::InstallDir() / "os_tests");
}

namespace {

// A home someone prepared before the user ran anything, and what is said of it.
struct PreparedHome {
    const char* name;
    void (*prepare)(const fs::path& home, const fs::path& elsewhere);
    const char* reason; // part of the refusal; null: accepted
};

void MakeDir(const fs::path& p, mode_t mode)
{
    fs::create_directories(p);
    ::chmod(p.c_str(), mode);
}

const PreparedHome kPreparedHomes[] = {
    {"Missing", [](const fs::path&, const fs::path&) {}, nullptr},
    {"Private", [](const fs::path& h, const fs::path&) { MakeDir(h, 0700); }, nullptr},
    {"OpenToOthers", [](const fs::path& h, const fs::path&) { MakeDir(h, 0777); }, "open to other users"},
    {"OtherUsers",
     [](const fs::path& h, const fs::path&) {
         MakeDir(h, 0700);
         ASSERT_EQ(::chown(h.c_str(), ::getuid() + 1, ::getgid()), 0);
     },
     "another user"},
    {"ALink",
     [](const fs::path& h, const fs::path& elsewhere) {
         MakeDir(elsewhere, 0700);
         MakeDir(h.parent_path(), 0700);
         fs::create_directory_symlink(elsewhere, h);
     },
     "link"},
};

class PlacesHome : public ::testing::TestWithParam<PreparedHome> {};

TEST_P(PlacesHome, IsUsedOnlyWhenItIsTheUsersOwnPrivateFolder)
{
    if (std::string(GetParam().name) == "OtherUsers" && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const fs::path root = testing_support::CurrentPlaces().root();
    const fs::path home = root / "prepared" / "home", elsewhere = root / "elsewhere";
    GetParam().prepare(home, elsewhere);
    ::setenv("ZARN_HOME", home.c_str(), 1);
    std::string why;
    std::optional<fs::path> checked = places::CheckedHome(&why);
    if (!GetParam().reason) {
        ASSERT_EQ(checked, home) << why;
        struct stat st {};
        ASSERT_EQ(::stat(places::RegistryDir().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        return;
    }
    EXPECT_FALSE(checked);
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    // Nothing can be written through the refused home: not below it, not elsewhere.
    const fs::path registry = places::RegistryDir();
    EXPECT_NE(registry.string().rfind(home.string(), 0), 0u) << registry;
    EXPECT_FALSE(fs::exists(home / "registry"));
    EXPECT_FALSE(fs::exists(elsewhere / "registry"));
}

INSTANTIATE_TEST_SUITE_P(Prepared, PlacesHome, ::testing::ValuesIn(kPreparedHomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Places, ALinkedSubfolderOfTheHomeIsRefused)
{
    const fs::path root = testing_support::CurrentPlaces().root();
    const fs::path home = root / "linked-home", outside = root / "outside";
    MakeDir(home, 0700);
    MakeDir(outside, 0755);
    fs::create_directory_symlink(outside, home / "registry");
    ::setenv("ZARN_HOME", home.c_str(), 1);
    EXPECT_NE(places::RegistryDir(), home / "registry");
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u); // the outside folder is left as it was
}

// A folder at the place of the user's folder that another user made and
// closed: the user may not even look into it, and is told whose it is, not
// only that a look was refused.
TEST(Places, AFolderOfAnotherUserThatTheUserMayNotOpenIsSaidToBeAnotherUsers)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user and act as a third";
    const fs::path root = testing_support::CurrentPlaces().root();
    const fs::path squatted = root / "squatted";
    MakeDir(squatted, 0700);
    ASSERT_EQ(::chown(squatted.c_str(), 65533, 65533), 0);
    ASSERT_EQ(::chmod(root.c_str(), 0711), 0); // the user may reach it
    const struct {
        const char* variable;
        const char* what;
        bool (*refused)(std::string* why);
    } places[] = {
        {"ZARN_RUNTIME", "runtime folder", [](std::string* why) { return !places::Runtime(why); }},
        {"ZARN_HOME", "home folder", [](std::string* why) { return !places::CheckedHome(why); }},
    };
    for (const auto& place : places) {
        ::setenv(place.variable, squatted.c_str(), 1);
        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The user: neither root nor the folder's owner.
            if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
            std::string why;
            const bool refused = place.refused(&why);
            ::_exit(::write(said[1], why.data(), why.size()) == ssize_t(why.size()) && refused ? 0 : 3);
        }
        ::close(said[1]);
        std::string why;
        char buffer[512];
        for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
            why.append(buffer, static_cast<std::size_t>(n));
        ::close(said[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << place.what << " not refused";
        EXPECT_EQ(why, std::string(place.what) + " " + squatted.string() + " belongs to another user");
    }
    ::chmod(root.c_str(), 0700);
}

} // namespace
