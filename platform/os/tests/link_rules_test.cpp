// The links of a path the user names are followed by three rules at every
// step, in its folders as at its name: in a folder that others can write and
// that has the sticky bit (a shared temporary folder) only the user's own
// links and the folder owner's are followed; another ordinary user's link
// leads only into that user's own folders and files; and no link leads into
// the suite's own folders. A ".." climbs from the folder the walk has
// reached. Every way of saving and of opening a file keeps them; a refusal
// names the link and says why, and changes nothing.

#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/replacing_file.h"
#include "platform/os/safe_open.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

constexpr uid_t kOtherUserId = 54321;

// A link a case plants, at a path below the test's folder. What it says may
// start with a place: @private (a folder of the user's, holding notes.txt
// and sub/), @shared (a folder open to all, with the sticky bit), @root (the
// test's folder, which holds the home), @registry, @runtime. Beside shared/
// the test's folder holds team/ (a group's, 01770), open/ (0777, no sticky
// bit) and closed/ (01755), all of the user's.
struct CaseLink {
    const char* at;
    const char* says;
    bool ofAnotherUser;
};

// A folder of the other user's that a case makes below the test's folder.
struct TheirFolder {
    const char* at;
    mode_t mode = 0755;
};

struct FolderLinkCase {
    const char* what;
    std::vector<CaseLink> links;
    const char* saveTo;            // below the test's folder
    const char* refusal = nullptr; // part of the refusal; null: saved into savedTo
    const char* named = nullptr;   // the link the refusal names
    bool sharedOfAnotherUser = false;
    std::vector<TheirFolder> theirs = {};      // made before the links
    const char* savedTo = "private/notes.txt"; // any other: a file of the other user's
};

fs::path TestFolder()
{
    return testing_support::CurrentPlaces().root();
}

std::string LinkText(const std::string& says)
{
    if (says.empty() || says[0] != '@') return says;
    const std::size_t slash = says.find('/');
    const std::string place = says.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string rest = slash == std::string::npos ? "" : says.substr(slash);
    fs::path base = place == "registry"  ? places::RegistryDir()
                    : place == "runtime" ? *places::Runtime()
                    : place == "root"    ? TestFolder()
                                         : TestFolder() / place;
    return base.string() + rest;
}

const FolderLinkCase kFolderLinkCases[] = {
    {"another user's folder link to a folder of the user's",
     {{"shared/d1", "@private", true}},
     "shared/d1/notes.txt",
     "belongs to another user",
     "shared/d1"},
    {"another user's folder link into the home",
     {{"shared/d2", "@registry", true}},
     "shared/d2/user.hive",
     "belongs to another user",
     "shared/d2"},
    {"the user's own folder link into the home",
     {{"mine/zl", "@registry", false}},
     "mine/zl/user.hive",
     "leads into the suite's own folders",
     "mine/zl"},
    {"the user's own folder link in a shared folder into the runtime folder",
     {{"shared/zr", "@runtime", false}},
     "shared/zr/state",
     "leads into the suite's own folders",
     "shared/zr"},
    {"the user's own link to a folder above the home",
     {{"mine/up", "@root", false}},
     "mine/up/home/registry/user.hive",
     "leads into the suite's own folders",
     "mine/up"},
    {"another user's link in a shared folder in the middle of the user's chain",
     {{"mine/a", "@shared/b", false}, {"shared/b", "c", true}, {"shared/c", "@private", false}},
     "mine/a/notes.txt",
     "belongs to another user",
     "shared/b"},
    {"another user's link followed by '..' in what the user's link says",
     {{"mine/v", "../shared/b/..", false}, {"shared/b", "@private/sub", true}},
     "mine/v/notes.txt",
     "belongs to another user",
     "shared/b"},
    {"the user's own link into the home followed by '..' in what a link says",
     {{"mine/x", "@shared/own/../system", false}, {"shared/own", "@registry", false}},
     "mine/x/planted",
     "leads into the suite's own folders",
     "shared/own"},
    {"the user's own folder link in a shared folder",
     {{"shared/d1", "@private", false}},
     "shared/d1/notes.txt"},
    {"a folder link of the shared folder's owner to a folder of the user's",
     {{"shared/d1", "@private", true}},
     "shared/d1/notes.txt",
     "belongs to another user",
     "shared/d1",
     true},
    {"a folder link of the shared folder's owner to a folder of theirs",
     {{"shared/d1", "theirs", true}},
     "shared/d1/notes.txt",
     nullptr,
     nullptr,
     true,
     {{"shared/theirs"}},
     "shared/theirs/notes.txt"},
    {"a relative chain of the user's own folder links",
     {{"mine/a", "b", false}, {"mine/b", "../private", false}},
     "mine/a/notes.txt"},
    {"a climb out of a folder in what the user's own folder link says",
     {{"mine/c", "@private/sub/..", false}},
     "mine/c/notes.txt"},
    {"another user's folder link in a folder of theirs below the shared folder",
     {{"shared/x/y/d1", "@private", true}},
     "shared/x/y/d1/notes.txt",
     "belongs to another user",
     "shared/x/y/d1",
     false,
     {{"shared/x"}, {"shared/x/y"}}},
    {"another user's folder link in a sticky folder of theirs below the shared folder",
     {{"shared/xs/d1", "@private", true}},
     "shared/xs/d1/notes.txt",
     "belongs to another user",
     "shared/xs/d1",
     false,
     {{"shared/xs", 01777}}},
    {"another user's folder link that climbs out of their folder",
     {{"shared/x/d1", "../../private", true}},
     "shared/x/d1/notes.txt",
     "belongs to another user",
     "shared/x/d1",
     false,
     {{"shared/x"}}},
    {"another user's chain that leaves their folders at its second link",
     {{"shared/x/d1", "d2", true}, {"shared/x/d2", "@private", true}},
     "shared/x/d1/notes.txt",
     "belongs to another user",
     "shared/x/d2",
     false,
     {{"shared/x"}}},
    {"the user's own link reached through another user's link in a folder of theirs",
     {{"shared/x/d1", "mine", true}, {"shared/x/mine", "@private", false}},
     "shared/x/d1/notes.txt",
     "belongs to another user",
     "shared/x/d1",
     false,
     {{"shared/x"}}},
    {"another user's folder link into a folder of theirs",
     {{"shared/x/d1", "theirs", true}},
     "shared/x/d1/notes.txt",
     nullptr,
     nullptr,
     false,
     {{"shared/x"}, {"shared/x/theirs"}},
     "shared/x/theirs/notes.txt"},
    {"the user's own folder link in a folder of another user's below the shared folder",
     {{"shared/x/y/mine", "@private", false}},
     "shared/x/y/mine/notes.txt",
     nullptr,
     nullptr,
     false,
     {{"shared/x"}, {"shared/x/y"}}},
    {"another user's link in a group's sticky folder",
     {{"team/d1", "theirs", true}},
     "team/d1/notes.txt",
     "lies in a folder that others can write",
     "team/d1",
     false,
     {{"team/theirs"}}},
    {"another user's link into a folder of theirs in a writable folder without the sticky bit",
     {{"open/d1", "theirs", true}},
     "open/d1/notes.txt",
     nullptr,
     nullptr,
     false,
     {{"open/theirs"}},
     "open/theirs/notes.txt"},
    {"another user's link into a folder of theirs in a sticky folder only its owner can write",
     {{"closed/d1", "theirs", true}},
     "closed/d1/notes.txt",
     nullptr,
     nullptr,
     false,
     {{"closed/theirs"}},
     "closed/theirs/notes.txt"},
    {"a '..' after the user's own folder link, which climbs from where the link leads",
     {{"shared/own", "@private/sub", false}},
     "shared/own/../notes.txt"},
};

void PrintTo(const FolderLinkCase& c, std::ostream* os)
{
    *os << c.what;
}

// The ways the suite saves a file the user names: as a stream (snapshots,
// bank snapshots, converted files, pictures) and whole (documents, INI files).
struct Saver {
    const char* name;
    std::function<bool(const fs::path&, std::string*)> save;
};

const Saver kSavers[] = {
    {"stream",
     [](const fs::path& path, std::string* error) {
         ReplacingFile file;
         return file.Begin(path, error) && file.Write("snapshot", 8) && file.Commit(error);
     }},
    {"whole file",
     [](const fs::path& path, std::string* error) { return AtomicReplaceFile(path, "snapshot", error); }},
};

std::size_t CountEntries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class AFolderLink : public ::testing::TestWithParam<FolderLinkCase> {};

TEST_P(AFolderLink, IsFollowedOnlyByTheRulesOfEverySaveAndOpen)
{
    const FolderLinkCase& c = GetParam();
    bool anotherUser = c.sharedOfAnotherUser || !c.theirs.empty();
    for (const CaseLink& link : c.links)
        anotherUser = anotherUser || link.ofAnotherUser;
    if (anotherUser && ::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";

    const fs::path root = TestFolder(), notes = root / "private/notes.txt",
                   hive = places::RegistryDir() / "user.hive", saved = root / c.savedTo;
    fs::create_directories(root / "private/sub");
    fs::create_directories(root / "mine");
    for (const auto& [folder, mode] :
         {std::pair{"shared", 01777}, {"team", 01770}, {"open", 0777}, {"closed", 01755}}) {
        fs::create_directories(root / folder);
        ASSERT_EQ(::chmod((root / folder).c_str(), static_cast<mode_t>(mode)), 0);
    }
    if (c.sharedOfAnotherUser) {
        ASSERT_EQ(::chown((root / "shared").c_str(), kOtherUserId, kOtherUserId), 0);
    }
    for (const TheirFolder& folder : c.theirs) {
        fs::create_directories(root / folder.at);
        ASSERT_EQ(::chmod((root / folder.at).c_str(), folder.mode), 0);
        ASSERT_EQ(::chown((root / folder.at).c_str(), kOtherUserId, kOtherUserId), 0);
    }
    for (const CaseLink& link : c.links) {
        fs::create_symlink(LinkText(link.says), root / link.at);
        if (link.ofAnotherUser) {
            ASSERT_EQ(::lchown((root / link.at).c_str(), kOtherUserId, kOtherUserId), 0);
        }
    }
    WriteFileText(hive, "hive");
    const std::size_t inRuntime = CountEntries(*places::Runtime()),
                      inRegistry = CountEntries(places::RegistryDir());
    const fs::path target = root / c.saveTo;

    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.name);
        WriteFileText(notes, "notes");
        ::chmod(notes.c_str(), 0600);
        if (saved != notes) { // a file of the other user's, which a save through their link replaces
            WriteFileText(saved, "theirs");
            ASSERT_EQ(::chown(saved.c_str(), kOtherUserId, kOtherUserId), 0);
        }
        std::string error, readError, read;
        const ReadFileStatus opened = ReadWholeFile(target, 100, &read, nullptr, &readError);
        const bool written = saver.save(target, &error);
        EXPECT_EQ(ReadFileText(hive), "hive");
        EXPECT_EQ(CountEntries(places::RegistryDir()), inRegistry);
        EXPECT_EQ(CountEntries(*places::Runtime()), inRuntime);
        EXPECT_EQ(CountEntries(root / "private"), 2u); // notes.txt and sub, nothing left beside them
        for (const CaseLink& link : c.links)
            EXPECT_EQ(fs::read_symlink(root / link.at), LinkText(link.says)) << link.at;
        if (!c.refusal) {
            EXPECT_TRUE(written) << error;
            EXPECT_EQ(ReadFileText(saved), "snapshot");
            EXPECT_EQ(opened, ReadFileStatus::Ok) << readError;
            EXPECT_EQ(read, saved == notes ? "notes" : "theirs");
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFileText(notes), "notes");
        // The same refusal, naming the link, for the save and for a read.
        EXPECT_EQ(opened, ReadFileStatus::Failed);
        for (const std::string& why : {error, readError}) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            EXPECT_NE(why.find((root / c.named).string() + " "), std::string::npos) << why;
        }
    }

    // A folder made there (an output folder the user names) goes by the same rules.
    std::string error;
    EXPECT_EQ(CreateFolder(target.parent_path() / "made", &error), !c.refusal) << error;
    EXPECT_EQ(fs::is_directory(saved.parent_path() / "made"), !c.refusal);
    EXPECT_EQ(CountEntries(places::RegistryDir()), inRegistry);
    EXPECT_EQ(CountEntries(*places::Runtime()), inRuntime);
    if (c.refusal) {
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_EQ(CountEntries(root / "private"), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AFolderLink, ::testing::ValuesIn(kFolderLinkCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

} // namespace
