// Posting and FindWindow between this process and wintest_peer.

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/core/window_table.h"
#include "platform/win/input/focus.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/peer_loop.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/testing/wintest_peer_protocol.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace win_tests;
using win_testing::PostPatiently;
namespace fs = std::filesystem;

namespace {

// A guard against a broken transport hanging the test: far beyond anything
// the tests need; it ends the loop and the test fails on its counts.
constexpr UINT kGuardMs = 60000;

class CrossProcess : public WinTest {
  protected:
    // Our window: records kPeerSequence, kPeerDone and kPeerReply; ends the
    // loop on kPeerDone, kPeerReply or the guard timer.
    HWND CreateReceiver()
    {
        log_.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == kPeerDone || msg == kPeerReply || msg == WM_TIMER) PostQuitMessage(0);
            return std::nullopt;
        };
        HWND hwnd = CreateLogged(&log_, nullptr, 0, "Receiver");
        EXPECT_NE(hwnd, nullptr);
        EXPECT_NE(SetTimer(hwnd, 1, kGuardMs, nullptr), 0u);
        return hwnd;
    }
    std::vector<const LoggedMessage*> Received(UINT msg) const
    {
        std::vector<const LoggedMessage*> out;
        for (const auto& m : log_.messages)
            if (m.message == msg) out.push_back(&m);
        return out;
    }

    WindowLog log_;
};

TEST_F(CrossProcess, TenThousandPostsFromAnotherProcessAllArriveInOrder)
{
    HWND hwnd = CreateReceiver();
    PeerProcess peer({"post", std::to_string(HwndValue(hwnd)), "10000"});
    ASSERT_TRUE(peer.started());
    RunLoop();
    EXPECT_EQ(peer.Wait(), 0);

    auto done = Received(kPeerDone);
    ASSERT_EQ(done.size(), 1u) << "the peer's last post did not arrive";
    EXPECT_EQ(done[0]->wParam, 10000u);
    auto seq = Received(kPeerSequence);
    ASSERT_EQ(seq.size(), 10000u);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        ASSERT_EQ(seq[i]->wParam, i);
        ASSERT_EQ(seq[i]->lParam, static_cast<LPARAM>(~static_cast<WPARAM>(i)));
        ASSERT_EQ(seq[i]->hwnd, hwnd);
    }
}

// A window of its own thread, waiting for messages in RunLoop until WM_QUIT.
struct WaitingThread {
    explicit WaitingThread(WindowLog* log)
    {
        thread = std::thread([this, log] {
            hwnd = CreateLogged(log, nullptr, 0, "Waiting");
            threadId = GetCurrentThreadId();
            created = true;
            RunLoop();
        });
        while (!created)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WaitingThread()
    {
        PostThreadMessage(threadId, WM_QUIT, 0, 0);
        thread.join();
    }
    std::thread thread;
    std::atomic<bool> created{false};
    HWND hwnd = nullptr;
    DWORD threadId = 0;
};

TEST_F(CrossProcess, AThreadWaitingQuietlyCostsThePostOfficeNoWakeUps)
{
    WindowLog log;
    std::atomic<bool> helloTaken{false};
    log.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPeerDone) helloTaken = true;
        return std::nullopt;
    };
    WaitingThread waiting(&log);
    ASSERT_NE(waiting.hwnd, nullptr);
    // A post from another process while the thread waits: the post office
    // sees a waiting reader; once the thread has taken the post and waits
    // again, the post office settles and sleeps.
    PeerProcess hello({"post", std::to_string(HwndValue(waiting.hwnd)), "0"});
    EXPECT_EQ(hello.Wait(), 0);
    ASSERT_TRUE(testing_support::Eventually([&] { return helloTaken && win_testing::PostOfficeSleeps(); }));
    // Asleep, it stays so: a while of watching sees no wake-up.
    const auto before = win_testing::PostOfficeWakeUps();
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_EQ(win_testing::PostOfficeWakeUps(), before);
}

TEST_F(CrossProcess, PostsForAThreadThatStoppedWaitingAreStillTakenIn)
{
    // The only waiting thread leaves its wait and stays busy: the post office,
    // asleep while things were quiet, takes the inbox over at once.
    WindowLog log;
    std::atomic<bool> busy{false};
    std::atomic<bool> release{false};
    std::atomic<bool> helloTaken{false};
    log.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPeerDone && wParam == 0) helloTaken = true;
        if (msg == WM_USER + 50) {
            busy = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last post, or the guard against posts that never come.
        if ((msg == kPeerDone && wParam != 0) || msg == WM_TIMER) PostQuitMessage(0);
        return std::nullopt;
    };
    std::thread owner;
    std::atomic<HWND> hwnd{nullptr};
    owner = std::thread([&] {
        HWND own = CreateLogged(&log, nullptr, 0, "Busy");
        SetTimer(own, 1, kGuardMs, nullptr);
        hwnd = own;
        RunLoop();
    });
    while (!hwnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One post from another process while the thread waits, so the post
    // office sees a waiting reader; once the thread has taken it and waits
    // again, the post office sleeps, armed.
    PeerProcess hello({"post", std::to_string(HwndValue(hwnd)), "0"});
    EXPECT_EQ(hello.Wait(), 0);
    ASSERT_TRUE(testing_support::Eventually([&] { return helloTaken && win_testing::PostOfficeSleeps(); }));
    ASSERT_TRUE(PostMessage(hwnd, WM_USER + 50, 0, 0));
    while (!busy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    constexpr int kCount = 300; // far more than the kernel keeps for an inbox
    PeerProcess peer({"post", std::to_string(HwndValue(hwnd)), std::to_string(kCount)});
    ASSERT_TRUE(peer.started());
    // Without the hand-over the kernel keeps a few datagrams, the peer gives
    // up on the rest when it exits, and they never arrive.
    EXPECT_EQ(peer.Wait(), 0);
    release = true;
    owner.join();
    int sequence = 0;
    for (const auto& m : log.messages)
        sequence += m.message == kPeerSequence;
    EXPECT_EQ(sequence, kCount);
    EXPECT_EQ(log.Count(kPeerDone), 2);
}

// A post another process made before a look that does not wait is seen by
// that look, even with no thread waiting for messages and the post-office
// thread kept from reading: the look takes it in itself.
TEST_F(CrossProcess, ALookWithoutWaitingSeesAPostThatCameBeforeIt)
{
    HWND hwnd = CreateReceiver();
    win_testing::PausePostOfficeReads(true);
    PeerProcess hello({"post", std::to_string(HwndValue(hwnd)), "0"});
    EXPECT_EQ(hello.Wait(), 0);
    MSG msg;
    const bool seen = PeekMessage(&msg, hwnd, kPeerDone, kPeerDone, PM_REMOVE);
    win_testing::PausePostOfficeReads(false);
    EXPECT_TRUE(seen);
}

TEST_F(CrossProcess, PostToAWindowWhoseProcessDiedFailsAtOnce)
{
    for (bool postedBefore : {false, true}) {
        PeerProcess peer({"serve", "ZarnPeer", "Doomed"});
        HWND target = peer.ReadWindow();
        ASSERT_NE(target, nullptr);
        if (postedBefore) {
            EXPECT_TRUE(PostMessage(target, WM_USER, 0, 0)); // leaves a connected outlet behind
        }
        peer.Signal(SIGKILL);
        EXPECT_EQ(peer.Wait(), 128 + SIGKILL);

        SetLastError(0);
        EXPECT_FALSE(PostMessage(target, WM_USER, 1, 0)) << postedBefore;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << postedBefore;
        // Nothing was kept back to be tried again later.
        EXPECT_EQ(win_testing::PendingPostsFor(HwndValue(target) >> 20), 0u);
        EXPECT_FALSE(IsWindow(target));
    }
}

// A test waiting for a peer that never ends fails in its own time instead of
// hanging until the test runner's limit: the peer is killed and reaped.
TEST_F(CrossProcess, AWaitThatRunsOutKillsThePeerAndSaysSo)
{
    PeerProcess peer({"serve", "ZarnPeer", "Lingering"});
    ASSERT_NE(peer.ReadWindow(), nullptr);
    const pid_t pid = peer.pid();
    EXPECT_EQ(peer.Wait(std::chrono::milliseconds(50)), PeerProcess::kDidNotEnd);
    EXPECT_FALSE(peer.started());
    EXPECT_NE(::kill(pid, 0), 0) << "the peer still runs";
    EXPECT_EQ(peer.Wait(), -1) << "nothing is left to wait for";
}

TEST_F(CrossProcess, PostingNeverBlocksWhenTheReceiverIsStuckAndLosesNothing)
{
    HWND self = CreateReceiver();
    PeerProcess peer({"serve", "ZarnPeer", "Stuck"});
    HWND target = peer.ReadWindow();
    ASSERT_NE(target, nullptr);
    DWORD slot = HwndValue(target) >> 20;

    ASSERT_TRUE(peer.Stop()); // the whole receiver stops: nothing reads its inbox
    std::size_t accepted = 0;
    DWORD error = 0;
    for (std::size_t i = 0; i < 3 * kMaxPendingPerProcess; ++i) {
        if (!PostMessage(target, kPeerSequence, accepted, static_cast<LPARAM>(~accepted))) {
            error = GetLastError();
            break;
        }
        ++accepted;
    }
    // The inbox took what the kernel queues, the rest waited here until the
    // outgoing queue was full; then posts failed at once instead of blocking.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_EQ(win_testing::PendingPostsFor(slot), kMaxPendingPerProcess);
    EXPECT_GT(accepted, kMaxPendingPerProcess);

    peer.Signal(SIGCONT);
    ASSERT_TRUE(PostPatiently(target, kPeerReport, HwndValue(self), 0)) << "last error " << GetLastError();
    RunLoop();
    auto reply = Received(kPeerReply);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0]->wParam, accepted);
    EXPECT_EQ(reply[0]->lParam, 1) << "messages arrived out of order";
    peer.CloseInput();
    EXPECT_EQ(peer.Wait(), 0);
}

TEST_F(CrossProcess, AFullQueueHoldsTheInboxOnlyUntilItsThreadEnds)
{
    HWND self = CreateReceiver();
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<bool> leave{false};
    WindowLog workerLog;
    std::thread worker([&] {
        workerWindow = CreateLogged(&workerLog);
        while (!leave)
            std::this_thread::yield(); // never looks at its queue
    });
    while (!workerWindow.load())
        std::this_thread::yield();

    // Fill the worker's queue; the next post from another process must wait.
    std::size_t posted = 0;
    while (PostMessage(workerWindow, WM_USER, 0, 0))
        ++posted;
    EXPECT_EQ(posted, kMaxPostedMessages);
    PeerProcess first({"post", std::to_string(HwndValue(workerWindow.load())), "1"});
    EXPECT_EQ(first.Wait(), 0);
    while (!win_testing::InboxIsHolding())
        std::this_thread::yield();

    // While the inbox is held, posts to our window wait in the kernel and in
    // the sender; when the worker ends, the held datagram is dropped with its
    // window and the inbox flows again.
    PeerProcess second({"post", std::to_string(HwndValue(self)), "10"});
    leave = true;
    worker.join();
    RunLoop();
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(Received(kPeerSequence).size(), 10u);
    EXPECT_EQ(Received(kPeerDone).size(), 1u);
    EXPECT_EQ(workerLog.Count(kPeerSequence), 0);
}

TEST_F(CrossProcess, FindWindowSeesAnotherProcessesWindowUntilItExits)
{
    PeerProcess peer({"serve", "ZarnPeerClass", "Peer Title"});
    HWND target = peer.ReadWindow();
    ASSERT_NE(target, nullptr);

    EXPECT_EQ(FindWindow("zarnpeerclass", nullptr), target);
    EXPECT_EQ(FindWindow(nullptr, "PEER TITLE"), target);
    EXPECT_EQ(FindWindow("ZarnPeerClass", "Peer Title"), target);
    EXPECT_EQ(FindWindow("ZarnPeerClass", "Other Title"), nullptr);
    EXPECT_TRUE(IsWindow(target));
    char title[64];
    EXPECT_EQ(GetWindowText(target, title, sizeof title), 10);
    EXPECT_STREQ(title, "Peer Title");

    peer.Signal(SIGKILL);
    peer.Wait();
    EXPECT_EQ(FindWindow("ZarnPeerClass", nullptr), nullptr);
    EXPECT_FALSE(IsWindow(target));
    EXPECT_EQ(GetWindowText(target, title, sizeof title), 0);
}

std::vector<HWND> EnumeratedWindows()
{
    std::vector<HWND> windows;
    EXPECT_TRUE(EnumWindows(
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows)));
    return windows;
}

TEST_F(CrossProcess, EnumWindowsSeesAnotherProcessesWindowAndWhatItIs)
{
    HWND own = CreateReceiver();
    PeerProcess peer({"serve", "ZarnEnumPeer", "Enum Peer"});
    HWND target = peer.ReadWindow();
    ASSERT_NE(target, nullptr);

    EXPECT_EQ(EnumeratedWindows(), (std::vector<HWND> {own, target})); // ours first
    char name[260];
    EXPECT_EQ(GetClassName(target, name, sizeof name), 12);
    EXPECT_STREQ(name, "ZarnEnumPeer");
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(target, &pid), static_cast<DWORD>(peer.pid()));
    EXPECT_EQ(pid, static_cast<DWORD>(peer.pid()));
    EXPECT_FALSE(IsWindowVisible(target)); // made without WS_VISIBLE

    // Shown by its owner at our request: the table follows.
    ASSERT_TRUE(ShowWindow(target, SW_SHOWNORMAL));
    EXPECT_TRUE(testing_support::Eventually([&] { return IsWindowVisible(target) != FALSE; }));

    // The first FALSE ends the walk.
    int visited = 0;
    EXPECT_FALSE(EnumWindows(
        [](HWND, LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&visited)));
    EXPECT_EQ(visited, 1);

    peer.Signal(SIGKILL);
    peer.Wait();
    EXPECT_EQ(EnumeratedWindows(), std::vector<HWND> {own});
    SetLastError(0);
    EXPECT_EQ(GetClassName(target, name, sizeof name), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetWindowThreadProcessId(target, &pid), 0u);
    EXPECT_FALSE(IsWindowVisible(target));
}

TEST_F(CrossProcess, TheSlotOfADeadProcessIsTakenOverCleanly)
{
    // The peer takes the lowest slot (we hold none yet) and dies, leaving its
    // lock file, inbox socket and window entry behind.
    DWORD deadSlot;
    {
        PeerProcess peer({"serve", "ZarnPeerClass", "Gone"});
        HWND target = peer.ReadWindow();
        ASSERT_NE(target, nullptr);
        deadSlot = HwndValue(target) >> 20;
        peer.Signal(SIGKILL);
        peer.Wait();
    }
    HWND hwnd = CreateReceiver();
    EXPECT_EQ(win_testing::OwnSlot(), deadSlot);
    auto dir = win_detail::WinRuntimeDir(nullptr);
    ASSERT_TRUE(dir);
    EXPECT_EQ(win_detail::ListTopLevelWindows(*dir, 0).size(), 1u); // only ours
    EXPECT_EQ(FindWindow("ZarnPeerClass", nullptr), nullptr);

    // Our inbox took the dead one's place: another process reaches us there.
    PeerProcess sender({"post", std::to_string(HwndValue(hwnd)), "10"});
    RunLoop();
    EXPECT_EQ(sender.Wait(), 0);
    EXPECT_EQ(Received(kPeerSequence).size(), 10u);
}

// What a process with a window makes in the user's folders (its slot's lock
// file, its inbox socket, its window table entry, and the folders that hold
// them) is the user's alone, whatever the umask.
TEST_F(CrossProcess, EverythingAProcessWithAWindowMakesInTheUsersFoldersIsPrivate)
{
    const mode_t umask = ::umask(0022);
    CreateReceiver();
    ::umask(umask);
    const auto dir = win_detail::WinRuntimeDir(nullptr);
    ASSERT_TRUE(dir);
    ASSERT_TRUE(fs::exists(fs::symlink_status(*dir / ("inbox-" + std::to_string(win_testing::OwnSlot())))));
    const fs::path roots[] = {testing_support::CurrentPlaces().runtime(),
                              testing_support::CurrentPlaces().home()};
    for (const fs::path& root : roots) {
        std::error_code missing; // a root nothing was made in yet
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, missing)) {
            const fs::file_status status = entry.symlink_status();
            const fs::perms mode = status.permissions() & fs::perms::all;
            EXPECT_EQ(mode, fs::is_directory(status) ? fs::perms::owner_all
                                                     : fs::perms::owner_read | fs::perms::owner_write)
                << entry.path();
        }
    }
}

} // namespace

namespace {

// Runs this thread's loop until the peer's kPeerDone is dispatched: true
// then; false when the guard timer comes first (a peer that ended without
// its last word, or a post that was lost).
bool RunUntilPeerDone()
{
    const UINT_PTR guard = SetTimer(nullptr, 0, kGuardMs, nullptr);
    bool done = false;
    MSG msg;
    while (!done && GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard) break;
        DispatchMessage(&msg);
        done = msg.message == kPeerDone;
    }
    KillTimer(nullptr, guard);
    return done;
}

TEST_F(CrossProcess, AnotherProcessBringsAWindowOfOursToTheFront)
{
    WindowLog log;
    HWND main = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW, {0, 0, 200, 100});
    HWND other = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
    ASSERT_EQ(GetActiveWindow(), other);
    ASSERT_FALSE(IsWindowVisible(main));
    PeerProcess peer({"front", std::to_string(HwndValue(main))});
    // Our loop carries the requests out as they arrive, before the peer's last word.
    ASSERT_TRUE(RunUntilPeerDone()) << "the peer's last word never came; it ended with " << peer.Wait();
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetWindow(main, GW_HWNDFIRST), main); // on top
}

TEST_F(CrossProcess, AWindowItsBoxDisabledHandsTheBoxOnlyARequestToComeForward)
{
    // Another program brings forward a window whose box is up: the box comes
    // forward. Another program hiding it brings nothing forward.
    const struct {
        const char* request;
        bool boxActive;
    } cases[] = {{"front", true}, {"hide", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        WindowLog log;
        HWND main = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
        HWND box = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {20, 20, 120, 80}, main);
        EnableWindow(main, FALSE);
        HWND other = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
        ASSERT_EQ(GetActiveWindow(), other);
        PeerProcess peer({c.request, std::to_string(HwndValue(main))});
        ASSERT_TRUE(RunUntilPeerDone()) << "the peer's last word never came; it ended with " << peer.Wait();
        EXPECT_EQ(peer.Wait(), 0);
        EXPECT_EQ(GetActiveWindow(), c.boxActive ? box : other);
        for (HWND hwnd : {other, box, main})
            DestroyWindow(hwnd);
    }
}

TEST_F(CrossProcess, ProgramsStartedOneAfterAnotherOpenTheirWindowsAtPlacesOfTheirOwn)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnPlacedHere";
    ASSERT_NE(RegisterClass(&wc), 0);
    const auto defaultPlace = [] {
        HWND hwnd = CreateWindowEx(0, "ZarnPlacedHere", "Placed", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 200,
                                   100, nullptr, nullptr, nullptr, nullptr);
        RECT r{};
        GetWindowRect(hwnd, &r);
        DestroyWindow(hwnd);
        return POINT{r.left, r.top};
    };
    std::vector<POINT> places{defaultPlace()};
    // Another program's window and its dialog without a place of its own.
    PeerProcess peer({"place"});
    for (const char* name : {"window", "dialog"}) {
        const std::string line = peer.ReadLine();
        long x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), (std::string(name) + " %ld %ld").c_str(), &x, &y), 2) << line;
        places.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }
    EXPECT_EQ(peer.Wait(), 0);
    places.push_back(defaultPlace());
    // Each one further down the work area's diagonal.
    for (std::size_t i = 1; i < places.size(); ++i) {
        EXPECT_GT(places[i].x, places[i - 1].x) << i;
        EXPECT_GT(places[i].y, places[i - 1].y) << i;
    }
}

// The tray's row of icons is one for all the user's programs: another
// program's icon holds its place while it is there, so this program's
// icons take the places beside it, and a place is free again once the icon
// that held it has gone with its program.
TEST_F(CrossProcess, TrayIconsOfTwoProgramsTakePlacesOfTheirOwn)
{
    HWND hwnd = CreateLogged(&log_);
    const auto add = [&](UINT id) {
        NOTIFYICONDATA icon;
        icon.hWnd = hwnd;
        icon.uID = id;
        icon.uFlags = NIF_TIP;
        EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &icon)) << id;
        for (const win_shell::TrayIcon& i : win_shell::TrayIcons())
            if (i.id == id) return i.place;
        return std::size_t{99};
    };
    {
        PeerProcess peer({"tray"});
        ASSERT_EQ(peer.ReadLine(), "place 0");
        EXPECT_EQ(add(1), 1u);
        EXPECT_EQ(add(2), 2u);
        peer.CloseInput();
        EXPECT_EQ(peer.Wait(), 0);
    }
    EXPECT_EQ(add(3), 0u);
}

} // namespace
