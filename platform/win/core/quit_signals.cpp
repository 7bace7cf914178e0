#include "platform/win/core/quit_signals.h"

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM};

// The pipe's write end, for the handler: a plain atomic is all it may read.
std::atomic<int> g_signalPipe{-1};
// Whether a request to end was served (ProgramEnding).
std::atomic<bool> g_ending{false};

void OnQuitSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a pipe full of unserved signals drops this one, never blocks the handler.
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe.load(std::memory_order_relaxed), &number, 1);
    errno = saved;
}

struct Routing {
    std::mutex lock;
    int readEnd = -1; // the pipe lives as long as the process; routings come and go
    DWORD thread = 0; // the routing thread; 0: none
    std::function<void(int)> onSignal;
    struct sigaction previous[std::size(kQuitSignals)] = {};
    bool installed[std::size(kQuitSignals)] = {};
};

Routing& State()
{
    static Routing* routing = new Routing; // a handler may still write after static destruction
    return *routing;
}

bool OpenPipeLocked(Routing& routing)
{
    if (routing.readEnd >= 0) return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    routing.readEnd = ends[0];
    g_signalPipe.store(ends[1]);
    return true;
}

// On the routing thread: one request to end.
void Serve(int code, const std::function<void(int)>& onSignal)
{
    g_ending = true;
    if (onSignal)
        onSignal(code);
    else
        PostQuitMessage(0);
}

std::function<void(int)> CurrentOnSignal()
{
    Routing& routing = State();
    std::lock_guard hold(routing.lock);
    return routing.onSignal;
}

// On the routing thread: every signal number waiting in the pipe, in order.
void ServeSignals(int fd, short)
{
    unsigned char numbers[64];
    ssize_t got;
    while ((got = ::read(fd, numbers, sizeof numbers)) > 0) {
        const std::function<void(int)> onSignal = CurrentOnSignal();
        for (ssize_t i = 0; i < got; ++i)
            Serve(numbers[i], onSignal);
        // A modal loop the request came through looks again, and ends.
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

} // namespace

BOOL RouteQuitSignals(std::function<void(int signal)> onSignal)
{
    Routing& routing = State();
    const DWORD me = GetCurrentThreadId();
    std::lock_guard hold(routing.lock);
    if (routing.thread && routing.thread != me) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    if (!OpenPipeLocked(routing)) {
        SetLastError(os_detail::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    routing.onSignal = std::move(onSignal);
    if (routing.thread == me) return TRUE;
    g_ending = false;
    if (!WatchDescriptor(routing.readEnd, POLLIN, ServeSignals)) return FALSE;
    routing.thread = me;
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
        struct sigaction current {};
        ::sigaction(kQuitSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue; // the starter asked for it to be ignored
        struct sigaction ours {};
        ours.sa_handler = OnQuitSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART | SA_RESETHAND;
        routing.installed[i] = ::sigaction(kQuitSignals[i], &ours, &routing.previous[i]) == 0;
    }
    return TRUE;
}

void UnrouteQuitSignals()
{
    Routing& routing = State();
    std::lock_guard hold(routing.lock);
    if (routing.thread != GetCurrentThreadId()) {
        if (!routing.thread) g_ending = false;
        return;
    }
    g_ending = false;
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
        if (routing.installed[i]) ::sigaction(kQuitSignals[i], &routing.previous[i], nullptr);
        routing.installed[i] = false;
    }
    UnwatchDescriptor(routing.readEnd);
    unsigned char stale[64];
    while (::read(routing.readEnd, stale, sizeof stale) > 0) {
    }
    routing.thread = 0;
    routing.onSignal = nullptr;
}

void RequestProgramEnd(int code)
{
    Routing& routing = State();
    bool routed = false;
    {
        std::lock_guard hold(routing.lock);
        if (routing.thread && routing.thread != GetCurrentThreadId()) {
            const unsigned char number = static_cast<unsigned char>(code);
            // The routing thread's loop serves it; a pipe full of unserved
            // requests already holds an end.
            [[maybe_unused]] ssize_t written = ::write(g_signalPipe.load(), &number, 1);
            return;
        }
        routed = routing.thread != 0;
    }
    // On the routing thread it is served at once: nothing the loop holds
    // (a posted question, a WM_QUIT) goes before the program's own end.
    if (routed)
        Serve(code, CurrentOnSignal());
    else
        g_ending = true;
    PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool ProgramEnding()
{
    return g_ending;
}
