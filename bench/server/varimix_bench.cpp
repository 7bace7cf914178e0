// One IZarnVarimix call across two processes (the proxy, the socket, the
// server process's message loop, the stub, the object, a trivial engine
// function, and back) beside a raw Unix stream socket round trip of the same
// sizes between two processes that only read and write. The goal: the call
// costs at most 1.2 times the raw round trip.
//
// BM_VarimixCallOverRawRoundTrip alternates the two round trips iteration by
// iteration, so that both see the same load, and reports call_us, raw_us and
// their ratio. As in the window layer's round-trip benchmark, the partners
// run with fixed placements (both processes on one CPU: the software path
// alone; each on a CPU of its own: every message also wakes the other CPU);
// unpinned, the ratio would mostly tell where the scheduler put the
// processes. The server process is varimix_bench_server. Runs in a private
// temporary ZARN_RUNTIME and ZARN_HOME (TMPDIR or /tmp).

#include "bench/common/alternate_round_trips.h"
#include "bench/common/cpu_placement.h"
#include "server/interface/izarnvarimix.h"
#include "server/object/varimix_registration.h"

#include "platform/com/com.h"
#include "platform/com/rpc/local_client.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/win/testing/peer_process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

using bench_support::CpuPlacement;
using bench_support::Placement;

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

// The server process and a proxy connected to it through the client half of
// the transport.
class VarimixServer {
  public:
    // Call between CpuPlacement::PinForPeer and PinSelf.
    VarimixServer() : server_("varimix_bench_server", {}) {}
    ~VarimixServer()
    {
        varimix_ = nullptr;
        server_.CloseInput();
        server_.Wait();
    }
    VarimixServer(const VarimixServer&) = delete;
    VarimixServer& operator=(const VarimixServer&) = delete;

    bool Start()
    {
        if (!server_.started() || server_.ReadLine() != "ready") return false;
        ComPtr<IClassFactory> factory;
        return SUCCEEDED(local_client::GetClassObject(CLSID_ZarnVarimix, IID_IClassFactory,
                                                      factory.ReceiveVoid())) &&
               SUCCEEDED(factory->CreateInstance(nullptr, IID_IZarnVarimix, varimix_.ReceiveVoid()));
    }

    bool RoundTrip()
    {
        WORD level = 0;
        return varimix_->ZarnGetStripLevel(2, 0, &level) == S_OK && level == 1234;
    }

  private:
    win_testing::PeerProcess server_;
    ComPtr<IZarnVarimix> varimix_;
};

// Mixcoreps and the class registered in the private home; the class's
// program is the bench server (already running when a client connects).
bool RegisterVarimix()
{
    HMODULE ps = LoadLibrary("Mixcoreps.dll");
    auto registerServer =
        ps ? reinterpret_cast<HRESULT (*)()>(GetProcAddress(ps, "DllRegisterServer")) : nullptr;
    const bool registered = registerServer && SUCCEEDED(registerServer()) &&
                            SUCCEEDED(varimix::UpdateServerRegistry(
                                true, (places::InstallDir() / "varimix_bench_server").string()));
    if (ps) FreeLibrary(ps);
    return registered;
}

void BM_VarimixCallOverRawRoundTrip(benchmark::State& state, Placement placement)
{
    CpuPlacement cpus(placement);
    if (!cpus.possible()) {
        state.SkipWithError("not enough CPUs for this placement");
        return;
    }
    if (!RegisterVarimix()) {
        state.SkipWithError("cannot register Mixcoreps and the class");
        return;
    }
    cpus.PinForPeer();
    // The echo first: forked later, it would hold the server's pipes open.
    RawStreamEcho raw;
    VarimixServer call;
    cpus.PinSelf();
    if (!raw.Start() || !call.Start()) {
        state.SkipWithError("the server or the echoing process did not start");
        return;
    }
    const bench_support::RoundTripTimes times = bench_support::AlternateRoundTrips(state, call, raw);
    const double callUs = times.measuredUs;
    const double rawUs = times.baselineUs;
    state.counters["call_us"] = callUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0 ? callUs / rawUs : 0;
}

BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, one_cpu, Placement::OneCpu)->UseRealTime();
BENCHMARK_CAPTURE(BM_VarimixCallOverRawRoundTrip, two_cpus, Placement::TwoCpus)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-varimix-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) return 1;
    ::setenv("ZARN_HOME", (folder + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (folder + "/run").c_str(), 1);
    CoInitialize(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    std::filesystem::remove_all(folder);
    return 0;
}
