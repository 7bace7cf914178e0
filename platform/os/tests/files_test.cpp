/*
 * Tests the file helpers: atomic replacement, moves by rename or by copy, appending records,
 * capped whole-file reads with file identities, exclusive lock files, unique and temporary names,
 * and the sweeps that remove what killed writers left behind. Each test works in the "files"
 * folder that Folder() makes under the current test root, and EntriesIn counts entries to prove
 * that no temporary file stays behind. Parameterized cases plant a fifo, a link or a folder where
 * a file is expected, and the helpers must refuse these at once without reading through them. The
 * lock tests fork a holder and set ZARN_LOCK_WAIT_MS so that the lock wait is bounded.
 */
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/sync.h"
#include "platform/os/tests/os_test_support.h"
#include "platform/os/thread.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace os_test;
using testing_support::ReadFileText;

namespace {

// Counts only the folder's direct entries. The directory iterator throws if the folder is missing.
size_t EntriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Creates the folder on every call, so any test may use it first; a folder that already exists is
// no error.
fs::path Folder()
{
    fs::path f = testing_support::CurrentPlaces().root() / "files";
    fs::create_directories(f);
    return f;
}

} // namespace

TEST(AtomicReplaceFile, WritesNewContentPrivately)
{
    fs::path target = Folder() / "settings.ini";
    std::string error;
    ASSERT_TRUE(AtomicReplaceFile(target, "first", &error)) << error;
    EXPECT_EQ(ReadFileText(target), "first");
    // Without an explicit mode, the file is made 0600. The third write below passes 0644 and gets
    // exactly that mode.
    EXPECT_EQ(ModeOf(target), 0600u);
    // The length of 13 keeps the embedded NUL and the bytes after it, which the content must
    // carry.
    ASSERT_TRUE(AtomicReplaceFile(target, std::string("second\0binary", 13), &error)) << error;
    EXPECT_EQ(ReadFileText(target), std::string("second\0binary", 13));
    ASSERT_TRUE(AtomicReplaceFile(target, "", &error, 0644)) << error;
    EXPECT_EQ(ReadFileText(target), "");
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(EntriesIn(Folder()), 1u); // no temporary file left
}

TEST(AtomicReplaceFile, FailureLeavesTheTargetAndNoLitter)
{
    fs::path folder = Folder();
    std::string error;
    // A missing parent folder fails with a message, not an exception.
    EXPECT_FALSE(AtomicReplaceFile(folder / "missing" / "x.ini", "data", &error));
    EXPECT_FALSE(error.empty());

    fs::path dir = folder / "a directory";
    fs::create_directory(dir);
    fs::path keep = dir / "kept";
    std::ofstream(keep) << "kept";
    error.clear();
    // A directory as the target is refused, and the directory and its content stay.
    EXPECT_FALSE(AtomicReplaceFile(dir, "data", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileText(keep), "kept");
    // Only "a directory" remains in the folder: neither failure left a temporary file.
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(AtomicReplaceFile, ReadersSeeTheOldOrTheNewContentNeverAMixture)
{
    fs::path target = Folder() / "hive.reg";
    // The two contents differ in both length and byte, so any mix of them, or a partly written
    // file, matches neither.
    const std::string a(64 * 1024, 'a'), b(96 * 1024, 'b');
    ASSERT_TRUE(AtomicReplaceFile(target, a, nullptr));

    // State shared with the reader thread. stop and torn are atomic because both threads touch
    // them; the paths and strings are only read.
    struct Reader {
        fs::path target;
        const std::string *a, *b;
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0};
    } reader{target, &a, &b};
    auto read = [](void* p) -> DWORD {
        auto* r = static_cast<Reader*>(p);
        while (!r->stop.load()) {
            std::string got = ReadFileText(r->target);
            if (got != *r->a && got != *r->b) ++r->torn;
        }
        return 0;
    };
    HANDLE t = CreateThread(nullptr, 0, read, &reader, 0, nullptr);
    // Alternates the two contents 200 times: i = 0 writes b, i = 1 writes a, and so on, while the
    // reader keeps reading.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(AtomicReplaceFile(target, i % 2 ? a : b, nullptr));
    // Stops the reader and joins it, within kPatienceMs, before counting torn reads.
    reader.stop = true;
    WaitForSingleObject(t, kPatienceMs);
    CloseHandle(t);
    EXPECT_EQ(reader.torn.load(), 0);
}

TEST(MoveFileAnywhere, RenamesAndReplaces)
{
    fs::path src = Folder() / "take.wav", dst = Folder() / "final.wav";
    std::ofstream(src) << "new";
    std::ofstream(dst) << "old";
    std::string error;
    // Source and target share a folder, so the move replaces the old target.
    ASSERT_TRUE(MoveFileAnywhere(src, dst, &error)) << error;
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(ReadFileText(dst), "new");
    EXPECT_FALSE(MoveFileAnywhere(src, dst, &error)); // the source is gone
    EXPECT_EQ(ReadFileText(dst), "new");
}

TEST(MoveFileAnywhere, CopyThenDeleteKeepsContentAndMode)
{
    // The target lies in another subfolder, and MoveByCopy is called directly so that the copy
    // path runs whether or not a rename would work.
    fs::path src = Folder() / "take.wav", dst = Folder() / "out" / "final.wav";
    fs::create_directories(dst.parent_path());
    const std::string content(200 * 1024 + 7, 'w');
    // Mode 0640 differs from the default 0600, so the copy must carry the source's mode over.
    ASSERT_TRUE(AtomicReplaceFile(src, content, nullptr, 0640));
    std::ofstream(dst) << "old";
    std::string error;
    ASSERT_TRUE(os_detail::MoveByCopy(src, dst, &error)) << error;
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(ReadFileText(dst), content);
    EXPECT_EQ(ModeOf(dst), 0640u);
    // Only final.wav is left in the target folder: no temporary remains after the copy.
    EXPECT_EQ(EntriesIn(dst.parent_path()), 1u);
}

TEST(MoveFileAnywhere, CopyRefusesWhatItCannotCopy)
{
    fs::path dir = Folder() / "sub";
    fs::create_directory(dir);
    std::string error;
    // A directory source is refused, and neither the source nor a new target is disturbed.
    EXPECT_FALSE(os_detail::MoveByCopy(dir, Folder() / "elsewhere", &error));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(fs::exists(Folder() / "elsewhere"));

    fs::path src = Folder() / "a.txt";
    std::ofstream(src) << "a";
    error.clear();
    EXPECT_FALSE(os_detail::MoveByCopy(src, Folder() / "missing" / "a.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileText(src), "a"); // the source stays when the copy fails
}

TEST(FileHelpers, AFailureNamesThePathAndTheSystemsReasonOnce)
{
    const fs::path src = Folder() / "a.txt";
    testing_support::WriteFileText(src, "abc");
    const fs::path missing = Folder() / "missing";
    // One failing call, with the path its error message must name. Every message must also hold
    // strerror(ENOENT) exactly once.
    struct Case {
        const char* what;
        std::function<bool(std::string*)> call;
        fs::path named;
    } cases[] = {
        {"replace", [&](std::string* e) { return AtomicReplaceFile(missing / "x.ini", "data", e); }, missing},
        {"copy from", [&](std::string* e) { return os_detail::MoveByCopy(missing / "b.txt", src, e); },
         missing / "b.txt"},
        {"copy to", [&](std::string* e) { return os_detail::MoveByCopy(src, missing / "a.txt", e); },
         missing},
    };
    const std::string reason = std::strerror(ENOENT);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.call(&error)) << c.what;
        EXPECT_NE(error.find(c.named.string()), std::string::npos) << c.what << ": " << error;
        const std::size_t first = error.find(reason);
        EXPECT_NE(first, std::string::npos) << c.what << ": " << error;
        // Searching again from just past the first match finds nothing, so the reason is not
        // repeated.
        EXPECT_EQ(error.find(reason, first + 1), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AppendToFile, AppendsWholeRecordsToAPrivateFileAndNeverThroughALink)
{
    const fs::path records = Folder() / "records";
    std::string error;
    ASSERT_TRUE(AppendToFile(records, "one;", &error)) << error;
    ASSERT_TRUE(AppendToFile(records, "two;", &error)) << error;
    EXPECT_EQ(ReadFileText(records), "one;two;");
    // The records file is created private, with mode 0600.
    EXPECT_EQ(ModeOf(records), 0600u);

    const fs::path runtime = testing_support::CurrentPlaces().runtime();
    fs::create_directories(runtime);
    // A link in the runtime folder that points at the records file; appending through it is
    // refused and the records stay unchanged.
    fs::create_symlink(records, runtime / "linked");
    EXPECT_FALSE(AppendToFile(runtime / "linked", "three;", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileText(records), "one;two;");
}

TEST(ReadWholeFile, ReadsUpToItsCapAndTellsMissingFromUnreadable)
{
    const fs::path file = Folder() / "hive";
    ASSERT_TRUE(AtomicReplaceFile(file, "twelve bytes", nullptr));
    std::string text, error;
    FileIdentity identity;
    // A cap equal to the size (12 bytes) reads the file; a cap of 11 gives TooLarge, with an error
    // that names the file.
    EXPECT_EQ(ReadWholeFile(file, 12, &text, &identity, &error), ReadFileStatus::Ok);
    EXPECT_EQ(text, "twelve bytes");
    EXPECT_EQ(identity.size, 12u);
    EXPECT_EQ(ReadWholeFile(file, 11, &text, nullptr, &error), ReadFileStatus::TooLarge);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // A missing file gives Missing while a folder gives Failed, so a caller can tell absent from
    // unreadable.
    EXPECT_EQ(ReadWholeFile(Folder() / "none", 64, &text, nullptr, &error), ReadFileStatus::Missing);
    EXPECT_EQ(ReadWholeFile(Folder(), 64, &text, nullptr, &error), ReadFileStatus::Failed);
}

TEST(ReadWholeFile, IdentityChangesWhenTheFileIsReplaced)
{
    const fs::path file = Folder() / "hive";
    ASSERT_TRUE(AtomicReplaceFile(file, "same", nullptr));
    std::string text, error;
    FileIdentity first, again, replaced;
    int fd = -1;
    // The last argument hands back an open descriptor to the first file, which the test must
    // close.
    ASSERT_EQ(ReadWholeFile(file, 64, &text, &first, &error, &fd), ReadFileStatus::Ok);
    ASSERT_EQ(ReadWholeFile(file, 64, &text, &again, &error), ReadFileStatus::Ok);
    // Two reads of an unchanged file give equal identities.
    EXPECT_EQ(first, again);
    ASSERT_TRUE(AtomicReplaceFile(file, "same", nullptr)); // same content, new file
    ASSERT_EQ(ReadWholeFile(file, 64, &text, &replaced, &error), ReadFileStatus::Ok);
    EXPECT_NE(first, replaced); // the kept descriptor holds the old inode, so it is not reused
    ::close(fd);
}

TEST(ExclusiveFileLock, HoldsTheLockFileUntilItGoes)
{
    const fs::path lockFile = Folder() / "hive.lock";
    // Opens the lock file separately and asks for a non-blocking flock. flock locks belong to each
    // open file description, so this attempt conflicts with a held lock even inside the same
    // process.
    auto tryLock = [&] {
        int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        bool got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return got;
    };
    {
        // The lock is held until the end of this scope; after the closing brace the attempt
        // succeeds.
        ExclusiveFileLock lock(lockFile);
        ASSERT_TRUE(lock.ok()) << lock.error();
        EXPECT_EQ(ModeOf(lockFile), 0600u);
        EXPECT_FALSE(tryLock());
    }
    EXPECT_TRUE(tryLock());
    // The missing folder is not created for the lock, and the error names it.
    ExclusiveFileLock refused(Folder() / "missing" / "hive.lock");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("missing"), std::string::npos) << refused.error();
}

namespace {

// What may sit where a file of the user's folders is expected; none of it is
// read, none blocks.
struct Planted {
    // Used as the test's name suffix.
    const char* name;
    // Puts the thing at "at"; "outside" is a real file that a link may point at.
    void (*plant)(const fs::path& at, const fs::path& outside);
};

const Planted kPlanted[] = {
    {"Fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"LinkToAFile", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
    {"Folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
};

class PlantedInsteadOfAFile : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedInsteadOfAFile, IsRefusedAtOnce)
{
    // "at" lies in the runtime folder and "outside" in the files folder, so a planted link reaches
    // across to a real file.
    const fs::path dir = *places::Runtime(), at = dir / "state", outside = Folder() / "outside";
    testing_support::WriteFileText(outside, "outside");
    GetParam().plant(at, outside);
    std::string text, error;
    // Each kind fails with Failed and names the path, rather than blocking on a fifo or reading
    // through a link.
    EXPECT_EQ(ReadWholeFile(at, 1 << 20, &text, nullptr, &error), ReadFileStatus::Failed);
    EXPECT_NE(error.find(at.string()), std::string::npos) << error;
    ExclusiveFileLock lock(at);
    EXPECT_FALSE(lock.ok());
    // The file behind the link is left as it was, so the lock did not open or write through the
    // link.
    EXPECT_EQ(testing_support::ReadFileText(outside), "outside");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedInsteadOfAFile, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

// A holder that keeps the lock past the bounded wait is named with what is
// known of it: its program, its pid, and whether it runs or is stopped.
TEST(ExclusiveFileLock, AHolderIsNamedWithItsProgramAndStateAfterABoundedWait)
{
    const fs::path lockFile = Folder() / "x.lock";
    ::setenv("ZARN_LOCK_WAIT_MS", "200", 1);
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        // When the holder runs, it writes one byte here once it holds the lock. When it is stopped
        // it never writes, and waitpid reports the stop instead.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t holder = ::fork();
        // The child takes the lock, stops itself if asked, then reports that it is ready and
        // pauses until it is killed.
        if (holder == 0) {
            ::close(ready[0]);
            ExclusiveFileLock held(lockFile);
            if (stopped) ::raise(SIGSTOP);
            const char byte = 1;
            // _exit ends the child without running exit handlers inherited from the test process.
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        int status = 0;
        if (stopped) {
            // WUNTRACED reports the stop; since the child stops after taking the lock, the lock is
            // held from here on.
            ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
            ASSERT_TRUE(WIFSTOPPED(status));
        } else {
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the holder did not take the lock";
        }
        ::close(ready[0]);
        // The wait ends after 200 ms. A forked holder runs the same program, so its file name, pid
        // and state must all appear in the message.
        ExclusiveFileLock lock(lockFile);
        EXPECT_FALSE(lock.ok());
        EXPECT_NE(lock.error().find("still held after 200 ms by " +
                                    places::ProgramFile().filename().string() + " (pid " +
                                    std::to_string(holder) + (stopped ? ", stopped)" : ", running)")),
                  std::string::npos)
            << lock.error();
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        EXPECT_TRUE(ExclusiveFileLock(lockFile).ok()); // a dead holder's lock is gone with it
    }
}

} // namespace

namespace {

TEST(CreateUniqueFile, MakesANewPrivateFileUnderAFreshNameAndNeverOpensAnExistingOne)
{
    const fs::path folder = Folder();
    std::string error;
    // The same prefix and suffix twice must still give two different names.
    auto first = CreateUniqueFile(folder, "mix-", ".mxs", &error);
    auto second = CreateUniqueFile(folder, "mix-", ".mxs", &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), folder);
    EXPECT_EQ(first->filename().string().rfind("mix-", 0), 0u);
    EXPECT_EQ(first->extension(), ".mxs");
    struct stat st{};
    ASSERT_EQ(stat(first->c_str(), &st), 0);
    // The new file is private (0600) and empty.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // A missing folder fails, and the error names it.
    EXPECT_FALSE(CreateUniqueFile(folder / "missing", "mix-", ".mxs", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

} // namespace

namespace {

TEST(LinkUnderTemporaryName, GivesTheFileASecondNameThatAStaleTemporarySweepTakes)
{
    const fs::path file = Folder() / "backup.wav";
    { std::ofstream(file) << "old backup"; }
    std::string error;
    // A second name for the same file in the same folder, which IsReplaceTemporaryOf recognizes as
    // a temporary of backup.wav.
    const std::optional<fs::path> aside = LinkUnderTemporaryName(file, &error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(aside->parent_path(), file.parent_path());
    EXPECT_TRUE(IsReplaceTemporaryOf(aside->filename().string(), "backup.wav")) << *aside;
    EXPECT_TRUE(fs::equivalent(*aside, file));
    EXPECT_NE(LinkUnderTemporaryName(file, nullptr), aside) << "each name is a new one";

    // Renamed back over the file's name, the second name brings the old content back.
    { std::ofstream(file.string() + ".new") << "new backup"; }
    // The new content replaces the file by rename. Renaming the second name back then restores the
    // old content, because that name still refers to the old file.
    fs::rename(file.string() + ".new", file);
    fs::rename(*aside, file);
    EXPECT_EQ(ReadFileText(file), "old backup");

    // The link made in the inequality check above still lies beside the file; the sweep takes it,
    // leaving only the file.
    RemoveStaleTemporaries(file);
    EXPECT_EQ(EntriesIn(file.parent_path()), 1u);

    errno = 0;
    EXPECT_FALSE(LinkUnderTemporaryName(Folder() / "missing.wav", &error));
    // A missing source fails with errno ENOENT and an error that names it.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

// The sweeps for what writers killed half-way left behind take only what the
// suite itself made: a file of the user's that merely looks like one of its
// temporary files (a name a person gives, or a real temporary's name changed
// by a character) stays, whichever sweep passes. A name too long to have the
// temporary mark after it is no different.
TEST(TemporarySweeps, TakeWhatAKilledWriterLeftAndNothingThatOnlyLooksLikeIt)
{
    // One of the four sweeps, with a label for the trace.
    struct Sweep {
        const char* name;
        std::function<void(const fs::path& target)> run;
    };
    const Sweep sweeps[] = {
        {"stale ones, under the writers' lock", [](const fs::path& t) { RemoveStaleTemporaries(t); }},
        {"unlocked ones of the file", [](const fs::path& t) { RemoveUnlockedTemporaries(t); }},
        {"unlocked ones of its kind",
         [](const fs::path& t) { RemoveUnlockedTemporariesIn(t.parent_path(), ".mxs"); }},
        {"unlocked ones of every file",
         [](const fs::path& t) { RemoveUnlockedTemporariesIn(t.parent_path(), ""); }},
    };
    // The second target is 4 + 247 + 4 = 255 characters long, the long name that the comment above
    // means.
    for (const std::string& targetName : {std::string("song.mxs"), "song" + std::string(247, 'g') + ".mxs"})
        for (const Sweep& sweep : sweeps) {
            SCOPED_TRACE(sweep.name + std::string(" beside a name of ") + std::to_string(targetName.size()));
            const fs::path folder = Folder() / "sweep";
            // Each round starts from an empty folder, so leftovers from an earlier round cannot
            // count.
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path target = folder / targetName;
            testing_support::WriteFileText(target, "saved");
            // What a killed writer leaves behind; this is the only file the sweep may remove.
            const std::string dead =
                testing_support::PlantDeadTemporaryOf(target, "half").filename().string();
            ASSERT_TRUE(fs::exists(folder / dead));
            // Near misses of the dead name: the last character changed ('A' and 'B' swap, so it
            // always differs), one character longer, and one shorter.
            std::string lastChanged = dead, longer = dead + "0", shorter = dead.substr(0, dead.size() - 1);
            lastChanged.back() = lastChanged.back() == 'A' ? 'B' : 'A';
            // The same name with its first four characters replaced by "take".
            const std::string otherName = "take" + dead.substr(4);
            // Names a person might give, shaped like temporaries of song.mxs, followed by the near
            // misses.
            const std::string mine[] = {"song.mxs.tmp-backup",
                                        "song.mxs.tmp-v2draf",
                                        "song.mxs.tmp-notes1",
                                        "song.mxs.tmp-Ab12Cd",
                                        lastChanged,
                                        longer,
                                        shorter,
                                        otherName};
            for (const std::string& name : mine)
                testing_support::WriteFileText(folder / name, "mine");

            sweep.run(target);
            EXPECT_FALSE(fs::exists(folder / dead));
            EXPECT_EQ(ReadFileText(target), "saved");
            for (const std::string& name : mine)
                EXPECT_EQ(ReadFileText(folder / name), "mine") << name;
        }
}

TEST(IdentityOfOpenFile, ReadsTheOpenFileNotTheName)
{
    const fs::path file = Folder() / "input.wav";
    { std::ofstream(file) << "twelve bytes"; }
    // The file is opened and then its name removed, so the identity can only come from the
    // descriptor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fs::remove(file);
    const std::optional<FileIdentity> identity = IdentityOfOpenFile(fd);
    ::close(fd);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->size, 12u);
    errno = 0;
    // A descriptor of -1 gives no identity and sets errno to EBADF.
    EXPECT_FALSE(IdentityOfOpenFile(-1));
    EXPECT_EQ(errno, EBADF);
}

} // namespace
