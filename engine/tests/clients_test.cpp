// The client registry and the posting of notifications, on windows of this
// process: registration within the ten slots, the notification flags, the
// primary client, holding back, and what each post carries.

#include "engine/clients/notifications.h"
#include "engine/lifecycle/lifecycle.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"
#include "engine/tests/lifecycle_test_support.h"
#include "varimix/varimix_events.h"

#include "platform/win/win.h"

#include <filesystem>
#include <utility>
#include <vector>

using namespace engine_tests;

namespace {

// Every test window is made from this class with DefWindowProc as its procedure, so a posted
// notification is never handled and stays on the creating thread's queue until Take removes it.
constexpr char kClientClass[] = "ZarnEngineClientTest";

class Clients : public EngineTest {
  protected:
    // Runs the engine fixture's own set-up first, then registers the window class; a failed
    // RegisterClass is fatal for the test.
    void SetUp() override
    {
        EngineTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kClientClass;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    static HWND NewWindow()
    {
        // The 10 by 10 window is never shown; it belongs to the test thread, so messages posted to
        // it queue on that thread and PeekMessage in Take can see them.
        HWND hwnd = CreateWindowEx(0, kClientClass, "client", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
        // EXPECT rather than ASSERT because the helper returns a value; a null handle is still
        // returned and then fails in the caller's checks.
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }
    // Registers `count` new windows as ordinary clients; their ids must be 0, 1, ...
    std::vector<HWND> RegisterWindows(int count)
    {
        std::vector<HWND> windows;
        for (int i = 0; i < count; ++i) {
            windows.push_back(NewWindow());
            // Ids are expected to follow the loop index, so this helper is only right when every
            // slot is free, as on a freshly initialised engine.
            EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(windows.back()), VarimixClientOrdinary), i);
        }
        return windows;
    }
    // The notifications waiting for a window, as (code, lParam), taken off its queue.
    static std::vector<std::pair<WPARAM, LPARAM>> Take(HWND hwnd)
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        MSG m;
        // The filter range is exactly WM_VARIMIX_NOTIFY, so other messages stay queued; PM_REMOVE
        // empties the queue, and the pairs come out in posting order.
        while (PeekMessage(&m, hwnd, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE))
            out.emplace_back(m.wParam, m.lParam);
        return out;
    }
    using Posts = std::vector<std::pair<WPARAM, LPARAM>>;
};

TEST_F(Clients, RegistrationIsRefusedUntilTheEngineIsInitialised)
{
    HWND hwnd = NewWindow();
    // Before BuildInitialisedEngine both client kinds are refused with kNone, and nothing is
    // counted.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(hwnd), VarimixClientOrdinary), kNone);
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(hwnd), VarimixClientPrimary), kNone);
    EXPECT_EQ(Engine().clientCount, 0);
}

TEST_F(Clients, TenClientsTakeTheSlotsInOrderAndAnEleventhIsRefused)
{
    BuildInitialisedEngine();
    RegisterWindows(kMaxClients);
    EXPECT_EQ(Engine().clientCount, kMaxClients);
    // The eleventh window gets kNone and the count stays at kMaxClients.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(NewWindow()), VarimixClientOrdinary), kNone);
    EXPECT_EQ(Engine().clientCount, kMaxClients);
}

TEST_F(Clients, AFreedSlotIsTheNextOneTaken)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(kMaxClients);
    // Slot 7 is freed before slot 3, yet the next registration gets 3 and the one after gets 7.
    // The lowest free slot is taken, not the one freed last.
    ZarnUnRegisterVarimixClient(7);
    ZarnUnRegisterVarimixClient(3);
    EXPECT_EQ(Engine().clientCount, kMaxClients - 2);
    // The window that held slot 7 registers again and lands in slot 3; a window is not tied to its
    // earlier id.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(windows[7]), VarimixClientOrdinary), 3);
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(windows[3]), VarimixClientOrdinary), 7);
    EXPECT_EQ(Engine().clientCount, kMaxClients);
}

// Client 0 leaving saves no backup; any other client leaving saves one.
TEST_F(Clients, UnregisteringAClientOtherThanZeroSavesTheBackup)
{
    BuildInitialisedEngine();
    // GetSystemBackupPath fills the engine's backupPath. The path is copied so the checks below
    // look at the same file the engine writes.
    ASSERT_TRUE(GetSystemBackupPath(&Engine().backupPath));
    const std::filesystem::path backup = Engine().backupPath;
    RegisterWindows(3);
    ZarnUnRegisterVarimixClient(0);
    // This holds only if no backup file was left from before the test.
    EXPECT_FALSE(std::filesystem::exists(backup)) << "client 0 saves no backup";
    ZarnUnRegisterVarimixClient(2);
    EXPECT_TRUE(std::filesystem::exists(backup));
    // The file is removed so the next check shows that client 1's leaving writes it again.
    std::filesystem::remove(backup);
    ZarnUnRegisterVarimixClient(1);
    EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST_F(Clients, UnregisteringAnIdThatIsNotRegisteredChangesNothing)
{
    BuildInitialisedEngine();
    RegisterWindows(2);
    // kNone, the free slots 2 and 9, 10 (one past the table) and 0x8000 are all ignored, and the
    // count stays at 2.
    for (WORD id : {WORD{kNone}, WORD{2}, WORD{9}, WORD{10}, WORD{0x8000}})
        ZarnUnRegisterVarimixClient(id);
    EXPECT_EQ(Engine().clientCount, 2);
    ZarnUnRegisterVarimixClient(1);
    // A second unregister of the same id does nothing, so the count drops by one only.
    ZarnUnRegisterVarimixClient(1);
    EXPECT_EQ(Engine().clientCount, 1);
}

TEST_F(Clients, AWindowOfZeroIsRefusedSoTheCountKeepsToTheTable)
{
    BuildInitialisedEngine();
    // A window value of 0 is refused for both kinds; neither the count nor the primary flag
    // changes.
    EXPECT_EQ(ZarnRegisterVarimixClient(0, VarimixClientOrdinary), kNone);
    EXPECT_EQ(ZarnRegisterVarimixClient(0, VarimixClientPrimary), kNone);
    EXPECT_EQ(Engine().clientCount, 0);
    EXPECT_FALSE(Engine().primaryClientPresent);
}

TEST_F(Clients, OnlyOnePrimaryAtATimeAndItsLeavingIsAnnouncedToEveryEnabledClient)
{
    BuildInitialisedEngine();
    HWND ordinary = NewWindow(), disabled = NewWindow(), primary = NewWindow(), second = NewWindow();
    ASSERT_EQ(ZarnRegisterVarimixClient(HwndValue(ordinary), VarimixClientOrdinary), 0);
    ASSERT_EQ(ZarnRegisterVarimixClient(HwndValue(disabled), VarimixClientOrdinary), 1);
    ASSERT_EQ(ZarnRegisterVarimixClient(HwndValue(primary), VarimixClientPrimary), 2);
    // While a primary is registered, a second primary is refused with kNone.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(second), VarimixClientPrimary), kNone);
    // Slot 1 is disabled so the checks below can show that a disabled client misses the
    // announcement.
    ZarnDisableNotification(1);

    // An ordinary client leaving announces nothing.
    ZarnUnRegisterVarimixClient(0);
    EXPECT_TRUE(Take(ordinary).empty());
    EXPECT_TRUE(Take(primary).empty());

    // Slot 0 is filled again so an ordinary, enabled client is present when the primary leaves.
    ASSERT_EQ(ZarnRegisterVarimixClient(HwndValue(ordinary), VarimixClientOrdinary), 0);
    // The primary in slot 2 leaves, and VarimixPrimaryClientGone with lParam 0 is posted to each
    // enabled client, including the primary itself.
    ZarnUnRegisterVarimixClient(2);
    const Posts gone{{VarimixPrimaryClientGone, 0}};
    EXPECT_EQ(Take(ordinary), gone);
    EXPECT_EQ(Take(primary), gone) << "the leaving primary is still registered when it is told";
    EXPECT_TRUE(Take(disabled).empty());

    // The next primary is accepted, and the old primary's window, registered
    // again as an ordinary client, leaves without announcing anything.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(second), VarimixClientPrimary), 2);
    // The old primary's window now takes slot 3 as an ordinary client. Its leaving posts nothing,
    // shown by the empty queue of `ordinary`.
    EXPECT_EQ(ZarnRegisterVarimixClient(HwndValue(primary), VarimixClientOrdinary), 3);
    ZarnUnRegisterVarimixClient(3);
    EXPECT_TRUE(Take(ordinary).empty());
}

TEST_F(Clients, AnEventReachesEveryEnabledClientAcrossAFreeSlot)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(3);
    ZarnUnRegisterVarimixClient(1);
    // The lParam is expected to be 0x0200, so the second byte argument, 2, lands in bits 8 to 15.
    PostVarimixNotification(VarimixLevel, VarimixParamBytes(StripMonoAnalog, 2, 0, 0));
    const Posts level{{VarimixLevel, 0x0200}};
    // Slot 1 is free, but the loop still reaches slot 2 beyond it.
    EXPECT_EQ(Take(windows[0]), level);
    EXPECT_TRUE(Take(windows[1]).empty());
    EXPECT_EQ(Take(windows[2]), level);
}

TEST_F(Clients, ADisabledClientReceivesNothingUntilEnabledAgain)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(2);
    // While slot 1 is disabled it misses the Pan post; once enabled again it gets the Mute post.
    ZarnDisableNotification(1);
    PostVarimixNotification(VarimixPan, 1);
    ZarnEnableNotification(1);
    PostVarimixNotification(VarimixMute, 2);
    EXPECT_EQ(Take(windows[0]), (Posts{{VarimixPan, 1}, {VarimixMute, 2}}));
    EXPECT_EQ(Take(windows[1]), (Posts{{VarimixMute, 2}}));

    // Ids outside the table are ignored.
    ZarnDisableNotification(kNone);
    // Both ids are outside the table, so no flag changes and each window gets the UserTag post
    // once.
    ZarnDisableNotification(10);
    PostVarimixNotification(VarimixUserTag, 3);
    EXPECT_EQ(Take(windows[0]).size(), 1u);
    EXPECT_EQ(Take(windows[1]).size(), 1u);
}

TEST_F(Clients, RegisteringTurnsTheNotificationsOfTheSlotOnAgain)
{
    BuildInitialisedEngine();
    // The flag of a free slot can be turned off; registering into the slot turns it on again, so
    // window 4 gets the post.
    ZarnDisableNotification(4); // a free slot's flag may be changed
    std::vector<HWND> windows = RegisterWindows(5);
    PostVarimixNotification(VarimixRecordLevel, 7);
    EXPECT_EQ(Take(windows[4]), (Posts{{VarimixRecordLevel, 7}}));
}

TEST_F(Clients, EventsRaisedWhileHeldBackAreDroppedNotQueued)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(1);
    {
        // Holders nest. When the inner holder ends, posts stay held because the outer one still
        // exists. Posts made while held are dropped, not delivered later.
        NotificationHoldBack outer;
        PostVarimixNotification(VarimixLevel, 1);
        {
            NotificationHoldBack inner;
            PostVarimixNotification(VarimixPan, 2);
        }
        PostVarimixNotification(VarimixMute, 3); // still held by the outer holder
    }
    PostVarimixNotification(VarimixDefaultMixerSet, 0);
    EXPECT_EQ(Take(windows[0]), (Posts{{VarimixDefaultMixerSet, 0}}));
}

TEST_F(Clients, TheParameterArrivesAsItsThirtyTwoBitsZeroExtended)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(1);
    // The last pair, 0xFFFF and 0xFFFF, sets the top bit, so the check below shows that LPARAM
    // gets 0x00000000FFFFFFFF and is not sign-extended to -1.
    const DWORD params[] = {
        VarimixParamBytes(StripStereoMix, 0, 2, 0),
        VarimixParamBytes(StripUser, 4, 1, 29),
        VarimixParamWords(StripStereoDigital, 1),
        VarimixParamWords(0xFFFF, 0xFFFF),
    };
    for (DWORD param : params)
        PostVarimixNotification(VarimixInsertAdded, param);
    Posts got = Take(windows[0]);
    ASSERT_EQ(got.size(), std::size(params));
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].second, static_cast<LPARAM>(static_cast<unsigned long long>(params[i])));
    // These values show the packing: the first byte argument goes in the lowest byte. For example,
    // (StripStereoMix, 0, 2, 0) gives 0x00020005. For words, the first argument is the low word.
    EXPECT_EQ(params[0], 0x00020005u);
    EXPECT_EQ(params[1], 0x1D010404u);
    EXPECT_EQ(params[2], 0x00010001u);
    // VarimixParamOf takes the DWORD back out of the lParam; byte 3 of the second post is 29,
    // which is 0x1D.
    const DWORD received = VarimixParamOf(got[1].second);
    EXPECT_EQ(VarimixParamByte(received, 3), 29);
    EXPECT_EQ(VarimixParamHigh(VarimixParamOf(got[2].second)), 1);
}

TEST_F(Clients, AClientWhoseWindowIsGoneOnlyLosesItsMessages)
{
    BuildInitialisedEngine();
    std::vector<HWND> windows = RegisterWindows(3);
    // Posting to the destroyed window does not stop the loop, so windows 0 and 2 still get their
    // post.
    ASSERT_TRUE(DestroyWindow(windows[1]));
    PostVarimixNotification(VarimixAnalogGain, 1);
    EXPECT_EQ(Take(windows[0]), (Posts{{VarimixAnalogGain, 1}}));
    EXPECT_EQ(Take(windows[2]), (Posts{{VarimixAnalogGain, 1}}));
    EXPECT_EQ(Engine().clientCount, 3) << "the engine does not check its clients' windows";
}

} // namespace
