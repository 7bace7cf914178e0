// The backup snapshot kept current while the engine runs: a change of any
// kind reaches the backup file shortly after the changes settle, a stream of
// changes is written at a bounded pace and loses nothing at its end, a
// mixer that is as the backup holds it is not written again, and a write the
// disk refused is tried again until it succeeds. Time is the message clock,
// moved by hand.

#include "engine/tests/snapshot_test_support.h"

#include "engine/files/backup_schedule.h"

#include "platform/testing/file_faults.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

class BackupSchedule : public UnlinkedSnapshotTest {
  protected:
    // On the hand-moved clock from before the fixture builds its mixer.
    TestClock clock{1000};

    // Serves this thread's messages as the server's loop does, the timers
    // that are due among them (the events are taken first).
    void ServeTimers()
    {
        TakeEvents();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    static WORD BackupWaveLevel()
    {
        constexpr std::size_t kWaveLevelAt = 25;
        const Bytes backup = ReadBytes(Path("backup.mxs"));
        return backup.size() > kWaveLevelAt + 1
                   ? static_cast<WORD>(backup[kWaveLevelAt] | backup[kWaveLevelAt + 1] << 8)
                   : 0;
    }
};

TEST_F(BackupSchedule, ALevelReachesTheBackupShortlyAfterTheChangesSettle)
{
    const Bytes before = ReadBytes(Path("backup.mxs"));
    ZarnSetStripLevel(StripWave, 0, 4321);
    ZarnSetStripPan(StripMidi, 0, 100);
    ServeTimers();
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), before), "") << "not at every change";
    clock.Advance(kBackupSettleMs - 1);
    ServeTimers();
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), before), "");
    clock.Advance(1);
    ServeTimers();
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), Image()), "");
}

TEST_F(BackupSchedule, AStreamOfChangesIsWrittenAtABoundedPaceAndItsLastChangeIsKept)
{
    FileWrites writes("backup.mxs");
    // A fader moved for ten and a half seconds, a step every 50 ms, up from
    // where the backup has it.
    const int kStart = BackupWaveLevel();
    constexpr int kSteps = 210;
    constexpr DWORD kStepMs = 50;
    for (int step = 1; step <= kSteps; ++step) {
        ZarnSetStripLevel(StripWave, 0, static_cast<WORD>(kStart + step));
        clock.Advance(kStepMs);
        ServeTimers();
        // The backup is never further behind than the bound.
        const int behind = kStart + step - BackupWaveLevel();
        EXPECT_GE(behind, 0);
        EXPECT_LE(static_cast<DWORD>(behind) * kStepMs, kBackupLatestMs) << "step " << step;
    }
    const int during = writes.Take();
    EXPECT_GE(during, static_cast<int>(kSteps * kStepMs / kBackupLatestMs) - 1);
    EXPECT_LE(during, static_cast<int>(kSteps * kStepMs / kBackupLatestMs) + 1);
    clock.Advance(kBackupSettleMs);
    ServeTimers();
    EXPECT_EQ(BackupWaveLevel(), kStart + kSteps);
    EXPECT_EQ(writes.Take(), 1);
}

TEST_F(BackupSchedule, AMixerAsTheBackupHoldsItIsNotWrittenAgain)
{
    FileWrites writes("backup.mxs");
    const WORD level = ZarnGetStripLevel(StripWave, 0);
    ZarnSetStripLevel(StripWave, 0, 7);
    ZarnSetStripLevel(StripWave, 0, level);
    clock.Advance(kBackupSettleMs);
    ServeTimers();
    EXPECT_EQ(writes.Take(), 0);

    // A change no client is told of (the peak meter's tap) is kept too.
    ZarnAssignPeakMeterToStrip(StripMidi, 0);
    clock.Advance(kBackupSettleMs);
    ServeTimers();
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), Image()), "");
}

// What the server said of a streak of full-disk failures of the backup: the
// failure once, with its cause, and its end once, last.
void ExpectToldOnceItsEndOnce(const std::string& said, const std::string& backup)
{
    const std::string refused = "mixcore: the snapshot " + backup + " cannot be written: ";
    const std::size_t at = said.find(refused);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(refused, at + 1), std::string::npos) << "told more than once:\n" << said;
    EXPECT_NE(said.find(std::strerror(ENOSPC)), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("mixcore: the snapshot " + backup + " is written again\n")) << said;
}

// A full disk refuses a write of the backup, whether the schedule's or one
// made at once (a strip created): the write stays due and is tried again
// within the bound, not sooner than a change's own write would be, and once
// the disk takes it again the backup holds the mixer. The failures are told
// once, and their end once.
TEST_F(BackupSchedule, AWriteTheFullDiskRefusedIsTriedAgainUntilTheBackupHoldsTheMixer)
{
    using testing_support::FileCall;
    const struct {
        const char* what;
        std::function<void()> change;
        DWORD firstWriteAfter;
    } cases[] = {
        {"a level", [] { ZarnSetStripLevel(StripWave, 0, 6666); }, kBackupSettleMs},
        {"a strip created", [] { ASSERT_EQ(ZarnCreateUserInputStrip(4, 5), 0); }, 0},
    };
    const std::string backup = Path("backup.mxs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileWrites writes("backup.mxs");
        const Bytes before = ReadBytes(backup);
        ::testing::internal::CaptureStderr();
        {
            testing_support::FileFaults full;
            full.Fail(FileCall::Write, backup, ENOSPC);
            c.change();
            clock.Advance(c.firstWriteAfter);
            ServeTimers();
            EXPECT_TRUE(full.Triggered()) << "the backup was not written";
            full.Fail(FileCall::Write, backup, ENOSPC);
            clock.Advance(kBackupSettleMs - 1);
            ServeTimers();
            EXPECT_FALSE(full.Triggered()) << "tried again at once";
            clock.Advance(kBackupLatestMs - (kBackupSettleMs - 1));
            ServeTimers();
            EXPECT_TRUE(full.Triggered()) << "the failed write was not tried again within the bound";
        }
        EXPECT_EQ(writes.Take(), 0);
        EXPECT_EQ(Difference(ReadBytes(backup), before), "") << "the full disk's backup changed";

        clock.Advance(kBackupLatestMs);
        ServeTimers();
        EXPECT_EQ(Difference(ReadBytes(backup), Image()), "") << "not written once the disk took it again";
        EXPECT_EQ(writes.Take(), 1);
        clock.Advance(10 * kBackupLatestMs);
        ServeTimers();
        EXPECT_EQ(writes.Take(), 0) << "written again once it held the mixer";

        ExpectToldOnceItsEndOnce(::testing::internal::GetCapturedStderr(), backup);
    }
}

// A disk whose inodes are all used refuses every file the write makes,
// each try's temporary under a name of its own: the streak is still told
// once, and its end once.
TEST_F(BackupSchedule, AStreakOfFailuresIsToldOnceWhateverItsTemporariesAreCalled)
{
    using testing_support::FileCall;
    const std::string backup = Path("backup.mxs");
    ::testing::internal::CaptureStderr();
    {
        testing_support::FileFaults full;
        full.FailEvery(FileCall::Create, std::filesystem::path(backup).parent_path() / "", ENOSPC);
        ZarnSetStripLevel(StripWave, 0, 6666);
        for (int tries = 0; tries < 4; ++tries) {
            clock.Advance(kBackupLatestMs);
            ServeTimers();
        }
        EXPECT_TRUE(full.Triggered()) << "the backup was not written";
    }
    clock.Advance(kBackupLatestMs);
    ServeTimers();
    EXPECT_EQ(Difference(ReadBytes(backup), Image()), "") << "not written once the disk took it again";

    ExpectToldOnceItsEndOnce(::testing::internal::GetCapturedStderr(), backup);
}

} // namespace
