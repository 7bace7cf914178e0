// SIGINT and SIGTERM routed to a thread's message loop: served there,
// WM_QUIT by default, an ignored signal left ignored, the earlier
// actions given back, one routing thread at a time; in a second process,
// a second signal of a kind ending the process at once; and every modal
// loop of the window layer ending once the program is ending.

#include "platform/base/wide.h"
#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/testing/patience.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/menus/menu.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/transfer/ole_dragdrop.h"
#include "platform/win/windows/window_geometry.h"

#include <csignal>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace win_tests;

namespace {

class QuitSignals : public WinTest {
  protected:
    void TearDown() override
    {
        UnrouteQuitSignals();
        WinTest::TearDown();
    }

    // Serves this thread's messages until `done` holds (a test's patience at most).
    template <typename Done> static bool LoopUntil(Done done)
    {
        const DWORD deadline = GetMessageClock() + static_cast<DWORD>(testing_support::kPatience.count());
        MSG msg;
        while (!done()) {
            if (static_cast<int>(GetMessageClock() - deadline) > 0) return false;
            SetTimer(nullptr, 1, 10, nullptr); // wakes the wait now and then
            if (GetMessage(&msg, nullptr, 0, 0) <= 0) return false;
            DispatchMessage(&msg);
        }
        return true;
    }
};

TEST_F(QuitSignals, EachSignalIsServedByTheLoopThatRoutedThem)
{
    std::vector<int> served;
    std::vector<DWORD> servingThreads;
    ASSERT_TRUE(RouteQuitSignals([&](int signal) {
        served.push_back(signal);
        servingThreads.push_back(GetCurrentThreadId());
    }));
    for (int signal : {SIGTERM, SIGINT}) {
        // Sent from another thread: the handler runs wherever the kernel puts it.
        std::thread([signal] { ::kill(::getpid(), signal); }).join();
        const std::size_t before = served.size();
        ASSERT_TRUE(LoopUntil([&] { return served.size() > before; }));
    }
    EXPECT_EQ(served, (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_EQ(servingThreads, std::vector<DWORD>(2, GetCurrentThreadId()));
}

TEST_F(QuitSignals, WithoutACallbackASignalEndsTheLoopWithQuit)
{
    ASSERT_TRUE(RouteQuitSignals());
    ::raise(SIGTERM);
    MSG msg{};
    int got;
    while ((got = GetMessage(&msg, nullptr, 0, 0)) > 0)
        DispatchMessage(&msg);
    EXPECT_EQ(got, 0) << "WM_QUIT";
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(QuitSignals, AnIgnoredSignalStaysIgnoredAndTheEarlierActionsComeBack)
{
    struct sigaction ignore = {};
    struct sigaction before[2] = {};
    struct sigaction after[2] = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &before[0]), 0);
    ::sigaction(SIGTERM, nullptr, &before[1]);

    std::vector<int> served;
    ASSERT_TRUE(RouteQuitSignals([&](int signal) { served.push_back(signal); }));
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ASSERT_TRUE(LoopUntil([&] { return !served.empty(); }));
    EXPECT_EQ(served, std::vector<int>{SIGTERM}) << "SIGINT was ignored when the routing began";

    UnrouteQuitSignals();
    ::sigaction(SIGINT, nullptr, &after[0]);
    ::sigaction(SIGTERM, nullptr, &after[1]);
    EXPECT_EQ(after[0].sa_handler, SIG_IGN);
    EXPECT_EQ(after[1].sa_handler, before[1].sa_handler);
    ::sigaction(SIGINT, &before[0], nullptr);
}

TEST_F(QuitSignals, OneThreadRoutesThemAtATime)
{
    ASSERT_TRUE(RouteQuitSignals([](int) {}));
    std::promise<std::pair<BOOL, DWORD>> other;
    std::thread([&] {
        const BOOL routed = RouteQuitSignals();
        other.set_value({routed, GetLastError()});
        UnrouteQuitSignals(); // not the routing thread: nothing happens
    }).join();
    const auto [routed, error] = other.get_future().get();
    EXPECT_FALSE(routed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BUSY));
    EXPECT_TRUE(RouteQuitSignals()) << "the routing thread may replace its callback";
}

// Goes on dragging whatever the keys say; only the loop can end the drag.
class EndlessDragSource final : public IDropSource {
  public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT QueryContinueDrag(BOOL, DWORD) override { return S_OK; }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

INT_PTR EndOnlyOnCommand(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND) return FALSE;
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

// Each modal loop of the window layer, entered as a person enters it, ends
// once the program is ending (a quit signal served, or an end asked for, in
// a handler the loop dispatched): it takes no more input and hands control
// back, the menu dismissed, the move and the sizing where they are, the
// help mode and the drag cancelled, the dialog cancelled, so that the
// program's own loop gets control again and ends the program. A check
// posted behind the request finds the loop still running only when it went
// on; it then ends the loop with WM_QUIT, so that the test fails at once.
TEST_F(QuitSignals, EveryModalLoopEndsOnceTheProgramIsEnding)
{
    constexpr UINT kAskToEnd = WM_APP + 1, kStillRunning = WM_APP + 2;
    WindowLog log;
    const HWND window =
        CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    bool inLoop = false, wentOn = false;
    log.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == kAskToEnd) {
            RequestProgramEnd(SIGTERM);
            PostMessage(hwnd, kStillRunning, 0, 0);
            return 0;
        }
        if (msg != kStillRunning) return std::nullopt;
        if (inLoop) {
            wentOn = true;
            PostQuitMessage(0);
        }
        return 0;
    };
    EndlessDragSource source;
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = 120;
    dialog.cy = 40;
    dialog.caption = Utf8ToWide("Settings");

    struct Loop {
        const char* name;
        std::function<void()> enter;
    };
    const Loop loops[] = {
        {"menu",
         [&] {
             HMENU popup = CreatePopupMenu();
             AppendMenu(popup, MF_STRING, 1, "One");
             TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, window, nullptr);
             DestroyMenu(popup);
         }},
        {"move by the caption",
         [&] { SendMessage(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(150, 105)); }},
        {"sizing", [&] { SendMessage(window, WM_SYSCOMMAND, SC_SIZE, 0); }},
        {"context help", [&] { SendMessage(window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0); }},
        {"drag",
         [&] {
             IDataObject* data = CreateDataObject();
             DWORD effect = 0;
             EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
             data->Release();
         }},
        {"modal dialog",
         [&] { EXPECT_EQ(DialogBoxIndirectParam(nullptr, dialog, window, &EndOnlyOnCommand, 0), IDCANCEL); }},
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.name);
        wentOn = false;
        ASSERT_TRUE(PostMessage(window, kAskToEnd, 0, 0));
        inLoop = true;
        loop.enter();
        inLoop = false;
        EXPECT_TRUE(ProgramEnding());
        EXPECT_FALSE(wentOn) << "the loop took input after the program began to end";
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        UnrouteQuitSignals(); // nothing routed: the ending is forgotten
    }
}

// In a process of its own: each signal reaches its loop and leaves the
// process running; the second of a kind ends it by the signal's default.
TEST_F(QuitSignals, ASecondSignalOfAKindEndsTheProcessAtOnce)
{
    PeerProcess peer({"signals"});
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.ReadLine(), "routed");
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.ReadLine(), "signal 15");
    peer.Signal(SIGINT);
    EXPECT_EQ(peer.ReadLine(), "signal 2");
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.Wait(), 128 + SIGTERM);
}

} // namespace
