// The client process of the engine tests: see notify_peer_protocol.h.

#include "engine/tests/notify_peer_protocol.h"
#include "varimix/varimix_events.h"

#include "platform/win/testing/peer_loop.h"
#include "platform/win/win.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine_tests;

namespace {

constexpr char kClassName[] = "ZarnEngineTestClient";

// Windows in creation order. A window's index here is the n printed in every line, which the test
// reads back as Window(n).
HWND g_windows[kPeerMaxWindows];
int g_count = 0;

// Returns the position of hwnd in g_windows, or -1 for a window this process did not create.
int IndexOf(HWND hwnd)
{
    for (int i = 0; i < g_count; ++i)
        if (g_windows[i] == hwnd) return i;
    return -1;
}

// Prints one line per message and flushes at once, so the test's reader sees it without waiting
// for the buffer to fill.
void Report(const char* what, HWND hwnd, WPARAM wParam, const unsigned long long* lParam)
{
    if (lParam)
        std::printf("%s %d %llu %llu\n", what, IndexOf(hwnd), static_cast<unsigned long long>(wParam),
                    *lParam);
    else
        std::printf("%s %d %llu\n", what, IndexOf(hwnd), static_cast<unsigned long long>(wParam));
    std::fflush(stdout);
}

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_VARIMIX_NOTIFY) {
        // Widened without sign, so the value prints as it arrived.
        const auto value = static_cast<unsigned long long>(lParam);
        Report("notify", hwnd, wParam, &value);
        return 0;
    }
    // A mark carries the test's mark number in wParam. Once it is printed, every post made before
    // it has been printed too.
    if (msg == kPeerMark) {
        Report("mark", hwnd, wParam, nullptr);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int Serve(int count)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ClientProc;
    wc.lpszClassName = kClassName;
    // Exit codes tell the failures apart: 3 when the class does not register, 4 when a window is
    // not created, 64 for bad usage.
    if (!RegisterClass(&wc)) return 3;
    for (g_count = 0; g_count < count; ++g_count) {
        g_windows[g_count] = CreateWindowEx(0, kClassName, "client", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                            nullptr, nullptr, nullptr, nullptr);
        if (!g_windows[g_count]) return 4;
        // Each handle is printed as its unsigned value, which the test later posts to.
        std::printf("hwnd %d %u\n", g_count, static_cast<unsigned>(HwndValue(g_windows[g_count])));
    }
    std::fflush(stdout);
    // Dispatches messages to ClientProc until the test closes this process's standard input.
    return win_testing::RunUntilInputCloses();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "serve") {
        const int count = std::atoi(argv[2]);
        // atoi gives 0 for non-numeric text, so both that and counts above kPeerMaxWindows fall
        // through to the usage message.
        if (count >= 1 && count <= kPeerMaxWindows) return Serve(count);
    }
    std::fprintf(stderr, "usage: enginetest_peer serve <windows 1-%d>\n", kPeerMaxWindows);
    return 64;
}
