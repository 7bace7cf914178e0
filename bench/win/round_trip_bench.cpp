// One-way latency of a post to a window of another process, measured as half
// of a round trip: a post to the peer's window (wintest_peer), answered by a
// post back to ours. The baseline: the same round trip as raw datagrams
// between two processes over a Unix socket pair, each side blocked in recv.
//
// Each pair runs unpinned, with both processes on one CPU (the software path
// alone) and on two fixed CPUs (each message also wakes the other CPU).
// Unpinned, the result mostly tells where the scheduler happened to put the
// two processes: a wake-up on the same CPU costs about a microsecond, one of
// another, idle CPU of a virtual machine tens of microseconds, and a
// placement tends to hold for many milliseconds. BM_PostOverRawRoundTrip
// alternates the two round trips iteration by iteration, so that both see the
// same load, and reports their ratio. It runs with fixed placements only:
// unpinned, the scheduler tends to keep one of the two partners on the
// benchmark's CPU and the other one elsewhere (two identical raw partners
// measured 3.7 and 40 us), so the ratio would tell which one it kept.

#include "bench/common/alternate_round_trips.h"
#include "bench/common/cpu_placement.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/testing/wintest_peer_protocol.h"
#include "platform/win/win.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win_tests;
using bench_support::CpuPlacement;
using bench_support::Placement;

namespace {

constexpr char kClass[] = "ZarnRoundTripWindow";

LRESULT RoundTripProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kPeerReply) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Our window and a serving wintest_peer: a round trip is a post to the peer's
// window and its answer, a post back to ours.
class PostPeer {
  public:
    // Call between CpuPlacement::PinForPeer and PinSelf.
    PostPeer() : peer_({"serve", "ZarnBenchPeer", "Bench peer"})
    {
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RoundTripProc;
            wc.lpszClassName = kClass;
            return RegisterClass(&wc) != 0;
        }();
        if (registered)
            self_ =
                CreateWindowEx(0, kClass, "Round trip", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    ~PostPeer()
    {
        peer_.CloseInput();
        peer_.Wait();
        if (self_) DestroyWindow(self_);
    }

    // Reads the peer's window; false when the peer or our window is missing.
    bool Start()
    {
        target_ = peer_.ReadWindow();
        return self_ && target_;
    }

    bool RoundTrip()
    {
        if (!PostMessage(target_, kPeerReport, HwndValue(self_), 0)) return false;
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0) > 0)
            DispatchMessage(&m);
        return true;
    }

  private:
    PeerProcess peer_;
    HWND self_ = nullptr;
    HWND target_ = nullptr;
};

// A forked process that echoes each datagram on a socket pair until an empty one.
class RawEcho {
  public:
    // Call between CpuPlacement::PinForPeer and PinSelf.
    RawEcho()
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pair[0]);
            char buffer[64];
            for (;;) {
                const ssize_t n = ::recv(pair[1], buffer, sizeof buffer, 0);
                if (n <= 0 || ::send(pair[1], buffer, static_cast<std::size_t>(n), 0) != n) ::_exit(0);
            }
        }
        ::close(pair[1]);
        if (pid_ < 0)
            ::close(pair[0]);
        else
            fd_ = pair[0];
    }
    ~RawEcho()
    {
        if (fd_ < 0) return;
        // A datagram socket has no end of stream: an empty datagram ends the echo.
        ::send(fd_, message_, 0, 0);
        ::close(fd_);
        ::waitpid(pid_, nullptr, 0);
    }

    // False when the echoing process could not be started.
    bool Start() const { return fd_ >= 0; }

    bool RoundTrip()
    {
        return ::send(fd_, message_, sizeof message_, 0) == sizeof message_ &&
               ::recv(fd_, message_, sizeof message_, 0) == sizeof message_;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    char message_[32] = {}; // the size of a posted message's datagram
};

void SetOneWayCounter(benchmark::State& state, const char* name)
{
    state.counters[name] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Round trips with a partner process (PostPeer or RawEcho) placed as asked.
template <class Partner> void RoundTrips(benchmark::State& state, Placement placement)
{
    CpuPlacement cpus(placement);
    if (!cpus.possible()) {
        state.SkipWithError("not enough CPUs for this placement");
        return;
    }
    cpus.PinForPeer();
    Partner partner;
    cpus.PinSelf();
    if (!partner.Start()) {
        state.SkipWithError("the other process did not start");
        return;
    }
    for (auto _ : state)
        if (!partner.RoundTrip()) {
            state.SkipWithError("a round trip failed");
            break;
        }
    SetOneWayCounter(state, "one_way");
}

void BM_PostRoundTripAcrossProcesses(benchmark::State& state, Placement placement)
{
    RoundTrips<PostPeer>(state, placement);
}

void BM_RawDatagramRoundTripAcrossProcesses(benchmark::State& state, Placement placement)
{
    RoundTrips<RawEcho>(state, placement);
}

// Each iteration is one post round trip and one raw round trip, timed apart;
// post_us and raw_us are their one-way latencies, ratio is post over raw.
void BM_PostOverRawRoundTrip(benchmark::State& state, Placement placement)
{
    CpuPlacement cpus(placement);
    if (!cpus.possible()) {
        state.SkipWithError("not enough CPUs for this placement");
        return;
    }
    cpus.PinForPeer();
    // The echo first: forked later, it would hold the peer's pipes open.
    RawEcho raw;
    PostPeer post;
    cpus.PinSelf();
    if (!post.Start() || !raw.Start()) {
        state.SkipWithError("the peer or the echoing process did not start");
        return;
    }
    // Halves: a round trip is two one-way hops.
    const bench_support::RoundTripTimes times = bench_support::AlternateRoundTrips(state, post, raw);
    const double postUs = times.measuredUs / 2;
    const double rawUs = times.baselineUs / 2;
    state.counters["post_us"] = postUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0 ? postUs / rawUs : 0;
}

// Registered pair by pair, so that each post runs right beside its baseline.
BENCHMARK_CAPTURE(BM_PostRoundTripAcrossProcesses, unpinned, Placement::Unpinned)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawDatagramRoundTripAcrossProcesses, unpinned, Placement::Unpinned)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostRoundTripAcrossProcesses, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawDatagramRoundTripAcrossProcesses, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostRoundTripAcrossProcesses, two_cpus, Placement::TwoCpus)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawDatagramRoundTripAcrossProcesses, two_cpus, Placement::TwoCpus)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostOverRawRoundTrip, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostOverRawRoundTrip, two_cpus, Placement::TwoCpus)->UseRealTime();

} // namespace
