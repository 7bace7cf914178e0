// One control change from a MIDI keyboard to its engine call, as the remote
// control runs it against the real engine server (mixcore on the simulated
// card): the virtual keyboard's input thread runs the program's input
// callback, which posts WM_MIDI_CC; the window thread takes it from its
// queue, dispatches it over the controller map, calls ZarnSetStripLevel
// across processes and shows the value on the page on screen. Beside it,
// the baseline: one bare ZarnSetStripLevel on the same connection, and the
// dispatcher alone (WM_MIDI_CC sent on the window thread, no thread hop; the
// page on screen updated, its painting between messages left out of the
// time). The control change from the keyboard runs with the Wave strip's
// page on screen (painted in the same loop) and off screen; it includes the
// two thread wake-ups (the input thread's, then the window thread's).
// Goal: the control change within 1.3 x the bare call (the dispatcher
// alone meets it; the wake-ups depend on the machine's load).
// Counters: call_us; cc_us and ratio_to_bare_call; dispatch_us and its ratio.
// Runs in a private temporary ZARN_HOME and ZARN_RUNTIME (TMPDIR or /tmp);
// the server is ended by disabling the card (bench/common/engine_bench_places.h).

#include "bench/common/engine_bench_places.h"
#include "midiremote/midiremote_ids.h"
#include "midiremote/remote_dlg.h"
#include "midiremote/remote_settings.h"

#include "platform/com/com.h"
#include "platform/media/virtual_midi.h"
#include "platform/win/core/message_queue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr BYTE kWaveVolumeController = 7;
double g_callSeconds = 0; // the baseline's mean, once it has run

double MeanSeconds(const benchmark::State& state, std::chrono::steady_clock::duration total)
{
    return state.iterations() ? std::chrono::duration<double>(total).count() / double(state.iterations()) : 0;
}

// Control values 1..126 in turn, so the engine never sees an unchanged level.
int NextValue(int& v)
{
    v = v % 126 + 1;
    return v;
}

void BM_BareEngineCall(benchmark::State& state, CRemoteDlg* dialog)
{
    IZarnVarimix* engine = dialog->State().engine.Engine();
    if (!engine) return state.SkipWithError("no engine");
    int v = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->ZarnSetStripLevel(2, 0, static_cast<WORD>(NextValue(v) * 500)));
    g_callSeconds = MeanSeconds(state, std::chrono::steady_clock::now() - start);
    state.counters["call_us"] = g_callSeconds * 1e6;
}

// shownPage: the page on screen while it runs (5 shows the moved slider,
// which is then painted in the same loop; 1 leaves it off screen).
void BM_ControlChangeFromKeyboard(benchmark::State& state, CRemoteDlg* dialog, VirtualMidiInput* keyboard,
                                  int shownPage)
{
    if (!dialog->State().engine.IsConnected()) return state.SkipWithError("no engine");
    dialog->SelectPage(IDD_PAGE_MASTER + static_cast<UINT>(shownPage - 1));
    int v = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        keyboard->Feed(0xB0 | DWORD(kWaveVolumeController) << 8 | DWORD(NextValue(v)) << 16);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            DispatchMessage(&msg);
            if (msg.message == WM_MIDI_CC) break;
        }
    }
    const double cc = MeanSeconds(state, std::chrono::steady_clock::now() - start);
    if (!dialog->State().engine.IsConnected()) return state.SkipWithError("the engine went away");
    state.counters["cc_us"] = cc * 1e6;
    if (g_callSeconds > 0) state.counters["ratio_to_bare_call"] = cc / g_callSeconds;
}

void BM_DispatchOnWindowThread(benchmark::State& state, CRemoteDlg* dialog)
{
    if (!dialog->State().engine.IsConnected()) return state.SkipWithError("no engine");
    dialog->SelectPage(IDD_PAGE_WAVE_MIDI);
    int v = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration pumping{};
    for (auto _ : state) {
        dialog->SendMessage(WM_MIDI_CC, kWaveVolumeController, NextValue(v));
        // The loop paints the moved slider before the next message comes;
        // that is not part of the dispatch.
        const auto pumpStart = std::chrono::steady_clock::now();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        pumping += std::chrono::steady_clock::now() - pumpStart;
    }
    const double dispatch = MeanSeconds(state, std::chrono::steady_clock::now() - start - pumping);
    state.counters["dispatch_us"] = dispatch * 1e6;
    if (g_callSeconds > 0) state.counters["ratio_to_bare_call"] = dispatch / g_callSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int status = 1;
    {
        bench_support::EngineBenchPlaces places("zarn-midiremote-cc");
        if (places.Ready()) {
            CoInitialize(nullptr);
            auto keyboard = std::make_unique<VirtualMidiInput>("Bench keyboard");
            WriteIntSetting(kCcMappingSection, "WaveVolCC", kWaveVolumeController);
            WriteIntSetting(kMidiOptionsSection, "DefaultMidiIn", 0);
            WriteIntSetting(kProgramOptionsSection, "ActivePage", 5); // the Wave strip on screen
            auto dialog = std::make_unique<CRemoteDlg>();
            if (dialog->Create(IDD_MIDIREMOTE_DIALOG) && dialog->State().engine.IsConnected()) {
                MSG msg;
                while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessage(&msg);
                benchmark::RegisterBenchmark("BM_BareEngineCall", BM_BareEngineCall, dialog.get())->UseRealTime();
                benchmark::RegisterBenchmark("BM_DispatchOnWindowThread", BM_DispatchOnWindowThread, dialog.get())
                    ->UseRealTime();
                benchmark::RegisterBenchmark("BM_ControlChangeFromKeyboard/PageShown", BM_ControlChangeFromKeyboard,
                                             dialog.get(), keyboard.get(), 5)
                    ->UseRealTime();
                benchmark::RegisterBenchmark("BM_ControlChangeFromKeyboard/PageHidden", BM_ControlChangeFromKeyboard,
                                             dialog.get(), keyboard.get(), 1)
                    ->UseRealTime();
                benchmark::RunSpecifiedBenchmarks();
                status = 0;
            }
            if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
            dialog.reset();
            keyboard.reset();
            CoUninitialize();
        }
    }
    if (status != 0) std::fprintf(stderr, "midiremote_cc_bench: cannot start the engine server\n");
    benchmark::Shutdown();
    return status;
}
