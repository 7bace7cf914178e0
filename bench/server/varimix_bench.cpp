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

#include "bench/common/alternate_blocks.h"
#include "bench/common/cpu_placement.h"
#include "bench/common/engine_bench_places.h"
#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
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

// A forked process that answers each request of a stream socket pair with a
// reply, until the stream ends.
class RawStreamEcho {
  public:
    // Call between CpuPlacement::PinForPeer and PinSelf.
    RawStreamEcho()
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pair[0]);
            unsigned char request[kRequestBytes], reply[kReplyBytes] = {};
            while (ReadExactly(pair[1], request, sizeof request))
                if (::write(pair[1], reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) break;
            ::_exit(0);
        }
        ::close(pair[1]);
        if (pid_ < 0)
            ::close(pair[0]);
        else
            fd_ = pair[0];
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

BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, two_cpus, Placement::TwoCpus)->UseRealTime();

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
