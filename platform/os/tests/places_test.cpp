/*
 * Tests places, which derives the home, registry, system and runtime folders from ZARN_HOME and
 * ZARN_RUNTIME. It refuses any of them that another user could open, own or swap out. Each test
 * points the variables at folders under the test's private root, prepares modes, owners, links or
 * planted files, then checks the returned path or the text left in why. Cases that give files to
 * another user need root and skip otherwise. One test forks and drops its ids to look at a folder
 * it cannot open. The swap test also drives AtomicReplaceFile and ReadWholeFile, which must check
 * a root again when they open it.
 */
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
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
    // The folder does not exist yet; Runtime creates it, and its mode must come out as exactly
    // 0700.
    ASSERT_EQ(places::Runtime(), dir);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Places, RuntimeOpenToOthersIsRefusedWithTheCommandThatClosesIt)
{
    // In each fix, %s stands for the test's root. The second name holds a space, a quote and a $,
    // so the suggested command must quote the path and escape the $.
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
        // Puts the real root in place of %s; for example, with root /t the first fix reads "chmod
        // 700 /t/open-run closes it".
        fix.replace(fix.find("%s"), 2, root);
        EXPECT_NE(why.find(fix), std::string::npos) << why;
    }
}

TEST(Places, InstallDirIsTheExecutablesFolder)
{
    // The test program itself is named os_tests, so the install folder is the folder holding it.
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
         // getuid()+1 is a uid other than the user's; only root may chown, and the test skips this
         // case otherwise.
         ASSERT_EQ(::chown(h.c_str(), ::getuid() + 1, ::getgid()), 0);
     },
     "another user"},
    {"ALink",
     [](const fs::path& h, const fs::path& elsewhere) {
         MakeDir(elsewhere, 0700);
         MakeDir(h.parent_path(), 0700);
         // The home is a link to a private folder elsewhere; it is refused for being a link, even
         // though its target is private.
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
    // Accepted cases, the missing home included, must return the home and leave a registry folder
    // of mode 0700 below it.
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
    // rfind with position 0 tests for a prefix, so this checks that the registry path does not lie
    // under the refused home.
    EXPECT_NE(registry.string().rfind(home.string(), 0), 0u) << registry;
    EXPECT_FALSE(fs::exists(home / "registry"));
    // For the link case, nothing may reach the link's target either.
    EXPECT_FALSE(fs::exists(elsewhere / "registry"));
}

// Names each instance after its name field, for example
// Prepared/PlacesHome.IsUsedOnlyWhenItIsTheUsersOwnPrivateFolder/ALink.
INSTANTIATE_TEST_SUITE_P(Prepared, PlacesHome, ::testing::ValuesIn(kPreparedHomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Places, ALinkedSubfolderOfTheHomeIsRefused)
{
    const fs::path root = testing_support::CurrentPlaces().root();
    const fs::path home = root / "linked-home", outside = root / "outside";
    MakeDir(home, 0700);
    MakeDir(outside, 0755);
    // registry is a link to a folder open to others; RegistryDir must not use it and must not
    // tighten the target's mode.
    fs::create_directory_symlink(outside, home / "registry");
    ::setenv("ZARN_HOME", home.c_str(), 1);
    EXPECT_NE(places::RegistryDir(), home / "registry");
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u); // the outside folder is left as it was
}

// The folders a root lies in: one that another user can write lets that
// user move the root away and put a folder of theirs in its place while a
// program runs, so such a root is refused. A folder with the sticky bit (a
// shared temporary folder) lets nobody move what is not theirs, unless it is
// theirs.
struct RootSurroundings {
    const char* what;
    void (*prepare)(const fs::path& above); // above: the folder the root lies in
    bool refused;
    bool needsRoot;     // gives a folder to another user or group
    const char* writer; // who the refusal says can write it
};

// The uid given to files of another user; refusals must print this exact number.
constexpr uid_t kAnotherUser = 54321;

const RootSurroundings kSurroundings[] = {
    {"a folder of the user's own", [](const fs::path& a) { MakeDir(a, 0755); }, false, false, ""},
    {"a folder others can write", [](const fs::path& a) { MakeDir(a, 0777); }, true, false,
     "which another user can write"},
    {"a folder others can write, two levels up",
     [](const fs::path& a) {
         // The folder itself is 0755 and only its parent is 0777, so the refusal has to come from
         // looking past the direct parent.
         MakeDir(a, 0755);
         ::chmod(a.parent_path().c_str(), 0777);
     },
     true, false, "which another user can write"},
    {"a shared folder with the sticky bit", [](const fs::path& a) { MakeDir(a, 01777); }, false, false, ""},
    {"a folder another user owns",
     [](const fs::path& a) {
         MakeDir(a, 0755);
         ASSERT_EQ(::chown(a.c_str(), kAnotherUser, ::getgid()), 0);
     },
     true, true, "which another user (uid 54321) can write"},
    {"a shared folder with the sticky bit that another user owns",
     [](const fs::path& a) {
         MakeDir(a, 01777);
         ASSERT_EQ(::chown(a.c_str(), kAnotherUser, ::getgid()), 0);
     },
     true, true, "which another user (uid 54321) can write"},
    {"a folder its group, of other users, can write",
     [](const fs::path& a) {
         MakeDir(a, 0775);
         // The folder is the user's, but its group is another id and has write permission.
         ASSERT_EQ(::chown(a.c_str(), ::getuid(), kAnotherUser), 0);
     },
     true, true, "which another user can write"},
};

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const RootSurroundings& c, std::ostream* os)
{
    *os << c.what;
}

class RootIn : public ::testing::TestWithParam<RootSurroundings> {};

TEST_P(RootIn, IsRefusedWhenAnotherUserCouldPutAFolderInItsPlace)
{
    const RootSurroundings& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    const fs::path above = testing_support::CurrentPlaces().root() / "outer" / "above";
    MakeDir(above.parent_path(), 0755);
    c.prepare(above);
    // The same surroundings are checked for both roots, since both are refused by the same rule.
    for (const bool runtime : {false, true}) {
        SCOPED_TRACE(runtime ? "runtime folder" : "home folder");
        const fs::path dir = above / (runtime ? "run" : "home");
        ::setenv(runtime ? "ZARN_RUNTIME" : "ZARN_HOME", dir.c_str(), 1);
        std::string why;
        const std::optional<fs::path> checked = runtime ? places::Runtime(&why) : places::CheckedHome(&why);
        if (!c.refused) {
            EXPECT_EQ(checked, dir) << why;
            continue;
        }
        EXPECT_FALSE(checked);
        EXPECT_NE(why.find(dir.string()), std::string::npos) << why;
        EXPECT_NE(why.find(c.writer), std::string::npos) << why;
        // symlink_status also counts a dangling link, so the refused folder must not have been
        // created in any form.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir))) << "made before it was refused";
    }
}

INSTANTIATE_TEST_SUITE_P(Surroundings, RootIn, ::testing::ValuesIn(kSurroundings), [](const auto& info) {
    // gtest names allow only letters, digits and underscores, so only alphanumerics are kept: "a
    // folder of the user's own" becomes "afolderoftheusersown".
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

// Another user's link, file or FIFO where the user's folder should be is
// refused saying what it is and whose.
TEST(Places, AnotherUsersFileInThePlaceOfAFolderIsSaidToBeTheirs)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const fs::path root = testing_support::CurrentPlaces().root();
    const struct {
        const char* kind;
        void (*make)(const fs::path& at);
    } planted[] = {
        {"a link", [](const fs::path& at) { fs::create_directory_symlink(at.parent_path(), at); }},
        {"a file", [](const fs::path& at) { testing_support::WriteFileText(at, "planted"); }},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const auto& p : planted) {
        for (const bool runtime : {false, true}) {
            SCOPED_TRACE(std::string(p.kind) + (runtime ? " as the runtime folder" : " as the home"));
            const fs::path at = root / "planted" / (std::string(p.kind) + (runtime ? " run" : " home"));
            MakeDir(at.parent_path(), 0755);
            p.make(at);
            // lchown changes the owner of the link itself, not of its target.
            ASSERT_EQ(::lchown(at.c_str(), kAnotherUser, kAnotherUser), 0);
            ::setenv(runtime ? "ZARN_RUNTIME" : "ZARN_HOME", at.c_str(), 1);
            std::string why;
            EXPECT_FALSE(runtime ? places::Runtime(&why) : places::CheckedHome(&why));
            // The whole message is compared, so the kind, the owner's uid and "not a folder" must
            // all appear exactly so.
            EXPECT_EQ(why, std::string(runtime ? "runtime folder " : "home folder ") + at.string() + " is " +
                               p.kind + " that belongs to another user (uid " + std::to_string(kAnotherUser) +
                               "), not a folder");
        }
    }
}

// A root moved away while a program runs and replaced by a folder that may
// not hold the user's data is noticed when the file layer opens it again:
// nothing is written into the new folder, nothing read from it.
TEST(Places, ARootReplacedWhileTheProgramRunsIsCheckedWhenItIsOpenedAgain)
{
    const struct {
        const char* what;
        void (*make)(const fs::path& dir);
        const char* reason;
        bool needsRoot;
    } replacements[] = {
        {"another user's folder",
         [](const fs::path& d) {
             // The new root has a system subfolder so that the planted file can be put where the
             // old state lived.
             MakeDir(d / "system", 0700);
             ASSERT_EQ(::chown((d / "system").c_str(), kAnotherUser, kAnotherUser), 0);
             ASSERT_EQ(::chown(d.c_str(), kAnotherUser, kAnotherUser), 0);
         },
         "belongs to another user", true},
        {"a folder open to others",
         [](const fs::path& d) {
             MakeDir(d / "system", 0755);
             ::chmod(d.c_str(), 0755);
         },
         "open to other users", false},
    };
    for (const auto& r : replacements) {
        // Root-only cases are dropped silently here instead of skipping the whole test.
        if (r.needsRoot && ::geteuid() != 0) continue;
        for (const bool runtime : {false, true}) {
            SCOPED_TRACE(std::string(r.what) +
                         (runtime ? " for the runtime folder" : " for the home folder"));
            const fs::path dir =
                testing_support::CurrentPlaces().root() / "swap" / r.what / (runtime ? "run" : "home");
            MakeDir(dir.parent_path(), 0755);
            ::setenv(runtime ? "ZARN_RUNTIME" : "ZARN_HOME", dir.c_str(), 1);
            // The home is reached through SystemDir and the runtime folder directly; the first
            // write goes into the genuine folder and must succeed.
            const fs::path place = runtime ? *places::Runtime() : places::SystemDir();
            std::string error;
            ASSERT_TRUE(AtomicReplaceFile(place / "state", "the user's", &error)) << error;

            // The genuine root moves away and a prepared folder takes its path, while place still
            // names the old path.
            fs::rename(dir, dir.parent_path() / (dir.filename().string() + " moved away"));
            r.make(dir);
            testing_support::WriteFileText(dir / "system" / "planted", "planted");
            // The same call now has to notice that the folder at the path is a different one and
            // refuse for the case's reason.
            EXPECT_FALSE(AtomicReplaceFile(place / "state", "the user's again", &error));
            EXPECT_NE(error.find(r.reason), std::string::npos) << error;
            std::string text;
            EXPECT_EQ(ReadWholeFile(dir / "system" / "planted", 100, &text, nullptr, &error),
                      ReadFileStatus::Failed);
            // Nothing of the user's may land in the replacement, at its top or in its system
            // folder.
            EXPECT_FALSE(fs::exists(dir / "state"));
            EXPECT_FALSE(fs::exists(dir / "system" / "state"));
        }
    }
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
    // The owner is a uid other than the one the child takes, so the child is neither root nor the
    // owner.
    ASSERT_EQ(::chown(squatted.c_str(), 65533, 65533), 0);
    // 0711 lets the child pass through the root to reach the folder without listing it.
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
        EXPECT_EQ(why,
                  std::string(place.what) + " " + squatted.string() + " belongs to another user (uid 65533)");
    }
    ::chmod(root.c_str(), 0700);
}

} // namespace
