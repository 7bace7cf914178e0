// One IZarnVarimix call across processes' transport (proxy, socket, the
// server's message loop, stub, object, a trivial engine function, and back)
// beside a raw Unix stream socket round trip of the same sizes between two
// threads that only read and write. The goal: the call costs at most 1.2
// times the raw round trip. Runs in a private temporary ZARN_RUNTIME and
// ZARN_HOME (TMPDIR or /tmp).

#include "server/object/varimix_host.h"
#include "server/object/varimix_registration.h"

#include "platform/com/com.h"
#include "platform/com/rpc/local_client.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

// ZarnGetStripLevel's frames: a request of 16 bytes (length, call id, slot,
// two WORDs), a reply of 14 (length, call id, HRESULT, one WORD).
constexpr std::size_t kRequestBytes = 16;
constexpr std::size_t kReplyBytes = 14;

WORD BenchLevel(WORD, WORD)
{
    return 1234;
}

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

void BM_RawSocketRoundTrip(benchmark::State& state)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    std::thread server([fd = fds[1]] {
        unsigned char request[kRequestBytes], reply[kReplyBytes] = {};
        while (ReadExactly(fd, request, sizeof request))
            if (::write(fd, reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) break;
    });
    unsigned char request[kRequestBytes] = {}, reply[kReplyBytes];
    for (auto _ : state) {
        if (::write(fds[0], request, sizeof request) != static_cast<ssize_t>(sizeof request) ||
            !ReadExactly(fds[0], reply, sizeof reply)) {
            state.SkipWithError("raw round trip failed");
            break;
        }
    }
    ::shutdown(fds[0], SHUT_RDWR);
    server.join();
    ::close(fds[0]);
    ::close(fds[1]);
}

void BM_VarimixCallRoundTrip(benchmark::State& state)
{
    CoInitialize(nullptr);
    HMODULE ps = LoadLibrary("Mixcoreps.dll");
    auto registerServer =
        ps ? reinterpret_cast<HRESULT (*)()>(GetProcAddress(ps, "DllRegisterServer")) : nullptr;
    if (!registerServer || FAILED(registerServer()) ||
        FAILED(varimix::UpdateServerRegistry(true, (places::InstallDir() / "mixcore").string()))) {
        state.SkipWithError("cannot register Mixcoreps");
        return;
    }
    std::promise<DWORD> ready;
    std::thread server([&ready] {
        CoInitialize(nullptr);
        varimix::EngineTable engine = varimix::RealEngine();
        std::get<varimix::VarimixSlot::ZarnGetStripLevel>(engine) = &BenchLevel;
        varimix::VarimixHost host(engine);
        host.RegisterClassObject();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ready.set_value(GetCurrentThreadId());
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        }
        CoUninitialize();
    });
    DWORD serverThread = ready.get_future().get();
    {
        ComPtr<IClassFactory> factory;
        ComPtr<IZarnVarimix> varimix;
        if (FAILED(
                local_client::GetClassObject(CLSID_ZarnVarimix, IID_IClassFactory, factory.ReceiveVoid())) ||
            FAILED(factory->CreateInstance(nullptr, IID_IZarnVarimix, varimix.ReceiveVoid()))) {
            state.SkipWithError("cannot connect");
        } else {
            WORD level = 0;
            for (auto _ : state) {
                if (varimix->ZarnGetStripLevel(2, 0, &level) != S_OK || level != 1234) {
                    state.SkipWithError("call failed");
                    break;
                }
            }
        }
    }
    PostThreadMessage(serverThread, WM_QUIT, 0, 0);
    server.join();
    FreeLibrary(ps);
    CoUninitialize();
}

BENCHMARK(BM_RawSocketRoundTrip)->UseRealTime();
BENCHMARK(BM_VarimixCallRoundTrip)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-varimix-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) return 1;
    ::setenv("ZARN_HOME", (folder + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (folder + "/run").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
