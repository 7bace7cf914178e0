// The snapshot files a client names through IZarnVarimix, against the real
// engine server: a link is written through to the file it leads to and read
// through it, as editors do, and stays a link; a FIFO or a folder is refused
// and left as it was; a relative path is refused, since it would name a file
// of the server's own working folder, which no client knows.

#include "server/mixcore/tests/server_process_support.h"

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;

// A snapshot call on a path, failing when either its HRESULT or the status
// it hands back says so.
struct PathCall {
    const char* name;
    std::function<HRESULT(IZarnVarimix*, const char*)> call;
};

// An effect snapshot method on effect 0, its status read once the call has written it.
HRESULT EffectSnapshotCall(HRESULT (IZarnVarimix::*method)(WORD, const char*, WORD*), IZarnVarimix* engine,
                           const char* path)
{
    WORD status = 0xFFFF;
    const HRESULT hr = (engine->*method)(0, path, &status);
    return SUCCEEDED(hr) && status != 0 ? E_FAIL : hr;
}

const PathCall kSaveCalls[] = {
    {"mixer snapshot", [](IZarnVarimix* e, const char* p) { return e->ZarnSaveMixerSnapShot(p); }},
    {"effect snapshot",
     [](IZarnVarimix* e, const char* p) {
         return EffectSnapshotCall(&IZarnVarimix::ZarnSaveEffectSnapshot, e, p);
     }},
};
const PathCall kLoadCalls[] = {
    {"mixer snapshot", [](IZarnVarimix* e, const char* p) { return e->ZarnLoadMixerSnapShot(p); }},
    {"effect snapshot",
     [](IZarnVarimix* e, const char* p) {
         return EffectSnapshotCall(&IZarnVarimix::ZarnLoadEffectSnapshot, e, p);
     }},
};
const std::span<const PathCall> kSaves(kSaveCalls), kLoads(kLoadCalls);
const std::span<const PathCall> kEveryCall[] = {kSaves, kLoads};

class SnapshotPaths : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(server_.Register(&why)) << why;
        fs::create_directories(Folder() / "kept");
        fs::create_directories(ServerFolder());
        // The server started by activation works in the folder its client
        // worked in when it started it.
        const fs::path before = fs::current_path();
        fs::current_path(ServerFolder());
        CoInitialize(nullptr);
        const HRESULT created = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER,
                                                 IID_IZarnVarimix, engine_.ReceiveVoid());
        fs::current_path(before);
        ASSERT_EQ(created, S_OK);
    }
    void TearDown() override
    {
        engine_ = nullptr;
        CoUninitialize();
    }
    static fs::path Folder() { return testing_support::CurrentPlaces().root() / "sets"; }
    static fs::path ServerFolder() { return testing_support::CurrentPlaces().root() / "server works here"; }
    static std::string ServerLog() { return ReadFileText(*places::Runtime() / "com" / "mixcore.log"); }
    // The files a save through a shared folder's links must leave alone: the
    // user's registry hive and a note of hers, as they stand before the saves.
    struct UsersFiles {
        fs::path hive = places::RegistryDir() / "machine.hive";
        fs::path notes = Folder() / "kept" / "notes.txt";
        std::string hiveBefore;
    };
    // A folder open to all with the sticky bit (a shared temporary folder),
    // with the user's files written as they stand before the saves.
    static fs::path MakeSharedFolder(UsersFiles* files)
    {
        const fs::path shared = testing_support::CurrentPlaces().root() / "shared";
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        files->hiveBefore = ReadFileText(files->hive);
        testing_support::WriteFileText(files->notes, "notes");
        return shared;
    }
    WORD WaveLevel()
    {
        WORD level = 0;
        EXPECT_EQ(engine_->ZarnGetStripLevel(2, 0, &level), S_OK);
        return level;
    }
    double ReverbParam()
    {
        double value = 0;
        EXPECT_EQ(engine_->ZarnGetEffectParam(0, 0, &value), S_OK);
        return value;
    }

    mixcore_tests::RegisteredServer server_;
    ComPtr<IZarnVarimix> engine_;
};

TEST_F(SnapshotPaths, ALinkIsWrittenThroughToTheFileItLeadsToAndReadThroughIt)
{
    double range[2] = {};
    ASSERT_EQ(engine_->ZarnGetEffectParamRange(0, 0, &range[0], &range[1]), S_OK);
    for (const PathCall& save : kSaves) {
        SCOPED_TRACE(save.name);
        const fs::path target = Folder() / "kept" / "target", link = Folder() / "link",
                       reference = Folder() / "reference";
        ASSERT_EQ(engine_->ZarnSetStripLevel(2, 0, 11111), S_OK);
        ASSERT_EQ(engine_->ZarnSetEffectParam(0, 0, range[0]), S_OK);
        ASSERT_EQ(save.call(engine_.Get(), target.c_str()), S_OK) << ServerLog();
        fs::create_symlink("kept/target", link); // relative to the link's folder
        ::chmod(target.c_str(), 0640);

        ASSERT_EQ(engine_->ZarnSetStripLevel(2, 0, 22222), S_OK);
        ASSERT_EQ(engine_->ZarnSetEffectParam(0, 0, range[1]), S_OK);
        EXPECT_EQ(save.call(engine_.Get(), link.c_str()), S_OK);
        EXPECT_TRUE(fs::is_symlink(link));
        ASSERT_EQ(save.call(engine_.Get(), reference.c_str()), S_OK);
        EXPECT_EQ(ReadFileText(target), ReadFileText(reference));
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::remove(link);
        fs::remove(target);
        fs::remove(reference);
    }

    // Read through a link: what the file it leads to holds comes back.
    const fs::path mixer = Folder() / "kept" / "mixer", effect = Folder() / "kept" / "effect";
    ASSERT_EQ(engine_->ZarnSaveMixerSnapShot(mixer.c_str()), S_OK);
    ASSERT_EQ(kSaves[1].call(engine_.Get(), effect.c_str()), S_OK);
    fs::create_symlink(mixer, Folder() / "to mixer");
    fs::create_symlink(effect, Folder() / "to effect");
    ASSERT_EQ(engine_->ZarnSetStripLevel(2, 0, 33333), S_OK);
    EXPECT_EQ(kLoads[0].call(engine_.Get(), (Folder() / "to mixer").c_str()), S_OK);
    EXPECT_EQ(WaveLevel(), 22222);
    ASSERT_EQ(engine_->ZarnSetEffectParam(0, 0, range[0]), S_OK);
    EXPECT_EQ(kLoads[1].call(engine_.Get(), (Folder() / "to effect").c_str()), S_OK) << ServerLog();
    EXPECT_EQ(ReverbParam(), range[1]);
}

// A save clears away what an earlier save killed half-way left beside the
// file, and nothing else: the user's files named like it stay as they are.
TEST_F(SnapshotPaths, ASaveRemovesOnlyWhatAKilledSaveLeftBesideTheFile)
{
    for (const PathCall& save : kSaves) {
        SCOPED_TRACE(save.name);
        const fs::path target = Folder() / "song.mxs";
        const fs::path dead = testing_support::PlantDeadTemporaryOf(target, "half a snapshot");
        const char* mine[] = {"song.mxs.tmp-backup", "song.mxs.tmp-v2draf", "song.mxs.tmp-Ab12Cd"};
        for (const char* name : mine)
            testing_support::WriteFileText(Folder() / name, "the user's own");

        ASSERT_EQ(save.call(engine_.Get(), target.c_str()), S_OK) << ServerLog();
        EXPECT_FALSE(fs::exists(dead));
        for (const char* name : mine)
            EXPECT_EQ(ReadFileText(Folder() / name), "the user's own") << name;
    }
}

// Inside the suite's own folders no link is followed, whichever path leads
// there: a link planted in the home's system folder is refused when named
// through the home's own path and just as well through links to the home or
// to that folder made elsewhere, for saves and loads alike.
TEST_F(SnapshotPaths, ALinkPlantedInTheSuitesFoldersIsRefusedOnEveryPathThere)
{
    const fs::path home = places::Home(), system = places::SystemDir();
    const fs::path victim = Folder() / "kept" / "victim.mxs";
    ASSERT_EQ(engine_->ZarnSaveMixerSnapShot(victim.c_str()), S_OK);
    const std::string kept = ReadFileText(victim);
    fs::create_symlink(victim, system / "planted.mxs");
    fs::create_symlink(home, Folder() / "homealias");
    fs::create_symlink(system, Folder() / "systemalias");
    fs::create_symlink(Folder() / "homealias", Folder() / "alias of homealias");
    ASSERT_EQ(engine_->ZarnSetStripLevel(2, 0, 12345), S_OK);
    const fs::path paths[] = {system / "planted.mxs", Folder() / "homealias" / "system" / "planted.mxs",
                              Folder() / "systemalias" / "planted.mxs",
                              Folder() / "alias of homealias" / "system" / "planted.mxs"};
    for (const fs::path& path : paths)
        for (std::span<const PathCall> calls : kEveryCall)
            for (const PathCall& c : calls) {
                SCOPED_TRACE(std::string(c.name) + " at " + path.string());
                EXPECT_TRUE(FAILED(c.call(engine_.Get(), path.c_str())));
            }
    EXPECT_EQ(ReadFileText(victim), kept);
    EXPECT_TRUE(fs::is_symlink(system / "planted.mxs"));
    EXPECT_EQ(WaveLevel(), 12345) << "nothing was loaded through the link";
    EXPECT_NE(ServerLog().find("is a link, which is not followed"), std::string::npos) << ServerLog();
}

// The folders of a path are followed by the same rules as its name: no link
// leads a save into the suite's own folders, the user's own no more than
// another user's, while her own link to a folder of hers is written through,
// in a shared folder too.
TEST_F(SnapshotPaths, AFolderLinkIntoTheSuitesFoldersIsRefusedAndOneElsewhereWrittenThrough)
{
    UsersFiles files;
    const fs::path shared = MakeSharedFolder(&files);
    const fs::path &hive = files.hive, &notes = files.notes;
    const std::string& hiveBefore = files.hiveBefore;
    fs::create_symlink(places::RegistryDir(), Folder() / "zl");
    fs::create_symlink(Folder() / "kept", shared / "mine");
    for (const PathCall& save : kSaves) {
        SCOPED_TRACE(save.name);
        EXPECT_TRUE(FAILED(save.call(engine_.Get(), (Folder() / "zl" / "machine.hive").c_str())));
        EXPECT_EQ(ReadFileText(hive), hiveBefore);
        EXPECT_EQ(save.call(engine_.Get(), (shared / "mine" / "notes.txt").c_str()), S_OK) << ServerLog();
        EXPECT_NE(ReadFileText(notes), "notes");
        testing_support::WriteFileText(notes, "notes");
    }
    EXPECT_NE(
        ServerLog().find("the link " + (Folder() / "zl").string() + " leads into the suite's own folders"),
        std::string::npos)
        << ServerLog();
}

// In a folder open to all with the sticky bit (a shared temporary folder)
// another user's link is not followed, wherever it leads: neither to a
// folder of the user's nor into the suite's home.
TEST_F(SnapshotPaths, AnotherUsersFolderLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    constexpr uid_t kAnotherUser = 54321;
    UsersFiles files;
    const fs::path shared = MakeSharedFolder(&files);
    const fs::path &hive = files.hive, &notes = files.notes;
    const std::string& hiveBefore = files.hiveBefore;
    fs::create_symlink(Folder() / "kept", shared / "d1");
    fs::create_symlink(places::RegistryDir(), shared / "d2");
    for (const char* link : {"d1", "d2"}) {
        ASSERT_EQ(::lchown((shared / link).c_str(), kAnotherUser, kAnotherUser), 0);
    }
    for (const PathCall& save : kSaves)
        for (const fs::path& path : {shared / "d1" / "notes.txt", shared / "d2" / "machine.hive"}) {
            SCOPED_TRACE(std::string(save.name) + " at " + path.string());
            EXPECT_TRUE(FAILED(save.call(engine_.Get(), path.c_str())));
        }
    EXPECT_EQ(ReadFileText(notes), "notes");
    EXPECT_EQ(ReadFileText(hive), hiveBefore);
    for (const char* link : {"d1", "d2"})
        EXPECT_NE(ServerLog().find("the link " + (shared / link).string() + " belongs to another user"),
                  std::string::npos)
            << ServerLog();
}

// Another user's link leads only into that user's own folders and files,
// wherever it lies: one in a folder of theirs below a shared folder (made
// with mkdir -p, or a sticky folder of theirs), as a folder of the path or
// as its last name, sends no save to the user's note, and the refusal names
// the link, its owner and where it leads. The user's own link there is
// written through.
TEST_F(SnapshotPaths, AnotherUsersLinkInAFolderOfTheirsLeadsNoSaveToTheUsersFiles)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder or a link to another user";
    constexpr uid_t kAnotherUser = 54321;
    UsersFiles files;
    const fs::path shared = MakeSharedFolder(&files), kept = Folder() / "kept";
    const auto theirs = [&](const fs::path& path, mode_t mode) {
        fs::create_directories(path);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(::chown(path.c_str(), kAnotherUser, kAnotherUser), 0);
    };
    theirs(shared / "x", 0755);
    theirs(shared / "x/y", 0755);
    theirs(shared / "xs", 01777);
    theirs(shared / "mixes", 0755);
    const fs::path links[] = {shared / "x/y/d1", shared / "xs/d1", shared / "mixes/today.mxs"};
    fs::create_symlink(kept, links[0]);
    fs::create_symlink(kept, links[1]);
    fs::create_symlink(files.notes, links[2]);
    for (const fs::path& link : links) {
        ASSERT_EQ(::lchown(link.c_str(), kAnotherUser, kAnotherUser), 0);
    }
    fs::create_symlink(kept, shared / "x/y/mine");
    for (const PathCall& save : kSaves) {
        SCOPED_TRACE(save.name);
        for (const fs::path& path : {links[0] / "notes.txt", links[1] / "notes.txt", links[2]}) {
            SCOPED_TRACE(path.string());
            EXPECT_TRUE(FAILED(save.call(engine_.Get(), path.c_str())));
            EXPECT_EQ(ReadFileText(files.notes), "notes");
        }
        EXPECT_EQ(save.call(engine_.Get(), (shared / "x/y/mine/notes.txt").c_str()), S_OK) << ServerLog();
        EXPECT_NE(ReadFileText(files.notes), "notes");
        testing_support::WriteFileText(files.notes, "notes");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1);
    for (const fs::path& link : links)
        EXPECT_NE(ServerLog().find("the link " + link.string() + " belongs to another user"),
                  std::string::npos)
            << ServerLog();
    EXPECT_NE(ServerLog().find("(uid 54321)"), std::string::npos) << ServerLog();
    EXPECT_NE(ServerLog().find("and leads to " + kept.string()), std::string::npos) << ServerLog();
}

// A ".." after a link climbs from the folder the link leads to, as the
// kernel takes the path: own/../rel.mxs lands beside the folder own leads
// to, not in the folder that holds own.
TEST_F(SnapshotPaths, ADotDotAfterALinkClimbsFromWhereTheLinkLeads)
{
    UsersFiles files;
    const fs::path shared = MakeSharedFolder(&files), root = testing_support::CurrentPlaces().root();
    fs::create_directories(root / "out");
    fs::create_symlink(root / "out", shared / "own");
    for (const PathCall& save : kSaves) {
        SCOPED_TRACE(save.name);
        for (const char* name : {"rel.mxs", "shared/z.mxs"}) {
            SCOPED_TRACE(name);
            ASSERT_EQ(save.call(engine_.Get(), (shared / "own/.." / name).c_str()), S_OK) << ServerLog();
            EXPECT_TRUE(fs::is_regular_file(root / name));
            fs::remove(root / name);
        }
        EXPECT_FALSE(fs::exists(shared / "rel.mxs"));
        EXPECT_FALSE(fs::exists(shared / "shared"));
    }
}

TEST_F(SnapshotPaths, AFifoOrAFolderIsRefusedAtOnceAndLeftAsItWas)
{
    const fs::path fifo = Folder() / "pipe", folder = Folder() / "kept";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, folder}) {
        for (std::span<const PathCall> calls : kEveryCall)
            for (const PathCall& c : calls) {
                SCOPED_TRACE(std::string(c.name) + " at " + path.string());
                EXPECT_TRUE(FAILED(c.call(engine_.Get(), path.c_str()))); // and returns
            }
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(WaveLevel(), 30000) << "the default mixer stays";
}

TEST_F(SnapshotPaths, ARelativePathIsRefusedWithoutTouchingTheServersFolder)
{
    // A snapshot of that name lies in the server's folder, so a load that
    // took the name as the server's own file would succeed.
    ASSERT_EQ(engine_->ZarnSaveMixerSnapShot((ServerFolder() / "night.mxs").c_str()), S_OK);
    const std::string kept = ReadFileText(ServerFolder() / "night.mxs");
    ASSERT_EQ(engine_->ZarnSetStripLevel(2, 0, 12345), S_OK);
    for (const char* path : {"night.mxs", "./night.mxs", "sub/../night.mxs", ""})
        for (std::span<const PathCall> calls : kEveryCall)
            for (const PathCall& c : calls) {
                SCOPED_TRACE(std::string(c.name) + " at \"" + path + "\"");
                EXPECT_EQ(c.call(engine_.Get(), path), E_INVALIDARG);
            }
    EXPECT_EQ(WaveLevel(), 12345);
    EXPECT_EQ(ReadFileText(ServerFolder() / "night.mxs"), kept);
    EXPECT_EQ(std::distance(fs::directory_iterator(ServerFolder()), fs::directory_iterator()), 1);
}

} // namespace
