// Snapshot files on disk: saved and read back, files that are missing, cannot
// be opened, are read-only or no snapshot, texts too long for the format, and
// saves killed at every step leaving the old file whole and no litter.

#include "banks/bankdesk/snapshot/snapshot_file.h"

#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "platform/os/files.h"
#include "platform/testing/file_faults.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace snapshot_fixtures;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

// Builds a path under the root of testing_support's current places; every file these tests make or
// probe is named through it.
fs::path Place(const std::string& name)
{
    return testing_support::CurrentPlaces().root() / name;
}

// Keeps the names in the target's folder that IsReplaceTemporaryOf takes for a replace temporary
// of the target's file name. An empty result after a save means the save left no litter.
// directory_iterator throws when the folder does not exist.
std::vector<std::string> TemporariesOf(const fs::path& target)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        if (IsReplaceTemporaryOf(entry.path().filename().string(), target.filename().string()))
            found.push_back(entry.path().filename().string());
    return found;
}

// Saves a large snapshot and then an empty one to the same path, so the byte comparison also
// checks that a shorter save replaces the whole file.
TEST(SnapshotFile, ASavedSnapshotIsItsEncodingAndReadsBackTheSame)
{
    const fs::path path = Place("studio.sbs");
    for (const BankSnapshot& s : {FilledSnapshot(40, 60), EmptySnapshot()}) {
        std::string error;
        ASSERT_TRUE(WriteBankSnapshotFile(path, s, &error)) << error;
        // The second, shorter one keeps nothing of the first one's tail.
        EXPECT_EQ(ReadFileText(path), Encoded(s));
        // IsBankSnapshotFile answers as an int: 1 for a snapshot, 0 otherwise.
        EXPECT_EQ(IsBankSnapshotFile(path), 1);
        const SnapshotFileRead read = ReadBankSnapshotFile(path);
        ASSERT_TRUE(read.opened) << read.openError;
        EXPECT_EQ(read.decoded.status, SnapshotReadStatus::Complete);
        EXPECT_EQ(read.decoded.snapshot, s);
    }
    // Neither successful save leaves a replace temporary behind.
    EXPECT_TRUE(TemporariesOf(path).empty());
}

// Three paths that cannot be opened: a file that does not exist, a directory, and a file in a
// folder that does not exist.
TEST(SnapshotFile, AFileThatCannotBeOpenedIsAFailureWithAMessageNeverASnapshot)
{
    fs::create_directory(Place("folder.sbs"));
    for (const fs::path& path : {Place("missing.sbs"), Place("folder.sbs"), Place("no folder") / "x.sbs"}) {
        EXPECT_EQ(IsBankSnapshotFile(path), 0) << path;
        const SnapshotFileRead read = ReadBankSnapshotFile(path);
        EXPECT_FALSE(read.opened) << path;
        // rfind from position 0 can only match there, so this checks that the message starts with
        // the prefix.
        EXPECT_EQ(read.openError.rfind("Cannot open the snapshot", 0), 0u) << read.openError;
        EXPECT_NE(read.openError.find(path.string()), std::string::npos) << read.openError;
    }
}

// Each file opens, but decoding refuses it with error 996 and a fault text that names where it
// stopped.
TEST(SnapshotFile, AFileThatIsNoSnapshotOpensAndIsRefused)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"empty", "", "the header"},
        {"text", "a text file, not a snapshot at all\n", "does not start as a bank snapshot"},
        {"a snapshot cut short", Encoded(FilledSnapshot()).substr(0, 100), "the file ends inside"},
        {"larger than any snapshot", Encoded(EmptySnapshot()) + std::string(kSnapshotMaxSize, '\0'),
         "larger than any"},
    };
    // The last case appends kSnapshotMaxSize zero bytes, so the file is past the maximum whatever
    // the empty encoding's length.
    for (const auto& c : cases) {
        const fs::path path = Place(std::string(c.name) + ".sbs");
        WriteFileText(path, c.bytes);
        const SnapshotFileRead read = ReadBankSnapshotFile(path);
        EXPECT_TRUE(read.opened) << c.name;
        EXPECT_EQ(read.decoded.ErrorCode(), 996) << c.name;
        EXPECT_NE(read.decoded.fault.find(c.fault), std::string::npos)
            << c.name << ": " << read.decoded.fault;
    }
    // The header alone decides IsBankSnapshotFile.
    EXPECT_EQ(IsBankSnapshotFile(Place("a snapshot cut short.sbs")), 1);
    EXPECT_EQ(IsBankSnapshotFile(Place("text.sbs")), 0);
}

// A failed save must return false, start its message with the fixed prefix, name the cause, keep
// an existing file's bytes and leave no temporary.
TEST(SnapshotFile, ASaveThatCannotBeMadeSaysSoAndLeavesTheOldFileWhole)
{
    const std::string old = Encoded(FilledSnapshot());
    BankSnapshot tooLong = EmptySnapshot();
    // A user-preset text of 256 characters, one past the 255 that the error message names.
    tooLong.userPresets.push_back({9, std::string(256, 'p'), 0, 0, 0});
    fs::create_directory(Place("folder.sbs"));
    const struct {
        const char* name;
        fs::path path;
        BankSnapshot snapshot;
        const char* says;
    } cases[] = {
        {"read-only file", Place("locked.sbs"), EmptySnapshot(), "read-only"},
        {"a path of 256 characters", Place("long.sbs"), tooLong, "longer than 255 characters"},
        {"a folder", Place("folder.sbs"), EmptySnapshot(), "not a regular file"},
        {"a missing folder", Place("no folder") / "new.sbs", EmptySnapshot(), "no folder"},
    };
    WriteFileText(Place("locked.sbs"), old);
    // Without any write bit the owner cannot write the file, so the save must be refused rather
    // than replace it.
    fs::permissions(Place("locked.sbs"), fs::perms::owner_read | fs::perms::group_read);
    // long.sbs holds the old snapshot, so the test sees that the too-long save leaves it
    // unchanged.
    WriteFileText(Place("long.sbs"), old);
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteBankSnapshotFile(c.path, c.snapshot, &error)) << c.name;
        EXPECT_EQ(error.rfind("Cannot save the snapshot", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // Only an existing regular file has old bytes to compare; the folder and missing-folder
        // cases skip this check.
        if (fs::is_regular_file(c.path)) {
            EXPECT_EQ(ReadFileText(c.path), old) << c.name;
        }
        // directory_iterator would throw for the missing folder, so that case skips the litter
        // check.
        if (fs::exists(c.path.parent_path())) {
            EXPECT_TRUE(TemporariesOf(c.path).empty()) << c.name;
        }
    }
    // A failed save must not create the folder it was missing.
    EXPECT_FALSE(fs::exists(Place("no folder")));
}

// A save in a child process stopped at `call` (the temporary written,
// synced or about to be renamed) and killed there, as kill -9 would.
void KillSaveAt(testing_support::FileCall call, const fs::path& path, const BankSnapshot& next)
{
    // The pipe tells the parent that the child has reached the chosen step; without it the kill
    // could land before or after that step.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        testing_support::FileFaults faults;
        // FileFaults runs the hook before the save makes `call` on `path`: it writes one byte,
        // then pauses forever, so the child stays at exactly that step until it is killed.
        faults.Before(call, path, [&] {
            const char byte = 1;
            // If the byte cannot be written, the child exits, its pipe end closes, and the parent
            // reads end of file, so `stopped` is false.
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            for (;;)
                ::pause();
        });
        // A save that finishes without reaching the hook exits with 2, which also closes the pipe
        // and makes the parent's read see end of file.
        WriteBankSnapshotFile(path, next, nullptr);
        ::_exit(2); // the rule never met its call
    }
    ::close(ready[1]);
    char byte = 0;
    const bool stopped = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The assertions come only after the kill and waitpid, so a failing check never leaves the
    // child paused or unreaped.
    ASSERT_TRUE(stopped) << "the save ended without reaching the call";
    EXPECT_TRUE(WIFSIGNALED(status));
}

// For each step, the killed save must leave the old bytes and exactly one temporary; the next full
// save must then succeed and clear that temporary too.
TEST(SnapshotFile, ASaveKilledAtAnyStepLeavesTheOldFileAndTheNextSaveTakesItsLitter)
{
    using testing_support::FileCall;
    const fs::path path = Place("killed.sbs");
    const std::string old = Encoded(FilledSnapshot(100, 100));
    for (FileCall call : {FileCall::Write, FileCall::Sync, FileCall::Rename}) {
        // Rewritten on each round, because the previous round's good save replaced the file.
        WriteFileText(path, old);
        KillSaveAt(call, path, EmptySnapshot());
        EXPECT_EQ(ReadFileText(path), old) << static_cast<int>(call);
        EXPECT_EQ(TemporariesOf(path).size(), 1u) << static_cast<int>(call);

        std::string error;
        ASSERT_TRUE(WriteBankSnapshotFile(path, FilledSnapshot(), &error)) << error;
        EXPECT_EQ(ReadFileText(path), Encoded(FilledSnapshot()));
        EXPECT_TRUE(TemporariesOf(path).empty()) << static_cast<int>(call);
    }
}

} // namespace
