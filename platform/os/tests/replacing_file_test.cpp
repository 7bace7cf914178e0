// A file written as a stream replaces its target only when committed, synced
// before it takes the target's name; a link at the target leads the new
// content to the file it names and stays a link.

#include "platform/os/file_replacement.h"
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/replacing_file.h"
#include "platform/os/tests/os_test_support.h"
#include "platform/testing/file_text.h"
#include "platform/testing/sync_recorder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using os_test::ModeOf;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

fs::path Folder()
{
    fs::path f = testing_support::CurrentPlaces().root() / "user files";
    fs::create_directories(f);
    return f;
}

std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

bool Replace(const fs::path& target, const std::string& content, std::string* error = nullptr)
{
    ReplacingFile f;
    return f.Begin(target, error) && f.Write(content.data(), content.size()) && f.Commit(error);
}

} // namespace

TEST(ReplacingFile, TheTargetChangesOnlyWhenCommitted)
{
    const fs::path target = Folder() / "take.wav";
    WriteFileText(target, "old");
    {
        ReplacingFile f;
        ASSERT_TRUE(f.Begin(target, nullptr));
        ASSERT_TRUE(f.Write("new", 3));
        ASSERT_TRUE(f.Flush());
        EXPECT_EQ(ReadFileText(target), "old");
        EXPECT_EQ(EntriesIn(Folder()), 2u); // the target and the new version beside it
    }                                       // never committed: dropped
    EXPECT_EQ(ReadFileText(target), "old");
    EXPECT_EQ(EntriesIn(Folder()), 1u);

    ReplacingFile f;
    ASSERT_TRUE(f.Begin(target, nullptr));
    ASSERT_TRUE(f.Write("brand new", 9));
    f.Abandon();
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_FALSE(f.Commit(nullptr));
    EXPECT_EQ(ReadFileText(target), "old");

    std::string error;
    ASSERT_TRUE(Replace(target, "new content", &error)) << error;
    EXPECT_EQ(ReadFileText(target), "new content");
    EXPECT_EQ(EntriesIn(Folder()), 1u);
}

TEST(ReplacingFile, ANewVersionBeingWrittenIsLockedSoThatNoSweepTakesIt)
{
    // Another process sweeping the folder for what dead writers left (a
    // screenshot folder many programs write) must not take a live writer's file.
    const fs::path target = Folder() / "picture.png";
    ReplacingFile f;
    ASSERT_TRUE(f.Begin(target, nullptr));
    ASSERT_TRUE(f.Write("part", 4));
    ASSERT_TRUE(f.Flush());
    RemoveUnlockedTemporaries(target);
    RemoveUnlockedTemporariesIn(Folder(), ".png");
    EXPECT_EQ(EntriesIn(Folder()), 1u);
    ASSERT_TRUE(f.Write("ture", 4));
    ASSERT_TRUE(f.Commit(nullptr));
    EXPECT_EQ(ReadFileText(target), "partture");
}

// A sweep for what dead writers left (another process converting into the
// same folder) that runs the very moment a writer's new version gets its
// name leaves it to its writer, also where the file system has no unnamed
// files to make it from.
TEST(ReplacingFile, ASweepTheMomentANewVersionGetsItsNameLeavesItToItsWriter)
{
    for (const bool withoutUnnamedFiles : {false, true}) {
        SCOPED_TRACE(withoutUnnamedFiles ? "without unnamed files" : "made unnamed");
        const fs::path target = Folder() / "converted.wav";
        int sweeps = 0;
        os_detail::SetTemporarySeamsForTesting({[&](const fs::path&) {
                                                    if (sweeps++ == 0)
                                                        RemoveUnlockedTemporariesIn(Folder(), "");
                                                },
                                                withoutUnnamedFiles});
        std::string error;
        const bool replaced = Replace(target, "converted", &error);
        os_detail::SetTemporarySeamsForTesting({});
        EXPECT_GE(sweeps, 1);
        ASSERT_TRUE(replaced) << error;
        EXPECT_EQ(ReadFileText(target), "converted");
        EXPECT_EQ(EntriesIn(Folder()), 1u);
        fs::remove(target);
    }
}

// Every name the file system takes can be saved: a name too long to have the
// temporary mark after it gets a temporary name of a shortened form.
TEST(ReplacingFile, SavesEveryNameTheFileSystemTakes)
{
    std::string accented = "x";
    while (accented.size() < 255)
        accented += "\xc3\xa9"; // e acute, two bytes: a cut can fall inside one
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"229 bytes", std::string(225, 'n') + ".mxs"},
        {"230 bytes", std::string(226, 'n') + ".mxs"},
        {"255 bytes", std::string(251, 'n') + ".mxs"},
        {"255 bytes of two-byte letters", accented},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.name.size(), 255u);
        const fs::path target = Folder() / c.name;
        std::string error;
        ASSERT_TRUE(Replace(target, "first", &error)) << error;
        ASSERT_TRUE(Replace(target, "second", &error)) << error;
        EXPECT_EQ(ReadFileText(target), "second");
        ASSERT_TRUE(AtomicReplaceFile(target, "third", &error)) << error;
        EXPECT_EQ(ReadFileText(target), "third");
        EXPECT_EQ(EntriesIn(Folder()), 1u);
        fs::remove(target);
    }
}

TEST(ReplacingFile, IsSyncedBeforeItTakesTheTargetsName)
{
    const fs::path target = Folder() / "synced.sf2";
    testing_support::FileSyncRecorder recorder;
    ASSERT_TRUE(Replace(target, "bank"));
    EXPECT_TRUE(recorder.SyncedBeforeRenameOnto(target));
}

// Writes at moved positions: patched headers, holes, runs larger than the buffer.
TEST(ReplacingFile, SeeksPatchAndExtendTheStream)
{
    const fs::path target = Folder() / "patched.bin";
    const std::string big(200000, 'b');
    ReplacingFile f;
    ASSERT_TRUE(f.Begin(target, nullptr));
    ASSERT_TRUE(f.Write("HEAD0000", 8));
    ASSERT_TRUE(f.Write(big.data(), big.size())); // past the buffer: written straight
    ASSERT_TRUE(f.Write("tail", 4));
    EXPECT_EQ(f.Tell(), 8 + big.size() + 4);
    ASSERT_TRUE(f.Seek(4));
    ASSERT_TRUE(f.Write("1234", 4)); // patches the header
    ASSERT_TRUE(f.Seek(f.Size() + 2));
    ASSERT_TRUE(f.Write("!", 1)); // a hole of two zero bytes before it
    EXPECT_EQ(f.Size(), 8 + big.size() + 4 + 3);
    ASSERT_TRUE(f.Commit(nullptr));
    EXPECT_EQ(ReadFileText(target), "HEAD1234" + big + "tail" + std::string(2, '\0') + "!");
}

TEST(ReplacingFile, CopiesAnotherFilesBytesIntoTheStream)
{
    const fs::path source = Folder() / "source.bin", target = Folder() / "copied.bin";
    WriteFileText(source, "0123456789");
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(from, 0);
    ReplacingFile f;
    ASSERT_TRUE(f.Begin(target, nullptr));
    ASSERT_TRUE(f.Write("head:", 5)); // buffered, written before the copy
    ASSERT_TRUE(f.CopyFrom(from, 2, 6));
    EXPECT_EQ(f.Tell(), 11u);
    EXPECT_EQ(f.Size(), 11u);
    ASSERT_TRUE(f.Write(":tail", 5));
    ASSERT_TRUE(f.Seek(0));
    ASSERT_TRUE(f.Write("H", 1));
    ASSERT_TRUE(f.Commit(nullptr));
    EXPECT_EQ(ReadFileText(target), "Head:234567:tail");

    // A source that ends early fails the stream; the target stays as it was.
    ASSERT_TRUE(f.Begin(target, nullptr));
    EXPECT_FALSE(f.CopyFrom(from, 8, 5));
    EXPECT_EQ(f.Error(), ENODATA);
    EXPECT_FALSE(f.Commit(nullptr));
    ::close(from);
    EXPECT_EQ(ReadFileText(target), "Head:234567:tail");
}

TEST(ReplacingFile, KeepsThePermissionsAndOwnerOfTheFileItReplaces)
{
    const fs::path kept = Folder() / "private.wav";
    WriteFileText(kept, "old");
    ::chmod(kept.c_str(), 0640);
    ASSERT_TRUE(Replace(kept, "new"));
    EXPECT_EQ(ModeOf(kept), 0640u);
    if (::geteuid() == 0) { // only the superuser may give a file to another user
        ASSERT_EQ(::chown(kept.c_str(), 65534, 65534), 0);
        ASSERT_TRUE(Replace(kept, "newer"));
        struct stat st {};
        ::stat(kept.c_str(), &st);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }

    const mode_t mask = ::umask(027);
    const fs::path fresh = Folder() / "fresh.wav";
    const bool made = Replace(fresh, "new");
    ::umask(mask);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(fresh), 0640u); // 0666 less the umask, as creating it would give
}

// A file made for the user is never writable by other users, whatever umask
// the process that makes it (an engine server another client started) runs
// under; a file it replaces keeps its own mode, as the user gave it.
TEST(ReplacingFile, ANewFileIsNeverWritableByOtherUsersWhateverTheUmask)
{
    const struct {
        mode_t umask, made;
    } cases[] = {{027, 0640}, {022, 0644}, {002, 0644}, {000, 0644}, {077, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        const fs::path fresh = Folder() / "fresh.mxs", document = Folder() / "fresh.txt";
        const mode_t mask = ::umask(c.umask);
        const bool made = Replace(fresh, "new");
        const mode_t documentMode = places::DocumentModeFor(document);
        ::umask(mask);
        ASSERT_TRUE(made);
        EXPECT_EQ(ModeOf(fresh), c.made);
        EXPECT_EQ(documentMode, c.made);
        fs::remove(fresh);
    }
    const fs::path shared = Folder() / "shared.mxs";
    WriteFileText(shared, "old");
    ::chmod(shared.c_str(), 0666);
    ASSERT_TRUE(Replace(shared, "new"));
    EXPECT_EQ(ModeOf(shared), 0666u);
}

// Below the user's roots everything is the user's private state: a file it
// writes there is 0600, whatever the umask and whatever the file it replaces.
TEST(ReplacingFile, BelowTheUsersRootsEveryFileItWritesIsPrivate)
{
    const fs::path fresh = places::SystemDir() / "fresh", kept = *places::Runtime() / "kept";
    WriteFileText(kept, "old");
    ::chmod(kept.c_str(), 0644);
    const mode_t mask = ::umask(022);
    const bool made = Replace(fresh, "new"), replaced = Replace(kept, "new");
    ::umask(mask);
    ASSERT_TRUE(made && replaced);
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(ModeOf(kept), 0600u);
}

struct LinkCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links; // link name -> what it says
    const char* written;                                    // the file that must hold the new content
};

const LinkCase kLinkCases[] = {
    {"relative link", {{"take.wav", "takes/real.wav"}}, "takes/real.wav"},
    {"relative link climbing out of its folder", {{"takes/take.wav", "../real.wav"}}, "real.wav"},
    {"chain of two links", {{"take.wav", "middle.wav"}, {"middle.wav", "takes/real.wav"}}, "takes/real.wav"},
    {"dangling link", {{"take.wav", "takes/missing.wav"}}, "takes/missing.wav"},
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReplacingALink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ReplacingALink, WritesTheFileTheLinkLeadsToAndKeepsTheLink)
{
    const LinkCase& c = GetParam();
    const fs::path folder = Folder();
    fs::create_directories(folder / "takes");
    WriteFileText(folder / "takes/real.wav", "old");
    WriteFileText(folder / "real.wav", "old");
    for (const auto& [name, says] : c.links)
        fs::create_symlink(says, folder / name);
    const fs::path target = folder / c.links.front().first;

    testing_support::FileSyncRecorder recorder;
    std::string error;
    ASSERT_TRUE(Replace(target, "new", &error)) << error;
    for (const auto& [name, says] : c.links) {
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(fs::read_symlink(folder / name), says) << name;
    }
    EXPECT_EQ(ReadFileText(folder / c.written), "new");
    EXPECT_TRUE(recorder.SyncedBeforeRenameOnto(folder / c.written));
}

INSTANTIATE_TEST_SUITE_P(Links, ReplacingALink, ::testing::ValuesIn(kLinkCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

// In a folder that others can write and that has the sticky bit (a shared
// temporary folder) a link is followed only when it is the user's own or the
// folder owner's, so that another user's link there cannot send a save to a
// file of the user's; another ordinary user's link, wherever it lies, leads
// only to that user's own files (or to a new file in a folder of theirs);
// and no link, wherever it lies, leads a save into the suite's own folders.
// A refused save says why and changes nothing.
struct LinkInAFolder {
    const char* name; // in the folder that holds the links
    const char* says;
    bool ofAnotherUser;
};

struct SharedFolderCase {
    const char* what;
    bool inTheSharedFolder; // else in a folder of the user's own
    bool folderOfAnotherUser;
    std::vector<LinkInAFolder> links; // the first is the one saved to
    const char* refusal;              // part of the refusal; null: written through
    const char* theirFile = nullptr;  // a file of the other user's made in the folder
    const char* writtenTo = nullptr;  // the file in the folder a save lands in; null: the user's notes
};

constexpr uid_t kAnotherUser = 54321;

// What the links may say: the user's private notes, a file not made yet, the
// user's hive.
std::string Says(const std::string& says)
{
    const fs::path root = testing_support::CurrentPlaces().root();
    if (says == "notes") return (root / "private/notes.txt").string();
    if (says == "new") return (root / "private/new.mxs").string();
    if (says == "hive") return (places::RegistryDir() / "user.hive").string();
    return says;
}

const SharedFolderCase kSharedFolderCases[] = {
    {"the user's own link", true, false, {{"a.mxs", "notes", false}}, nullptr},
    {"a link of the folder's owner to the user's file",
     true,
     true,
     {{"a.mxs", "notes", true}},
     "another user"},
    {"a link of the folder's owner to a file of theirs",
     true,
     true,
     {{"a.mxs", "theirs.mxs", true}},
     nullptr,
     "theirs.mxs",
     "theirs.mxs"},
    {"another user's link in a folder of theirs", false, true, {{"a.mxs", "notes", true}}, "another user"},
    {"another user's dangling link in a folder of theirs",
     false,
     true,
     {{"a.mxs", "new", true}},
     "another user"},
    {"another user's link to a new file in a folder of theirs",
     false,
     true,
     {{"a.mxs", "b.mxs", true}},
     nullptr,
     nullptr,
     "b.mxs"},
    {"the user's own link in a folder of another user's", false, true, {{"a.mxs", "notes", false}}, nullptr},
    {"another user's link", true, false, {{"a.mxs", "notes", true}}, "another user"},
    {"another user's dangling link", true, false, {{"a.mxs", "new", true}}, "another user"},
    {"another user's link down a chain",
     true,
     false,
     {{"a.mxs", "b.mxs", false}, {"b.mxs", "notes", true}},
     "another user"},
    {"the user's own link into the suite's folders", false, false, {{"a.mxs", "hive", false}}, "suite's own"},
    {"another user's link into the suite's folders", true, false, {{"a.mxs", "hive", true}}, "another user"},
    {"a chain into the suite's folders",
     false,
     false,
     {{"a.mxs", "b.mxs", false}, {"b.mxs", "hive", false}},
     "suite's own"},
};

void PrintTo(const SharedFolderCase& c, std::ostream* os)
{
    *os << c.what;
}

class SavingThroughALink : public ::testing::TestWithParam<SharedFolderCase> {};

TEST_P(SavingThroughALink, FollowsOnlyALinkThatNoOtherUserPlanted)
{
    const SharedFolderCase& c = GetParam();
    bool anotherUser = c.folderOfAnotherUser;
    for (const LinkInAFolder& link : c.links)
        anotherUser = anotherUser || link.ofAnotherUser;
    if (anotherUser && ::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";

    const fs::path root = testing_support::CurrentPlaces().root();
    fs::create_directories(root / "private");
    WriteFileText(root / "private/notes.txt", "notes");
    ::chmod((root / "private/notes.txt").c_str(), 0600);
    WriteFileText(places::RegistryDir() / "user.hive", "hive");
    const fs::path folder = c.inTheSharedFolder ? root / "shared" : root / "mine";
    fs::create_directories(folder);
    if (c.inTheSharedFolder) {
        ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    }
    if (c.folderOfAnotherUser) {
        ASSERT_EQ(::chown(folder.c_str(), kAnotherUser, kAnotherUser), 0);
    }
    for (const LinkInAFolder& link : c.links) {
        fs::create_symlink(Says(link.says), folder / link.name);
        if (link.ofAnotherUser) {
            ASSERT_EQ(::lchown((folder / link.name).c_str(), kAnotherUser, kAnotherUser), 0);
        }
    }
    if (c.theirFile) {
        WriteFileText(folder / c.theirFile, "theirs");
        ASSERT_EQ(::chown((folder / c.theirFile).c_str(), kAnotherUser, kAnotherUser), 0);
    }

    std::string error;
    const bool saved = Replace(folder / c.links.front().name, "snapshot", &error);
    for (const LinkInAFolder& link : c.links)
        EXPECT_EQ(fs::read_symlink(folder / link.name), Says(link.says)) << link.name;
    EXPECT_EQ(EntriesIn(folder), c.links.size() + (c.writtenTo ? 1 : 0)); // nothing left behind
    EXPECT_EQ(ReadFileText(places::RegistryDir() / "user.hive"), "hive");
    if (!c.refusal) {
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(ReadFileText(c.writtenTo ? folder / c.writtenTo : root / "private/notes.txt"), "snapshot");
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_NE(error.find((folder / c.links.back().name).string()), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(root / "private/notes.txt"), "notes");
    EXPECT_FALSE(fs::exists(root / "private/new.mxs"));
    EXPECT_EQ(EntriesIn(root / "private"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Links, SavingThroughALink, ::testing::ValuesIn(kSharedFolderCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(ReplacingFile, RefusesWhatItMustNotReplace)
{
    const fs::path folder = Folder();
    fs::create_directories(folder / "a folder");
    ::mkfifo((folder / "a fifo").c_str(), 0600);
    fs::create_symlink("loop b", folder / "loop a");
    fs::create_symlink("loop a", folder / "loop b");
    const fs::path home = testing_support::CurrentPlaces().home();
    fs::create_directories(home / "kept");
    WriteFileText(folder / "outside.txt", "outside");
    WriteFileText(folder / "read-only.wav", "kept");
    ::chmod((folder / "read-only.wav").c_str(), 0444);
    fs::create_symlink(folder / "outside.txt", home / "kept/linked.txt");
    struct Case {
        const char* what;
        fs::path target;
    } cases[] = {
        {"a folder", folder / "a folder"},
        {"a FIFO", folder / "a fifo"},
        {"a loop of links", folder / "loop a"},
        {"a link below the user's roots", home / "kept/linked.txt"},
        {"a missing folder", folder / "missing/x.wav"},
        {"a read-only file", folder / "read-only.wav"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replace(c.target, "new", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "a fifo"));
    EXPECT_TRUE(fs::is_symlink(home / "kept/linked.txt"));
    EXPECT_EQ(ReadFileText(folder / "outside.txt"), "outside");
    EXPECT_EQ(ReadFileText(folder / "read-only.wav"), "kept");
    EXPECT_EQ(EntriesIn(folder), 6u); // nothing left behind
}
