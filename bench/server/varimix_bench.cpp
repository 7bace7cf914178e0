// One IZarnVarimix call across two processes to the real engine server
// (mixcore on the simulated card, started by COM activation: the proxy, the
// socket, the server's message loop, the stub, the object, the engine's
// ZarnGetStripLevel, and back) beside a raw Unix stream socket round trip of
// the same sizes between two processes that only read and write. The goal:
// the call costs at most 1.2 times the raw round trip.
//
// BM_VarimixCallOverRawRoundTrip runs the two in blocks (a block of calls,
// then a block of raw round trips, each timed whole), so that both see the
// same load while neither runs right behind the other kind; it reports
// call_us, raw_us and their ratio. As in the window layer's round-trip
// benchmark, the partners run with fixed placements (both processes on one
// CPU: the software path alone; each on a CPU of its own: every message also
// wakes the other CPU); unpinned, the ratio would mostly tell where the
// scheduler put the processes. Each placement has a server of its own in a
// private temporary ZARN_RUNTIME and ZARN_HOME (TMPDIR or /tmp), ended by
// disabling the card (bench/common/engine_bench_places.h).
//
// BM_EventLoopEchoOverRawRoundTrip measures the floor under that goal: the
// same raw round trip against an echoing process that waits as a server's
// message loop does (epoll_wait with a deadline, a timer being due, before
// each receive), its client waiting for the reply with a receive timeout as
// the channel does. Its ratio is what the kernel alone adds to every call of
// a server with a message loop on the machine; the call's ratio above it is
// the proxy, the stub, the frames, the loop and the object.

#include "bench/common/alternate_blocks.h"
#include "bench/common/cpu_placement.h"
#include "bench/common/engine_bench_places.h"
#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <benchmark/benchmark.h>

#include <cerrno>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench_support::CpuPlacement;
using bench_support::Placement;

// Calls of each kind in one block.
constexpr int kBlock = 256;

// ZarnGetStripLevel's frames: a request of 16 bytes (length, call id, slot,
// two WORDs), a reply of 14 (length, call id, HRESULT, one WORD).
constexpr std::size_t kRequestBytes = 16;
constexpr std::size_t kReplyBytes = 14;

bool ReadExactly(int fd, unsigned char* p, std::size_t n)
{
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// How the echoing process waits for a request: in its read, or as a
// server's message loop does, in epoll_wait with a deadline first.
enum class EchoWait { Read, EventLoop };

// The message loop's deadline: a timer due later than any round trip takes.
constexpr int kLoopDeadlineMs = 1000;
// The client's receive timeout beside the event loop, as the channel's.
constexpr timeval kReceiveTimeout{60, 0};

// Waits in epoll_wait until fd is readable; false when the wait fails.
bool WaitAsALoop(int epoll)
{
    epoll_event ready{};
    for (;;) {
        const int n = ::epoll_wait(epoll, &ready, 1, kLoopDeadlineMs);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// A forked process that answers each request of a stream socket pair with a
// reply, until the stream ends.
class RawStreamEcho {
  public:
    // Call between CpuPlacement::PinForPeer and PinSelf.
    explicit RawStreamEcho(EchoWait wait = EchoWait::Read)
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pair[0]);
            const int epoll = wait == EchoWait::EventLoop ? ::epoll_create1(EPOLL_CLOEXEC) : -1;
            epoll_event watch{};
            watch.events = EPOLLIN;
            if (epoll >= 0 && ::epoll_ctl(epoll, EPOLL_CTL_ADD, pair[1], &watch) != 0) ::_exit(1);
            unsigned char request[kRequestBytes], reply[kReplyBytes] = {};
            while ((epoll < 0 || WaitAsALoop(epoll)) && ReadExactly(pair[1], request, sizeof request))
                if (::write(pair[1], reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) break;
            ::_exit(0);
        }
        ::close(pair[1]);
        if (pid_ < 0) {
            ::close(pair[0]);
            return;
        }
        fd_ = pair[0];
        if (wait == EchoWait::EventLoop)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &kReceiveTimeout, sizeof kReceiveTimeout);
    }
    ~RawStreamEcho()
    {
        if (fd_ < 0) return;
        ::close(fd_);
        ::waitpid(pid_, nullptr, 0);
    }
    RawStreamEcho(const RawStreamEcho&) = delete;
    RawStreamEcho& operator=(const RawStreamEcho&) = delete;

    bool Start() const { return fd_ >= 0; }

    bool RoundTrip()
    {
        return ::write(fd_, request_, sizeof request_) == static_cast<ssize_t>(sizeof request_) &&
               ReadExactly(fd_, reply_, sizeof reply_);
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    unsigned char request_[kRequestBytes] = {};
    unsigned char reply_[kReplyBytes] = {};
};

// One call through the proxy of the real engine server.
class VarimixCall {
  public:
    explicit VarimixCall(IZarnVarimix* engine) : engine_(engine) {}

    bool RoundTrip()
    {
        WORD level = 0;
        return engine_->ZarnGetStripLevel(2, 0, &level) == S_OK;
    }

  private:
    IZarnVarimix* engine_;
};

void BM_VarimixCallOverRawRoundTrip(benchmark::State& state, Placement placement)
{
    CpuPlacement cpus(placement);
    if (!cpus.possible()) return state.SkipWithError("not enough CPUs for this placement");
    bench_support::EngineBenchPlaces places("zarn-varimix-bench");
    if (!places.Ready()) return state.SkipWithError("cannot install the engine server");
    // The echo and the server start where the peer runs: the server, started
    // by this activation, inherits this thread's CPUs. The echo first: forked
    // later, it would hold the server's descriptors open.
    cpus.PinForPeer();
    RawStreamEcho raw;
    ComPtr<IZarnVarimix> engine;
    const HRESULT created = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER,
                                             IID_IZarnVarimix, engine.ReceiveVoid());
    cpus.PinSelf();
    if (!raw.Start() || FAILED(created))
        return state.SkipWithError("the server or the echoing process did not start");
    VarimixCall call(engine.Get());
    const bench_support::RoundTripTimes times = bench_support::AlternateBlocks(state, call, raw, kBlock);
    state.counters["call_us"] = times.measuredUs;
    state.counters["raw_us"] = times.baselineUs;
    state.counters["ratio"] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
}

void BM_EventLoopEchoOverRawRoundTrip(benchmark::State& state, Placement placement)
{
    CpuPlacement cpus(placement);
    if (!cpus.possible()) return state.SkipWithError("not enough CPUs for this placement");
    cpus.PinForPeer();
    RawStreamEcho raw;
    RawStreamEcho loop(EchoWait::EventLoop);
    cpus.PinSelf();
    if (!raw.Start() || !loop.Start()) return state.SkipWithError("an echoing process did not start");
    const bench_support::RoundTripTimes times = bench_support::AlternateBlocks(state, loop, raw, kBlock);
    state.counters["loop_us"] = times.measuredUs;
    state.counters["raw_us"] = times.baselineUs;
    state.counters["ratio"] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
}

BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, two_cpus, Placement::TwoCpus)->UseRealTime();
BENCHMARK_CAPTURE(BM_EventLoopEchoOverRawRoundTrip, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_EventLoopEchoOverRawRoundTrip, two_cpus, Placement::TwoCpus)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    CoInitialize(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    return 0;
}
