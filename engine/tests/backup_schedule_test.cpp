// The backup snapshot kept current while the engine runs: a change of any
// kind reaches the backup file shortly after the changes settle, a stream of
// changes is written at a bounded pace and loses nothing at its end, and a
// mixer that is as the backup holds it is not written again. Time is the
// message clock, moved by hand.

#include "engine/tests/snapshot_test_support.h"

#include "engine/files/backup_schedule.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"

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

} // namespace
