// The hive files: where they are, what they look like, how damage is met.

#include "platform/registry/registry.h"

#include "platform/os/places.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

// The HKEY_LOCAL_MACHINE hive file. These tests read it to check what was written, and overwrite
// it to play a hand edit or another writer.
fs::path MachineHive()
{
    return places::RegistryDir() / "machine.hive";
}

// A key line lists each path part quoted inside brackets. A value line is quoted name, type and
// value, with a dword written as eight hex digits (2 gives 0x00000002). HKEY_CURRENT_USER values
// go to user.hive rather than the machine hive.
TEST(RegistryStorage, HiveIsAPrivateReadableTextFile)
{
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "Software\\Qor Systems, Inc.\\Qor Zarn", "Zarn Mixer Path",
                           "/opt/zarn/bin/mixdesk"),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Wavrate", "Mode", 2), ERROR_SUCCESS);

    struct stat st {};
    ASSERT_EQ(::stat(MachineHive().c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = ReadFileText(MachineHive());
    EXPECT_NE(text.find("[\"Software\" \"Qor Systems, Inc.\" \"Qor Zarn\"]\n"
                        "\"Zarn Mixer Path\" = sz \"/opt/zarn/bin/mixdesk\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(ReadFileText(places::RegistryDir() / "user.hive").find("\"Mode\" = dword 0x00000002\n"),
              std::string::npos);
}

TEST(RegistryStorage, AHandEditIsSeenAtTheNextWriteAndNeverWrittenOver)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level", 1), ERROR_SUCCESS);
    std::string text = ReadFileText(MachineHive());
    const std::string from = "\"Level\" = dword 0x00000001";
    ASSERT_NE(text.find(from), std::string::npos);
    // The one Level line becomes two lines, so the edit both changes an existing value (1 to 7)
    // and adds a new value under the same key.
    text.replace(text.find(from), from.size(), "\"Level\" = dword 0x00000007\n\"Added\" = sz \"by hand\"");
    WriteFileText(MachineHive(), text);

    // The edit does not count: this process's reads keep the copy it has...
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 1u);
    // ...until its next write, which reads the file under the lock first.
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Other", 2), ERROR_SUCCESS);
    // The write of Other reloaded the file before changing it, so the hand-edited Level and Added
    // are now in this process's copy.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 7u);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Edit", "Added"), "by hand");
    // The write kept the hand-added line instead of rewriting the file from the copy it held
    // before.
    EXPECT_NE(ReadFileText(MachineHive()).find("\"Added\" = sz \"by hand\""), std::string::npos);
}

// Keys in the file need not be in order: Added comes after Zarn and Classes. Loading still finds
// the key, and later writes do not give it a second section.
TEST(RegistryStorage, AKeyAppendedByHandIsFoundAndKeptByLaterWrites)
{
    // Written by hand before this process reads the hive: the new key's line
    // at the end, after keys that sort behind it.
    WriteFileText(MachineHive(), "zarn-registry-hive 2\n"
                                 "[]\n[\"Software\"]\n[\"Software\" \"Classes\"]\n"
                                 "[\"Software\" \"Zarn\"]\n\"Level\" = dword 0x00000003\n"
                                 "[\"Software\" \"Added\"]\n\"By\" = sz \"hand\"\n"
                                 "end\n");
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Added", "By"), "hand");
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Added", "Count", 2), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Zarn", "Level", 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Bravo", "New", 5), ERROR_SUCCESS);

    const std::string text = ReadFileText(MachineHive());
    // If a write had added Added again instead of updating it, find and rfind would return
    // different positions.
    EXPECT_EQ(text.find("[\"Software\" \"Added\"]"), text.rfind("[\"Software\" \"Added\"]")) << text;
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Added", "By"), "hand");
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Added", "Count"), 2u);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Zarn", "Level"), 4u);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Bravo", "New"), 5u);
    // Empty error text after a run of successful calls shows that none of them left an error
    // behind.
    EXPECT_STREQ(RegLastErrorText(), "");
}

TEST(RegistryStorage, AReadScopeLooksAtTheFileOnceAndSeesItsOwnChanges)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level", 1), ERROR_SUCCESS);
    std::string edited = ReadFileText(MachineHive());
    const std::string from = "\"Level\" = dword 0x00000001";
    edited.replace(edited.find(from), from.size(), "\"Level\" = dword 0x00000007");
    {
        // Inside a scope the file is read once at the first read. Later reads, including those in
        // nested scopes, use that copy.
        RegReadScope scope;
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 1u);
        // The scope already read the file, so this change is not seen by the next two reads.
        WriteFileText(MachineHive(), edited); // another writer, after the scope's first look
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 1u);
        {
            RegReadScope nested;
            EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 1u);
        }
        // A change of this process reads the file under its lock and is seen at once.
        ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Mine", 2), ERROR_SUCCESS);
        // The write reloaded the file under its lock, so it shows both its own change and the
        // Level 7 written behind the scope.
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Mine"), 2u);
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"), 7u);
        // The damage comes after the last reload, so nothing fails until a later write reads the
        // file again.
        WriteFileText(MachineHive(), "zarn-registry-hive 1\n[\"Software\"\n"); // damaged meanwhile
    }
    // The next write finds the damage, and from then on every read fails.
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Mine", 3), ERROR_REGISTRY_CORRUPT);
    // Reads fail too now, giving an empty optional rather than the copy held before.
    EXPECT_FALSE(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Edit", "Level"));
}

TEST(RegistryStorage, MissingHiveIsAnEmptyRegistry)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Gone", "v", 1), ERROR_SUCCESS);
    fs::remove(MachineHive()); // by hand: seen at the next write
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\New", "v", 2), ERROR_SUCCESS);
    // The write found no file and started from an empty registry, so the value set before the
    // removal is gone.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Gone", "v"), std::nullopt);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\New", "v"), 2u);
    HKEY classes = nullptr;
    // The HKEY_CLASSES_ROOT root still opens when the hive was rebuilt from nothing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &classes), ERROR_SUCCESS);
    RegCloseKey(classes);
}

// One way to damage a hive: a label for the trace, and a function that turns the good text into
// the damaged text.
struct Damage {
    const char* what;
    std::string (*apply)(const std::string& good);
};

// Cutting at three characters before the last quote ends the file inside a quoted string. The
// binary case passes an explicit length of 12, so the embedded zero byte and everything after it
// are kept. An empty file is damage, unlike a missing file, which reads as an empty registry.
const Damage kDamages[] = {
    {"a stray line", [](const std::string& g) { return g + "this line is not registry text\n"; }},
    {"a cut in a quoted name", [](const std::string& g) { return g.substr(0, g.rfind('"') - 3); }},
    {"no header", [](const std::string& g) { return g.substr(g.find('\n') + 1); }},
    {"a duplicate value", [](const std::string& g) { return g + "\"Level\" = dword 0x00000002\n"; }},
    {"bad hex", [](const std::string& g) { return g + "\"Blob\" = binary hex:0g\n"; }},
    {"binary junk", [](const std::string& g) { return g + std::string("\x01\x02\xFF\x00garbage\n", 12); }},
    {"nothing at all", [](const std::string&) { return std::string(); }},
};

TEST(RegistryStorage, DamagedHiveGivesAClearErrorAndIsNeverOverwritten)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Damage", "Level", 1), ERROR_SUCCESS);
    // A value in the user hive lets each round check that damage to the machine hive leaves other
    // hives working.
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Other", "Level", 5), ERROR_SUCCESS);
    // The last good text, used to build each damaged variant and to repair the hive at the end.
    const std::string good = ReadFileText(MachineHive());

    for (const auto& d : kDamages) {
        SCOPED_TRACE(d.what);
        const std::string damaged = d.apply(good);
        WriteFileText(MachineHive(), damaged);

        // The next write finds the damage (a hand edit does not count, so
        // the reads before it keep this process's copy)...
        EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Damage", "Level", 2), ERROR_REGISTRY_CORRUPT);
        // The error text names the damaged file's full path and says damaged, so a user knows
        // which file to repair.
        const std::string reason = RegLastErrorText();
        EXPECT_NE(reason.find(MachineHive().string()), std::string::npos) << reason;
        EXPECT_NE(reason.find("damaged"), std::string::npos) << reason;
        // ...and from then on every call on the hive fails.
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Damage", 0, KEY_READ, &key),
                  ERROR_REGISTRY_CORRUPT);
        // A failed open must leave the out handle null.
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Damage"), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Damage", "Level"), std::nullopt);
        // The failed write left the damaged bytes in place.
        EXPECT_EQ(ReadFileText(MachineHive()), damaged); // the user's data is still there to repair

        EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "Software\\Other", "Level"), 5u); // other hives work on
    }

    WriteFileText(MachineHive(), good); // repaired by hand
    // Once the file is good again a read succeeds, and it shows 1 because every attempt to write 2
    // failed.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Damage", "Level"), 1u);
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Damage", "Level", 3), ERROR_SUCCESS);
    // A successful write clears the error text left by the damage.
    EXPECT_STREQ(RegLastErrorText(), "");
}

TEST(RegistryStorage, DamageFoundWhileAHandleIsOpenFailsThatHandleToo)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Open", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    WriteFileText(MachineHive(), "zarn-registry-hive 1\n[\"Software\"\n");
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_REGISTRY_CORRUPT);
    // The second line of the damaged text is the unclosed bracket, and the error points to that
    // line.
    EXPECT_NE(std::string(RegLastErrorText()).find("line 2"), std::string::npos) << RegLastErrorText();
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size), ERROR_REGISTRY_CORRUPT);
    // Closing still succeeds, so a handle opened before the damage can always be released.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST(RegistryStorage, LeftoversOfADeadWriterAreIgnoredAndSweptAway)
{
    // Leaves an unfinished temporary beside the hive, as a writer that died mid-write would.
    const fs::path stale = testing_support::PlantDeadTemporaryOf(
        MachineHive(), "zarn-registry-hive 1\ngeneration 99\n[\"Software\" \"Cra"); // a writer died here

    // The temporary is not read as the hive, so the half-written key does not exist.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Crash", "v"), std::nullopt);
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Crash", "v", 2), ERROR_SUCCESS);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Crash", "v"), 2u);
    // The next write removes the dead writer's temporary.
    EXPECT_FALSE(fs::exists(stale));
}

TEST(RegistryStorage, UnchangedWritesDoNotRewriteTheFile)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Same", "v", 1), ERROR_SUCCESS);
    const std::string before = ReadFileText(MachineHive());
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Same", "v", 1), ERROR_SUCCESS);
    // Writing a value the hive already holds leaves the file byte for byte unchanged.
    EXPECT_EQ(ReadFileText(MachineHive()), before); // same generation: nothing was written
}

TEST(RegistryStorage, AnUnwritableFolderFailsLoudly)
{
    // Permission bits do not stop root, so the 0500 folder below would not make the write fail.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Locked", "v", 1), ERROR_SUCCESS);
    const fs::path dir = places::RegistryDir();
    ::chmod(dir.c_str(), 0500);
    // The folder is made read-only with 0500 just before this. The error names the folder, not
    // only the file.
    EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Locked", "v", 2), ERROR_CANTWRITE);
    EXPECT_NE(std::string(RegLastErrorText()).find(dir.string()), std::string::npos) << RegLastErrorText();
    // The failed write did not spoil the hive already in memory and on disk.
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "Software\\Locked", "v"), 1u); // the old hive reads on
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Locked", "v", 3), ERROR_SUCCESS);
}

namespace batch_cases {

// How a batch of three changes ends, and what the hive then holds.
struct BatchCase {
    const char* name;
    // True if inner.Commit is called; false if the inner batch is dropped at scope end.
    bool innerCommits; // an inner batch around the last change commits
    // True if outer.Commit is called; false if the outer batch is only dropped by leaving its
    // scope.
    bool outerCommits;
    LONG commitResult; // of the outer Commit (when called)
    // Whether all three changes (a, b and the Sub default) exist after the batch ends and the
    // machine hive changed.
    bool written;      // the changes are on disk and in the registry afterwards
};

class RegistryBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(RegistryBatch, WritesEverythingOnceOrNothing)
{
    const BatchCase& c = GetParam();
    // Written outside any batch, so it must survive every ending.
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "kept", 1), ERROR_SUCCESS);
    const std::string before = ReadFileText(MachineHive());
    {
        RegBatch outer;
        ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "a", 2), ERROR_SUCCESS);
        // A change that fails inside the batch does not spoil it: in the Committed case the other
        // changes are still written.
        ASSERT_EQ(RegDeleteValue(HKEY_CURRENT_USER, "Software\\Batch"),
                  ERROR_FILE_NOT_FOUND); // a failed change
        ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Batch", "b", 3), ERROR_SUCCESS);
        {
            RegBatch inner;
            // A null name writes the key's default value.
            ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "Software\\Batch\\Sub", nullptr, "c"), ERROR_SUCCESS);
            if (c.innerCommits) {
                EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
            }
        }
        // Even after the inner commit nothing reaches the file; only the outer commit writes.
        EXPECT_EQ(ReadFileText(MachineHive()), before); // nothing written before the outer commit
        // Reads inside the batch already see its own uncommitted changes.
        EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "a"), 2u);
        if (c.outerCommits) {
            EXPECT_EQ(outer.Commit(), c.commitResult);
        }
    }
    const bool written = c.written;
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "a"),
              written ? std::optional<DWORD>(2) : std::nullopt);
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "Software\\Batch", "b"),
              written ? std::optional<DWORD>(3) : std::nullopt);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Batch\\Sub", nullptr),
              written ? std::optional<std::string>("c") : std::nullopt);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "kept"), 1u);
    // The file equals the snapshot exactly when the batch wrote nothing.
    EXPECT_EQ(ReadFileText(MachineHive()) == before, !written);
    // The hive's lock was released: a plain write goes through.
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Batch", "after", 4), ERROR_SUCCESS);
}

// Dropped: the inner batch commits but the outer never does, so nothing is written. InnerDropped:
// an inner batch ended without a commit makes the outer commit fail with ERROR_CANTWRITE, and
// nothing is written either.
INSTANTIATE_TEST_SUITE_P(Endings, RegistryBatch,
                         ::testing::Values(BatchCase{"Committed", true, true, ERROR_SUCCESS, true},
                                           BatchCase{"Dropped", true, false, ERROR_SUCCESS, false},
                                           BatchCase{"InnerDropped", false, true, ERROR_CANTWRITE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace batch_cases
} // namespace

namespace {

TEST(RegistryStorage, AStoppedWriterHoldingTheHiveFailsOthersWithItsPid)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v", 1), ERROR_SUCCESS);
    ::setenv("ZARN_LOCK_WAIT_MS", "200", 1);
    // The child inherits the environment variable set just before. It takes the hive's lock inside
    // a batch, then stops itself while holding it.
    pid_t holder = ::fork();
    if (holder == 0) {
        RegBatch batch; // holds the hive's lock from the first change on
        RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v", 2);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return once the child has stopped, so the lock is held from here on.
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    // A write of what is there already needs no lock: done at once.
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v", 1), ERROR_SUCCESS);
    // A real change needs the lock, which the stopped child holds. It fails instead of waiting,
    // and the error gives the holder's pid and says it is stopped.
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v", 3), ERROR_CANTWRITE);
    EXPECT_NE(std::string(RegLastErrorText()).find("(pid " + std::to_string(holder) + ", stopped)"),
              std::string::npos)
        << RegLastErrorText();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The child's uncommitted 2 never reached the file, so after it is killed the value is still
    // 1.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v"), 1u);
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Stuck", "v", 3), ERROR_SUCCESS);
}

TEST(RegistryStorage, AFifoOrALinkInPlaceOfTheHiveIsRefusedWithoutBlocking)
{
    // A plain file outside the registry folder, used as the link's target. It is kept empty so
    // that any write through the link would show.
    const fs::path outside = places::Home() / "outside.hive";
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        fs::remove(MachineHive());
        if (fifo)
            ASSERT_EQ(::mkfifo(MachineHive().c_str(), 0600), 0);
        else
            fs::create_symlink(outside, MachineHive());
        WriteFileText(outside, "");
        // A fifo or a link where the hive should be is refused with ERROR_CANTREAD; opening the
        // fifo does not block.
        EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Planted", "v", 1), ERROR_CANTREAD);
        EXPECT_NE(std::string(RegLastErrorText()).find("machine.hive"), std::string::npos);
        // Nothing was written through the link.
        EXPECT_EQ(ReadFileText(outside), "");
    }
}

} // namespace

namespace {

TEST(RegistryStorage, AHiveCutAtALineBoundaryIsDamagedNotSmaller)
{
    // Makes keys K0 to K4, so a cut before K3 leaves three whole keys behind.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, ("Software\\Cut\\K" + std::to_string(i)).c_str(), "v", 1),
                  ERROR_SUCCESS);
    std::string text = ReadFileText(MachineHive());
    // Truncates at the start of K3's key line. Every remaining line is complete, but the file is
    // shorter than it was written.
    text.resize(text.rfind("[\"Software\" \"Cut\" \"K3\"]")); // the tail lost, every line whole
    WriteFileText(MachineHive(), text);
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Cut\\K9", "v", 1), ERROR_REGISTRY_CORRUPT);
    // The error says cut short, so the loss is reported as damage rather than read as a registry
    // with only K0 to K2.
    EXPECT_NE(std::string(RegLastErrorText()).find("cut short"), std::string::npos) << RegLastErrorText();
    // K0 survived the cut but still reads as missing, because the whole hive is now failed.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Cut\\K0", "v"), std::nullopt);
}

} // namespace

namespace {

// A link planted in the registry's place after it was first written, and
// the outside folder it points into.
struct PlantedRegistryLink {
    const char* name;
    void (*plant)(const fs::path& registry, const fs::path& outside);
};

// Two plants. One moves the registry folder aside and puts a directory link to outside in its
// place. The other replaces the machine lock file with a link to a lock file in outside.
const PlantedRegistryLink kRegistryLinks[] = {
    {"RegistryFolder",
     [](const fs::path& registry, const fs::path& outside) {
         fs::rename(registry, registry.string() + ".old");
         fs::create_directory_symlink(outside, registry);
     }},
    {"MachineLock",
     [](const fs::path& registry, const fs::path& outside) {
         fs::remove(registry / "machine.lock");
         fs::create_symlink(outside / "machine.lock", registry / "machine.lock");
     }},
};

class RegistryLink : public ::testing::TestWithParam<PlantedRegistryLink> {};

TEST_P(RegistryLink, IsRefusedWithAClearErrorAndItsTargetIsUntouched)
{
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Linked", "v", 1), ERROR_SUCCESS);
    // outside sits beside the home folder, not inside it.
    const fs::path registry = places::RegistryDir(), outside = places::Home().parent_path() / "outside";
    fs::create_directory(outside);
    ::chmod(outside.c_str(), 0755);
    WriteFileText(outside / "machine.lock", "");
    WriteFileText(outside / "machine.hive", "not a hive");
    GetParam().plant(registry, outside);

    // Any error counts here; the message below is what is checked.
    EXPECT_NE(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Linked", "v", 2), ERROR_SUCCESS);
    const std::string error = RegLastErrorText();
    EXPECT_NE(error.find("is a link, which is not followed"), std::string::npos) << error;
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(ReadFileText(outside / "machine.hive"), "not a hive");
    // Only the two files written above are there, so nothing was created inside the link's target.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(Planted, RegistryLink, ::testing::ValuesIn(kRegistryLinks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
