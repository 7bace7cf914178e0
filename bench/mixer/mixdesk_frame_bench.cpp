// The mixer as it runs on the simulated card, against its goals:
//   BM_IdleCpu: the mixdesk program and the engine server it started, left
//     alone for 10 s with the 20 ms refresh polling the meters: the CPU both
//     processes used, in percent of one core (goal under 3 %). Counters:
//     cpu_percent, mixdesk_percent, mixcore_percent, ratio_to_goal
//     (cpu_percent / 3, below 1 meets it).
//   BM_FullRepaint: the main surface (the main frame with the mixer view,
//     three mono, two digital, Wave, MIDI and three user strips and the
//     right-hand panel) invalidated and repainted whole, every child window
//     included (goal under 4 ms). Counters: repaint_ms, ratio_to_goal.
// Runs headless in a private home (bench_support::EngineBenchPlaces).

#include "bench/common/engine_bench_places.h"
#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/frame/main_frame.h"
#include "mixer/mixtext/mixtext_library.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/gdi_tables.h"
#include "platform/afx/win_app.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/os/process.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"
#include "varimix/varimix_ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr const char* kFrameClass = "ZarnMixerMainFrame";

// The time a process has run on a CPU so far, in nanoseconds (the
// scheduler's exact account, /proc/<pid>/schedstat; the clock-tick counts of
// /proc/<pid>/stat only sample a process that wakes briefly 50 times a
// second); -1 when it is gone.
long long CpuNanoseconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long onCpu = -1;
    if (!(stat >> onCpu)) return -1;
    return onCpu;
}

// The pid of a child of `parent` running `name`; -1 when none.
int ChildNamed(int parent, const std::string& name)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && text.substr(open + 1, close - open - 1) == name) return std::stoi(pid);
    }
    return -1;
}

template <typename Done> bool Within(std::chrono::seconds limit, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The started mixer closed as its user closes it, or killed when it does not end.
class MixerProcess {
  public:
    explicit MixerProcess(int pid) : pid_(pid) {}
    ~MixerProcess()
    {
        if (pid_ <= 0) return;
        if (HWND frame = FindWindow(kFrameClass, nullptr)) PostMessage(frame, WM_CLOSE, 0, 0);
        int status = 0;
        if (!Within(std::chrono::seconds(30), [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    MixerProcess(const MixerProcess&) = delete;
    MixerProcess& operator=(const MixerProcess&) = delete;

  private:
    int pid_;
};

void BM_IdleCpu(benchmark::State& state)
{
    ProcessOptions options;
    options.hidden = true;
    const ProcessResult started = StartProcess({"mixdesk"}, options);
    if (!started.started) return state.SkipWithError("mixdesk did not start");
    const MixerProcess mixer(started.pid);
    if (!Within(std::chrono::seconds(60), [&] { return FindWindow(kFrameClass, nullptr) != nullptr; }))
        return state.SkipWithError("the mixer's window did not appear");
    // The engine server is the child of the first client that COM started
    // it for: this process (the repaint's connection) or the mixer.
    const int mixdesk = started.pid;
    int server = -1;
    Within(std::chrono::seconds(10), [&] {
        server = ChildNamed(::getpid(), "mixcore");
        if (server < 0) server = ChildNamed(mixdesk, "mixcore");
        return server > 0;
    });
    if (server < 0) return state.SkipWithError("the engine server was not found");
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the start's work is done
    for (auto _ : state) {
        const long long mixerBefore = CpuNanoseconds(mixdesk), serverBefore = CpuNanoseconds(server);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double mixerPercent = 100.0 * static_cast<double>(CpuNanoseconds(mixdesk) - mixerBefore) / 1e9 / seconds;
        const double serverPercent =
            100.0 * static_cast<double>(CpuNanoseconds(server) - serverBefore) / 1e9 / seconds;
        state.SetIterationTime(seconds);
        state.counters["mixdesk_percent"] = mixerPercent;
        state.counters["mixcore_percent"] = serverPercent;
        state.counters["cpu_percent"] = mixerPercent + serverPercent;
        state.counters["ratio_to_goal"] = (mixerPercent + serverPercent) / 3.0;
    }
}

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The strips of a session made through the engine, their events handled.
void MakeStrips(IZarnVarimix* engine)
{
    WORD id = 0;
    for (WORD input = 0; input < 3; ++input) engine->ZarnCreateMonoAnalogInputStrip(input, &id);
    for (WORD pair = 0; pair < 2; ++pair) engine->ZarnCreateStereoDigitalInputStrip(2 * pair, 2 * pair + 1, &id);
    for (int i = 0; i < 3; ++i) engine->ZarnCreateUserInputStrip(&id);
    for (int round = 0; round < 50; ++round) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void BM_FullRepaint(benchmark::State& state)
{
    IZarnVarimix* engine = MixdeskEngine().Engine();
    if (!engine) return state.SkipWithError("no engine");
    std::string why;
    HMODULE mixtext = OpenMixtextLibrary(kMixtextModuleName, &why);
    if (!mixtext) return state.SkipWithError(why.c_str());
    AfxSetResourceHandle(mixtext);
    CreateGdiTables();
    {
        auto document = std::make_unique<CMixdeskDoc>();
        auto* frame = new CMainFrame; // deletes itself with its window
        CCreateContext context;
        context.m_pNewViewClass = CMainMixerView::Class();
        context.m_pCurrentDoc = document.get();
        if (!document->OnNewDocument() || !frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
            state.SkipWithError("the main frame could not be made");
        } else {
            frame->InitialUpdateFrame(document.get(), TRUE);
            MakeStrips(engine);
            CView* view = frame->GetActiveView();
            RECT surface{};
            view->GetClientRect(&surface);
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                ::RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                              static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
            state.counters["repaint_ms"] = ms;
            state.counters["ratio_to_goal"] = ms / 4.0;
            state.counters["surface_width"] = surface.right - surface.left;
            frame->DestroyWindow();
            Pump();
        }
    }
    DestroyGdiTables();
    AfxSetResourceHandle(nullptr);
    FreeLibrary(mixtext);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int status = 1;
    {
        ::unsetenv("DISPLAY");
        ::unsetenv("ZARN_SCREENSHOTS");
        bench_support::EngineBenchPlaces places("zarn-mixdesk-frame");
        if (places.Ready()) {
            CoInitialize(nullptr);
            // The repaint's frame runs in this process on its own connection.
            if (SUCCEEDED(MixdeskEngine().Connect())) {
                benchmark::RegisterBenchmark("BM_IdleCpu", BM_IdleCpu)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
                benchmark::RegisterBenchmark("BM_FullRepaint", BM_FullRepaint)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RunSpecifiedBenchmarks();
                status = 0;
            }
            MixdeskEngine().Disconnect();
            CoUninitialize();
        }
    }
    if (status != 0) std::fprintf(stderr, "mixdesk_frame_bench: cannot start the engine server\n");
    benchmark::Shutdown();
    return status;
}
