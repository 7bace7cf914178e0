// The mixer lent to a borrowing client (the credits): while it is lent,
// whatever the borrower loads or changes never reaches the backup snapshot,
// which keeps the user's mixer through every write (a change's scheduled
// one, a leaving client's, the engine's stop); when the borrower unregisters
// the user's mixer comes back whole, stereo-mix levels and bypass flags
// included, told as a snapshot loaded. One borrower at a time.

#include "engine/tests/snapshot_test_support.h"

#include "engine/files/backup_schedule.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/core/window.h"

namespace {

constexpr WORD kUsersWaveLevel = 23333;
constexpr WORD kLentWaveLevel = 24000;
constexpr char kLoanWindowClass[] = "ZarnMixerLoanTest";

class MixerLoan : public UnlinkedSnapshotTest {
  protected:
    TestClock clock{1000};

    void SetUp() override
    {
        UnlinkedSnapshotTest::SetUp();
        if (HasFatalFailure()) return;
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kLoanWindowClass;
        ASSERT_NE(RegisterClass(&wc), 0);
        // The mixer the borrower brings: the default one, the Wave strip at its own level.
        ZarnSetStripLevel(StripWave, 0, kLentWaveLevel);
        ASSERT_EQ(ZarnSaveMixerSnapShot(Path("lent.mxs").c_str()), VarimixStatusOk);
        // The user's: something of every section, an insert bypassed, its own levels.
        BuildBusyMixer();
        ZarnSetInsertBypassState(StripMonoAnalog, 1, 0, 0, 1);
        ZarnSetStripLevel(StripWave, 0, kUsersWaveLevel);
        ZarnSetStereoMixLevel(0, 500);
        ZarnSaveMixerSnapShotSystemBackup();
        users_ = Image();
        TakeEvents();
    }

    static DWORD NewWindow()
    {
        return HwndValue(CreateWindowEx(0, kLoanWindowClass, "borrower", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                        nullptr, nullptr, nullptr, nullptr));
    }
    // Registers a borrower and loads the lent mixer as a client's load does.
    WORD Borrow()
    {
        const WORD id = ZarnRegisterVarimixClient(NewWindow(), VarimixClientBorrower);
        EXPECT_NE(id, kNone);
        EXPECT_EQ(ZarnLoadMixerSnapShot(Path("lent.mxs").c_str(), 1), VarimixStatusOk);
        EXPECT_EQ(ZarnGetStripLevel(StripWave, 0), kLentWaveLevel);
        return id;
    }
    // Serves the timers that are due, as the server's loop does.
    void ServeTimers()
    {
        TakeEvents();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    std::string BackupAgainstUsers() const { return Difference(ReadBytes(Path("backup.mxs")), users_); }

    Bytes users_;
};

TEST_F(MixerLoan, TheBackupKeepsTheUsersMixerThroughEveryWriteWhileItIsLent)
{
    const WORD borrower = Borrow();
    EXPECT_EQ(BackupAgainstUsers(), "") << "the load's own write";

    ZarnSetStripLevel(StripWave, 0, 100);
    ZarnRemoveMonoAnalogInputStrip(0);
    clock.Advance(kBackupLatestMs);
    ServeTimers();
    EXPECT_EQ(BackupAgainstUsers(), "") << "the schedule's write";

    const WORD other = ZarnRegisterVarimixClient(NewWindow(), VarimixClientOrdinary);
    ASSERT_NE(other, kNone);
    ZarnUnRegisterVarimixClient(other);
    EXPECT_EQ(BackupAgainstUsers(), "") << "a leaving client's write";
    EXPECT_EQ(ZarnGetStripLevel(StripWave, 0), 100) << "another client's leaving ends no loan";

    ZarnSaveMixerSnapShotSystemBackup();
    EXPECT_EQ(BackupAgainstUsers(), "") << "a client's call, the engine's stop";
    ZarnUnRegisterVarimixClient(borrower);
}

TEST_F(MixerLoan, TheUsersMixerComesBackWholeWhenTheBorrowerUnregisters)
{
    const WORD borrower = Borrow();
    ZarnSetStereoMixLevel(0, 7);
    ZarnSetInsertBypassState(StripMonoAnalog, 1, 0, 0, 0);
    TakeEvents();

    ZarnUnRegisterVarimixClient(borrower);
    EXPECT_EQ(Difference(Image(), users_), "");
    EXPECT_EQ(ZarnGetStripLevel(StripWave, 0), kUsersWaveLevel);
    EXPECT_EQ(ZarnGetStereoMixLevel(0), 500);
    EXPECT_EQ(ZarnGetInsertBypassState(StripMonoAnalog, 1, 0, 0), 1);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixMixerSnapshotLoaded, 0}}));
    EXPECT_EQ(BackupAgainstUsers(), "");

    // Lent no more: the mixer's changes reach the backup again.
    ZarnSetStripLevel(StripWave, 0, 4321);
    clock.Advance(kBackupSettleMs);
    ServeTimers();
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), Image()), "");
}

TEST_F(MixerLoan, OneBorrowerAtATime)
{
    const WORD borrower = Borrow();
    EXPECT_EQ(ZarnRegisterVarimixClient(NewWindow(), VarimixClientBorrower), kNone);
    ZarnUnRegisterVarimixClient(borrower);
    const WORD next = ZarnRegisterVarimixClient(NewWindow(), VarimixClientBorrower);
    EXPECT_NE(next, kNone) << "the loan's end lets another borrow";
    ZarnUnRegisterVarimixClient(next);
}

} // namespace
