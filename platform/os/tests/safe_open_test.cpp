// Folders and files below the user's roots are opened without following a
// link anywhere on the way, made private whatever the umask, and only
// regular files are opened as files.

#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/replacing_file.h"
#include "platform/os/safe_open.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

unsigned EntryModeOf(const fs::path& p)
{
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// A folder outside both roots that a link may point to, with a file in it.
struct Outside {
    fs::path dir = testing_support::CurrentPlaces().root() / "outside";
    Outside()
    {
        fs::create_directories(dir);
        ::chmod(dir.c_str(), 0755);
        WriteFileText(dir / "state", "outside");
    }
    void ExpectUntouched() const
    {
        EXPECT_EQ(EntryModeOf(dir), 0755u);
        EXPECT_EQ(ReadFileText(dir / "state"), "outside");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
};

// Where below a root the link is planted, for a file at <root>/a/b/state.
struct LinkAt {
    const char* name;
    const char* linked; // relative to the root
    bool runtime;       // below ZARN_RUNTIME, else below ZARN_HOME
};

const LinkAt kLinks[] = {
    {"RuntimeFolder", "a", true}, {"RuntimeSubfolder", "a/b", true}, {"RuntimeFile", "a/b/state", true},
    {"HomeFolder", "a", false},   {"HomeFile", "a/b/state", false},
};

class PlantedLink : public ::testing::TestWithParam<LinkAt> {};

// The root is reached by its own path, where no link is followed, or
// through a link to it made outside it, which is refused itself: no link
// leads into the suite's own folders.
TEST_P(PlantedLink, IsRefusedByEveryOpenerAndItsTargetIsUntouched)
{
    Outside outside;
    const fs::path root = GetParam().runtime ? *places::Runtime() : places::Home();
    const fs::path linked = root / GetParam().linked;
    fs::create_directories(linked.parent_path());
    const bool file = linked.filename() == "state";
    fs::create_symlink(file ? outside.dir / "state" : outside.dir, linked);
    const fs::path alias = testing_support::CurrentPlaces().root() / "alias of the root";
    fs::create_symlink(root, alias);

    for (const fs::path& way : {root, alias}) {
        SCOPED_TRACE(way);
        const bool throughAlias = way == alias;
        const fs::path target = way / "a" / "b" / "state";
        std::string error;
        EXPECT_FALSE(OpenFile(target, O_RDWR | O_CREAT | O_TRUNC, 0600, &error));
        if (throughAlias) {
            EXPECT_NE(error.find("the link " + alias.string() + " leads into the suite's own folders"),
                      std::string::npos)
                << error;
        } else {
            EXPECT_NE(error.find((way / GetParam().linked).string() + " is a link, which is not followed"),
                      std::string::npos)
                << error;
        }
        if (!file) {
            EXPECT_FALSE(OpenFolder(target.parent_path(), IfMissing::Create, &error));
        }
        ExclusiveFileLock lock(target);
        EXPECT_FALSE(lock.ok());
        std::string text;
        EXPECT_EQ(ReadWholeFile(target, 100, &text, nullptr, &error), ReadFileStatus::Failed);
        ReplacingFile replacing;
        EXPECT_FALSE(replacing.Begin(target, &error));
        EXPECT_EQ(places::FileModeFor(target, 0644), 0600u);
        // A replace renames a new file over a linked file itself, never into the
        // link's target; through a linked folder, or the alias, it is refused.
        EXPECT_EQ(AtomicReplaceFile(target, "new", &error), file && !throughAlias) << error;
        if (file && !throughAlias) {
            fs::remove(linked);
            fs::create_symlink(outside.dir / "state", linked);
        }
    }
    outside.ExpectUntouched(); // nothing made, written, locked or chmod'ed through the link
}

INSTANTIATE_TEST_SUITE_P(Levels, PlantedLink, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenFolder, MakesMissingFoldersPrivateWhateverTheUmask)
{
    const mode_t old = ::umask(0277); // would leave even the owner without write
    const fs::path deep = *places::Runtime() / "x" / "y";
    UniqueFd fd = OpenFolder(deep, IfMissing::Create, nullptr);
    ::umask(old);
    ASSERT_TRUE(fd);
    EXPECT_EQ(EntryModeOf(deep.parent_path()), 0700u);
    EXPECT_EQ(EntryModeOf(deep), 0700u);
    std::string error;
    EXPECT_FALSE(OpenFolder(*places::Runtime() / "none", IfMissing::Fail, &error));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(*places::Runtime() / "none"));
}

TEST(OpenFolder, PathsOutsideTheRootsAreTheCallersOwnAndFollowLinks)
{
    Outside outside;
    const fs::path elsewhere = testing_support::CurrentPlaces().root() / "mine";
    fs::create_symlink(outside.dir, elsewhere);
    std::string error;
    UniqueFd fd = OpenFile(elsewhere / "state", O_RDONLY, 0, &error);
    EXPECT_TRUE(fd) << error;
}

// A file the user names outside the roots is opened as editors open it: a
// link (or a chain of links, relative or absolute) leads to its target, for
// reading and for writing, and stays a link; what it leads to is still
// opened only when it is a regular file, and never blocks.
TEST(OpenFile, ALinkOutsideTheRootsLeadsToItsTargetWhichMustBeARegularFile)
{
    Outside outside;
    const fs::path mine = testing_support::CurrentPlaces().root() / "mine";
    fs::create_directories(mine);
    fs::create_symlink(outside.dir / "state", mine / "alias");
    fs::create_symlink("alias", mine / "alias of alias");
    std::string error, text;
    EXPECT_EQ(ReadWholeFile(mine / "alias of alias", 100, &text, nullptr, &error), ReadFileStatus::Ok)
        << error;
    EXPECT_EQ(text, "outside");
    EXPECT_TRUE(AppendToFile(mine / "alias", "+", &error)) << error;
    EXPECT_EQ(ReadFileText(outside.dir / "state"), "outside+");
    EXPECT_TRUE(fs::is_symlink(mine / "alias"));

    ASSERT_EQ(::mkfifo((mine / "pipe").c_str(), 0600), 0);
    fs::create_symlink(mine / "pipe", mine / "to pipe");
    fs::create_directory(mine / "folder");
    fs::create_symlink(mine / "folder", mine / "to folder");
    for (const char* name : {"to pipe", "to folder"})
        for (int flags : {O_RDONLY, O_WRONLY, O_RDWR}) {
            EXPECT_FALSE(OpenFile(mine / name, flags, 0, &error)) << name; // and returns
            EXPECT_NE(error.find((mine / name).string()), std::string::npos) << error;
        }
    EXPECT_EQ(fs::symlink_status(mine / "pipe").type(), fs::file_type::fifo);
}

TEST(OpenFileIn, OnlyRegularFilesAreOpenedAndAFifoNeverBlocks)
{
    const fs::path runtime = *places::Runtime();
    ASSERT_EQ(::mkfifo((runtime / "fifo").c_str(), 0600), 0);
    fs::create_directory(runtime / "folder");
    WriteFileText(runtime / "plain", "x");
    UniqueFd folder = OpenFolder(runtime, IfMissing::Fail, nullptr);
    ASSERT_TRUE(folder);
    // Opened for writing without a reader, a FIFO fails to open at all
    // (ENXIO); every way of opening it gets the same answer.
    for (int flags : {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR | O_CREAT, O_WRONLY | O_APPEND}) {
        SCOPED_TRACE(flags);
        std::string error;
        EXPECT_FALSE(OpenFileIn(folder.get(), "fifo", flags, 0600, runtime / "fifo", &error)); // and returns
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(error,
                  "file " + runtime.string() + "/fifo is not a regular file (a folder, FIFO or device)");
        EXPECT_FALSE(OpenFileIn(folder.get(), "folder", flags & ~O_WRONLY, 0600, runtime / "folder", &error));
    }
    UniqueFd plain = OpenFileIn(folder.get(), "plain", O_RDONLY, 0, runtime / "plain", nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(::fcntl(plain.get(), F_GETFL) & O_NONBLOCK, 0); // handed back blocking
    UniqueFd appending =
        OpenFileIn(folder.get(), "plain", O_WRONLY | O_APPEND, 0, runtime / "plain", nullptr);
    ASSERT_TRUE(appending);
    EXPECT_EQ(::fcntl(appending.get(), F_GETFL) & (O_NONBLOCK | O_APPEND),
              O_APPEND); // the caller's flag kept
    EXPECT_FALSE(OpenFileIn(folder.get(), "../plain", O_RDONLY, 0, "../plain", nullptr));
}

} // namespace
