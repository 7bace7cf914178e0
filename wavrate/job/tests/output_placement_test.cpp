// No output mode loses a file: each of the window's four modes with a failure
// injected at each step that puts the result in place leaves the input as it
// was, the target as it was, and no file that was not there before; a stop
// during a long placement does the same.

#include "platform/formats/wave/wave_file.h"
#include "wavrate/job/conversion_job.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/testing/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

using namespace job_test;
using testing_support::FileCall;
using testing_support::FileFaults;
namespace fs = std::filesystem;

namespace {

// The window's modes as the job sees them.
enum class Mode { Overwrite, NewFile, Backup, OutputFolder, OutputFolderIsTheInputs };

// inPlace is true only for the overwrite and backup modes. When output equals input with inPlace
// false, the job is pointed at an output path that happens to be the input.
struct Paths {
    fs::path input, output, backup;
    bool inPlace = false;
};

Paths PathsFor(Mode mode)
{
    // CasePath creates "music" as the input's parent and the next line creates "out", so both
    // folders that Look lists exist.
    const fs::path in = CasePath("music/song.wav");
    fs::create_directories(CasePath("out"));
    switch (mode) {
    case Mode::Overwrite:
        return {in, in, {}, true};
    case Mode::NewFile:
        return {in, CasePath("music/song_48.wav"), {}, false};
    case Mode::Backup:
        return {in, in, CasePath("music/songBAK.wav"), true};
    case Mode::OutputFolder:
        return {in, CasePath("out/song.wav"), {}, false};
    case Mode::OutputFolderIsTheInputs: // "Overwrite it? Yes"
        break;
    }
    // Reached only for OutputFolderIsTheInputs: the output is the input itself, but not in place.
    return {in, in, {}, false};
}

void Configure(CConversionJob& job, const Paths& p)
{
    job.SetInput(p.input.c_str());
    job.SetOutput(p.output.c_str());
    job.SetBackup(p.backup.c_str());
    job.SetInPlace(p.inPlace);
    job.SetTargetRate(48000.0f);
}

// What the folders hold: names and a digest of each file's bytes.
using Snapshot = std::vector<std::pair<std::string, std::size_t>>;
// Names come sorted from Entries, so two snapshots are equal only if the same files exist with
// matching byte hashes. A leftover temporary, a changed target or a removed input therefore makes
// them differ.
Snapshot Look()
{
    Snapshot s;
    for (const char* folder : {"music", "out"})
        for (const std::string& name : Entries(CasePath(folder)))
            s.emplace_back(std::string(folder) + "/" + name,
                           std::hash<std::string>{}(Bytes(CasePath(folder) / name)));
    return s;
}

// The step a failure is injected at: the kind of call and the file it touches.
enum class Touches { OutputTemporary, Output, BackupTemporary, Backup };

// err is the errno the injected call fails with; expected is the job error code that failure must
// produce.
struct Step {
    const char* what;
    FileCall call;
    Touches touches;
    int err;
    std::int32_t expected;
};

// Only a failed write reports a write error; a failed sync or rename of the output reports a move
// error.
const Step kOutputSteps[] = {
    {"writing the output", FileCall::Write, Touches::OutputTemporary, ENOSPC, kJobWriteError},
    {"syncing the output", FileCall::Sync, Touches::OutputTemporary, EIO, kJobMoveError},
    {"renaming the output into place", FileCall::Rename, Touches::Output, EXDEV, kJobMoveError},
};
const Step kBackupSteps[] = {
    {"copying the backup", FileCall::Write, Touches::BackupTemporary, ENOSPC, kJobBackupError},
    {"syncing the backup", FileCall::Sync, Touches::BackupTemporary, EIO, kJobBackupError},
    {"renaming the backup into place", FileCall::Rename, Touches::Backup, EACCES, kJobBackupError},
};

// Temporary steps aim the fault at the target's path with ".tmp-" appended, not at the target
// itself.
fs::path Where(const Paths& p, Touches t)
{
    switch (t) {
    case Touches::OutputTemporary:
        return p.output.string() + ".tmp-";
    case Touches::Output:
        return p.output;
    case Touches::BackupTemporary:
        return p.backup.string() + ".tmp-";
    case Touches::Backup:
        break;
    }
    // Reached only for Touches::Backup.
    return p.backup;
}

const char* Name(Mode m)
{
    switch (m) {
    case Mode::Overwrite:
        return "overwrite";
    case Mode::NewFile:
        return "new file";
    case Mode::Backup:
        return "backup";
    case Mode::OutputFolder:
        return "output folder";
    case Mode::OutputFolderIsTheInputs:
        break;
    }
    // Reached only for OutputFolderIsTheInputs.
    return "output folder that is the input's";
}

constexpr Mode kModes[] = {Mode::Overwrite, Mode::NewFile, Mode::Backup, Mode::OutputFolder,
                           Mode::OutputFolderIsTheInputs};

} // namespace

TEST(OutputPlacement, EveryModeSurvivesAFailureAtEveryStepWithNothingChanged)
{
    // Every mode, with and without an existing target, crossed with every step. The backup steps
    // are added only in Backup mode, the only mode with a backup path.
    for (Mode mode : kModes) {
        for (bool targetExists : {false, true}) {
            std::vector<Step> steps(std::begin(kOutputSteps), std::end(kOutputSteps));
            if (mode == Mode::Backup)
                steps.insert(steps.end(), std::begin(kBackupSteps), std::end(kBackupSteps));
            for (const Step& step : steps) {
                const Paths p = PathsFor(mode);
                // The folders are emptied on each pass, so every case starts from just the input
                // and the targets written below.
                fs::remove_all(CasePath("music"));
                fs::remove_all(CasePath("out"));
                fs::create_directories(CasePath("music"));
                fs::create_directories(CasePath("out"));
                ASSERT_TRUE(WriteTone(p.input, Tone{}));
                // A target that is already there (the user answered "Overwrite it? Yes").
                Tone other;
                other.frames = 100;
                // In the in-place modes the output is the input, so no separate target is written.
                if (targetExists && p.output != p.input) {
                    ASSERT_TRUE(WriteTone(p.output, other));
                }
                if (targetExists && !p.backup.empty()) {
                    ASSERT_TRUE(WriteTone(p.backup, other));
                }
                // Taken before the job runs, so anything the failed run creates, changes or
                // removes shows as a difference.
                const Snapshot before = Look();

                CConversionJob job;
                Configure(job, p);
                FileFaults faults;
                faults.Fail(step.call, Where(p, step.touches), step.err);
                ASSERT_TRUE(RunToEnd(job));
                const std::string context = std::string(Name(mode)) +
                                            (targetExists ? ", target there, " : ", ") + step.what + ": " +
                                            job.ErrorDetail();
                // Checks that the fault was actually hit; otherwise a passing comparison could
                // mean the step never ran.
                EXPECT_TRUE(faults.Triggered()) << context;
                EXPECT_EQ(job.ErrorCode(), step.expected) << context;
                // Requires even a partly written temporary to be gone after the failure.
                EXPECT_EQ(Look(), before) << context;
            }
        }
    }
}

TEST(OutputPlacement, EveryModePutsItsFilesWhereItSays)
{
    for (Mode mode : kModes) {
        const Paths p = PathsFor(mode);
        fs::remove_all(CasePath("music"));
        fs::remove_all(CasePath("out"));
        fs::create_directories(CasePath("music"));
        fs::create_directories(CasePath("out"));
        ASSERT_TRUE(WriteTone(p.input, Tone{}));
        const std::string original = Bytes(p.input);
        CConversionJob job;
        Configure(job, p);
        ASSERT_TRUE(RunToEnd(job));
        ASSERT_EQ(job.ErrorCode(), kJobOk) << Name(mode) << ": " << job.ErrorDetail();

        CWaveFile out;
        out.SetPath(p.output.string());
        ASSERT_TRUE(out.OpenRead()) << Name(mode);
        EXPECT_EQ(out.SampleRate(), 48000.0f) << Name(mode);
        // Tone{} has 4410 frames; 4410 × 48000 / 44100 = 4800, and the job's output holds one
        // more.
        EXPECT_EQ(out.Frames(), 4801u) << Name(mode);
        out.Close();
        if (p.output != p.input) {
            EXPECT_EQ(Bytes(p.input), original) << Name(mode);
        }
        if (!p.backup.empty()) {
            EXPECT_EQ(Bytes(p.backup), original) << Name(mode);
        }
        std::size_t files = Entries(CasePath("music")).size() + Entries(CasePath("out")).size();
        // One converted file, plus the input when it is kept apart, plus the backup: 1 for
        // overwrite and for the folder that is the input's, 2 for the rest. Any leftover temporary
        // would raise the count.
        EXPECT_EQ(files, 1u + (p.output != p.input) + !p.backup.empty()) << Name(mode);
    }
}

TEST(OutputPlacement, AStopDuringALongBackupCopyLeavesEverythingAsItWas)
{
    const Paths p = PathsFor(Mode::Backup);
    Tone tone;
    tone.frames = 44100 * 30; // 5 MiB: several pieces of the copy
    ASSERT_TRUE(WriteTone(p.input, tone));
    const Snapshot before = Look();
    CConversionJob job;
    Configure(job, p);
    FileFaults faults;
    // Just before any write to the backup temporary, a stop is requested, so the copy is cut off
    // partway. The job must then report cancellation and leave the folders as they were.
    faults.Before(FileCall::Write, p.backup.string() + ".tmp-", [&] { job.RequestStop(); });
    ASSERT_TRUE(RunToEnd(job));
    EXPECT_TRUE(faults.Triggered());
    EXPECT_EQ(job.ErrorCode(), kJobCanceled) << job.ErrorDetail();
    EXPECT_EQ(Look(), before);
}

// The backup is the input kept under another name: it has the input's mode
// and times, also where it replaces an older backup of another mode; the
// converted file in place of the input keeps the input's mode.
TEST(OutputPlacement, TheBackupKeepsTheInputsModeAndTimes)
{
    const Paths p = PathsFor(Mode::Backup);
    for (const bool olderBackup : {false, true}) {
        fs::remove_all(CasePath("music"));
        fs::create_directories(CasePath("music"));
        ASSERT_TRUE(WriteTone(p.input, Tone{}));
        // 0600 differs from the 0644 given to the older backup, so a backup that kept the older
        // file's mode would be caught.
        ASSERT_EQ(::chmod(p.input.c_str(), 0600), 0);
        // Nonzero nanoseconds reveal times copied with only whole-second precision.
        const timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}}; // access, modification
        ASSERT_EQ(::utimensat(AT_FDCWD, p.input.c_str(), times, 0), 0);
        if (olderBackup) {
            ASSERT_TRUE(WriteTone(p.backup, Tone{}));
            ASSERT_EQ(::chmod(p.backup.c_str(), 0644), 0);
        }
        CConversionJob job;
        Configure(job, p);
        ASSERT_TRUE(RunToEnd(job));
        ASSERT_EQ(job.ErrorCode(), kJobOk) << job.ErrorDetail();

        struct stat backup {
        }, converted{};
        ASSERT_EQ(::stat(p.backup.c_str(), &backup), 0);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits
        // from st_mode.
        EXPECT_EQ(backup.st_mode & 07777, 0600u) << olderBackup;
        EXPECT_EQ(backup.st_mtim.tv_sec, times[1].tv_sec) << olderBackup;
        EXPECT_EQ(backup.st_mtim.tv_nsec, times[1].tv_nsec) << olderBackup;
        ASSERT_EQ(::stat(p.input.c_str(), &converted), 0);
        // The converted file replaces the input and must keep its 0600 mode.
        EXPECT_EQ(converted.st_mode & 07777, 0600u) << olderBackup;
    }
}
