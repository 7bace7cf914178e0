// Posted-message throughput: within one thread (post a batch to our own
// window, then retrieve and dispatch it), from a worker thread to the main
// thread's window, and to a window of another process (wintest_peer), where a
// batch counts once the peer has confirmed that all of it arrived, in order;
// the one-way latency of a post to another process beside a raw datagram is
// in round_trip_bench.cpp. Also the look at an empty queue that every message
// wait makes first, beside many windows.
// Runs in a private temporary ZARN_RUNTIME and ZARN_HOME (TMPDIR or /tmp).

#include "platform/os/errors.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/testing/wintest_peer_protocol.h"
#include "platform/win/win.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

using namespace win_tests;

namespace {

constexpr char kClass[] = "ZarnBenchWindow";
WPARAM g_received = 0;
LPARAM g_replyInOrder = 0;
WPARAM g_replyCount = 0;

LRESULT BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kPeerSequence:
        ++g_received;
        return 0;
    case kPeerReply:
        g_replyCount = wParam;
        g_replyInOrder = lParam;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool RegisterBenchClass()
{
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = BenchProc;
        wc.lpszClassName = kClass;
        return RegisterClass(&wc) != 0;
    }();
    return registered;
}

HWND CreateBenchWindow()
{
    if (!RegisterBenchClass()) return nullptr;
    return CreateWindowEx(0, kClass, "Bench", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

void DispatchAll()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

bool PostPatiently(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    while (!PostMessage(hwnd, msg, wParam, lParam)) {
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return false;
        std::this_thread::yield();
    }
    return true;
}

void BM_PostWithinThread(benchmark::State& state)
{
    HWND hwnd = CreateBenchWindow();
    const auto batch = static_cast<WPARAM>(state.range(0));
    g_received = 0;
    for (auto _ : state) {
        for (WPARAM i = 0; i < batch; ++i)
            PostMessage(hwnd, kPeerSequence, i, 0);
        DispatchAll();
    }
    if (g_received != batch * state.iterations()) state.SkipWithError("messages were lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(batch) * state.iterations());
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PostWithinThread)->Arg(1000);

void BM_PostFromWorkerThread(benchmark::State& state)
{
    HWND hwnd = CreateBenchWindow();
    const auto batch = static_cast<WPARAM>(state.range(0));
    g_received = 0;
    for (auto _ : state) {
        const WPARAM target = g_received + batch;
        std::thread worker([&] {
            for (WPARAM i = 0; i < batch; ++i)
                PostPatiently(hwnd, kPeerSequence, i, 0);
        });
        MSG m;
        while (g_received < target && GetMessage(&m, nullptr, 0, 0) > 0)
            DispatchMessage(&m);
        worker.join();
    }
    if (g_received != batch * state.iterations()) state.SkipWithError("messages were lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(batch) * state.iterations());
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PostFromWorkerThread)->Arg(1000)->UseRealTime();

// A look at an empty queue while the thread has many visible windows, none
// of them waiting to be painted: the cost every message wait pays before it
// sleeps (the mixer's windows hold some hundred controls).
void BM_LookAtEmptyQueueBesideWindows(benchmark::State& state)
{
    HWND top = RegisterBenchClass() ? CreateWindowEx(0, kClass, "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                                     0, 400, 300, nullptr, nullptr, nullptr, nullptr)
                                    : nullptr;
    if (!top) {
        state.SkipWithError("the window was not made");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i)
        CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, static_cast<int>(i % 20) * 20,
                       static_cast<int>(i / 20) * 20, 20, 20, top, nullptr, nullptr, nullptr);
    DispatchAll(); // paints everything once
    MSG m;
    for (auto _ : state)
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            state.SkipWithError("a window still waited to be painted");
            break;
        }
    DestroyWindow(top);
}
BENCHMARK(BM_LookAtEmptyQueueBesideWindows)->Arg(0)->Arg(300);

void BM_PostAcrossProcesses(benchmark::State& state)
{
    HWND self = CreateBenchWindow();
    PeerProcess peer({"serve", "ZarnBenchPeer", "Bench peer"});
    HWND target = peer.ReadWindow();
    if (!self || !target) {
        state.SkipWithError("the peer process did not start");
        return;
    }
    const auto batch = static_cast<WPARAM>(state.range(0));
    WPARAM sent = 0;
    for (auto _ : state) {
        for (WPARAM i = 0; i < batch; ++i, ++sent)
            if (!PostPatiently(target, kPeerSequence, sent, static_cast<LPARAM>(~sent))) {
                state.SkipWithError("a post failed");
                break;
            }
        PostPatiently(target, kPeerReport, HwndValue(self), 0);
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0) > 0)
            DispatchMessage(&m);
    }
    if (g_replyCount != sent || g_replyInOrder != 1) state.SkipWithError("messages were lost or reordered");
    state.SetItemsProcessed(static_cast<std::int64_t>(sent));
    peer.CloseInput();
    peer.Wait();
    DestroyWindow(self);
}
BENCHMARK(BM_PostAcrossProcesses)->Arg(1000)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-win-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    std::filesystem::create_directories(std::filesystem::path(tmpl) / "home");
    std::filesystem::create_directories(std::filesystem::path(tmpl) / "run");
    std::filesystem::permissions(std::filesystem::path(tmpl) / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("ZARN_HOME", (tmpl + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (tmpl + "/run").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
