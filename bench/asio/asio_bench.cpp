// One buffer switch through the ASIO driver and the card device beside a
// bare pair of futex wakes between two threads.
//
// The switch: the benchmark's thread moves the simulated card's clock on by
// one buffer period (standing in for the card's interrupt), which ends the
// driver callback thread's wait inside the card device; the driver calls the
// host's bufferSwitch, which wakes the benchmark's thread; the callback
// thread sends its next wait. The baseline is the same two wakes with
// nothing between them: one futex wake there, one back.

#include "asio/asio_install.h"
#include "asio/iasio.h"
#include "platform/card/card_device_testing.h"
#include "platform/com/com.h"
#include "platform/os/futex.h"
#include "platform/os/places.h"
#include "platform/os/thread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr LONG kBufferSize = 64;
constexpr std::uint64_t kPeriodNs = 1333334; // 64 samples at 48000 Hz, rounded up

// Private ZARN_HOME and ZARN_RUNTIME for the whole program, removed at its end.
struct PrivatePlaces {
    std::filesystem::path root;
    PrivatePlaces()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-asio-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        for (const char* place : {"home", "run"}) {
            std::filesystem::create_directory(root / place);
            std::filesystem::permissions(root / place, std::filesystem::perms::owner_all);
        }
        ::setenv("ZARN_HOME", (root / "home").c_str(), 1);
        ::setenv("ZARN_RUNTIME", (root / "run").c_str(), 1);
    }
    ~PrivatePlaces()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

std::uint32_t g_switched = 0; // bumped by the host's bufferSwitch

void OnBufferSwitch(LONG, ASIOBool)
{
    os_detail::Atomic(g_switched).fetch_add(1);
    os_detail::FutexWakeAll(&g_switched);
}

void WaitBeyond(std::uint32_t* word, std::uint32_t seen)
{
    while (os_detail::Atomic(*word).load() == seen)
        os_detail::FutexWait(word, seen, -1);
}

void BM_BufferSwitchThroughDriver(benchmark::State& state)
{
    static PrivatePlaces places;
    if (CoInitialize(nullptr) != S_OK ||
        InstallAsioDriver(places::InstallDir() / kAsioDriverLibrary) != ERROR_SUCCESS) {
        state.SkipWithError("the driver cannot be installed");
        return;
    }
    CardAsioUseManualClock();
    ComPtr<IASIO> driver;
    if (FAILED(CoCreateInstance(CLSID_AsioQor, nullptr, CLSCTX_INPROC_SERVER, CLSID_AsioQor,
                                driver.ReceiveVoid())) ||
        driver->init(nullptr) != ASIOTrue) {
        state.SkipWithError("the driver does not open");
        return;
    }
    ASIOBufferInfo buffers[2] = {{ASIOTrue, 0, {}}, {ASIOFalse, 0, {}}};
    ASIOCallbacks callbacks{&OnBufferSwitch, nullptr, nullptr, nullptr};
    if (driver->createBuffers(buffers, 2, kBufferSize, &callbacks) != ASE_OK || driver->start() != ASE_OK) {
        state.SkipWithError("the driver does not start");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::uint32_t seen = os_detail::Atomic(g_switched).load();
            CardAsioAdvanceClock(kPeriodNs);
            WaitBeyond(&g_switched, seen);
        } else {
            LONG inputs = 0, outputs = 0;
            benchmark::DoNotOptimize(driver->getChannels(&inputs, &outputs));
        }
    }
    driver->stop();
    driver->disposeBuffers();
    driver = nullptr;
    CoUninitialize();
}
// Arg 1: one plain request (getChannels) through the driver and the device
// instead, the part of a switch that no wake-up costs.
BENCHMARK(BM_BufferSwitchThroughDriver)->Arg(0)->Arg(1)->ArgName("plainRequest")->UseRealTime();

void BM_BareFutexWakePair(benchmark::State& state)
{
    std::uint32_t ping = 0, pong = 0;
    std::atomic<bool> done{false};
    std::thread partner([&] {
        std::uint32_t seen = 0;
        for (;;) {
            WaitBeyond(&ping, seen);
            seen = os_detail::Atomic(ping).load();
            if (done.load()) return;
            os_detail::Atomic(pong).fetch_add(1);
            os_detail::FutexWakeAll(&pong);
        }
    });
    for (auto _ : state) {
        std::uint32_t seen = os_detail::Atomic(pong).load();
        os_detail::Atomic(ping).fetch_add(1);
        os_detail::FutexWakeAll(&ping);
        WaitBeyond(&pong, seen);
    }
    done.store(true);
    os_detail::Atomic(ping).fetch_add(1);
    os_detail::FutexWakeAll(&ping);
    partner.join();
}
BENCHMARK(BM_BareFutexWakePair)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
