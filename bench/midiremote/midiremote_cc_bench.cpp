// One control change from a MIDI keyboard to its engine call, as the remote
// control runs it against the real engine server (mixcore on the simulated
// card): the virtual keyboard's input thread runs the program's input
// callback, which posts WM_MIDI_CC; the window thread takes it from its
// queue, dispatches it over the controller map, calls ZarnSetStripLevel
// across processes and shows the value on the page on screen. Beside it, in
// the same iterations and in blocks (a block of the measured kind, then a
// block of the baseline's, each timed whole): one bare ZarnSetStripLevel on
// the same connection. After each block the window thread's queue is
// emptied outside the times (the painting a measured block left), so that
// every block starts from an empty queue.
//  - BM_Dispatch/PageShown, /PageHidden: the dispatcher alone (WM_MIDI_CC
//    sent on the window thread, no thread hop), with the Wave strip's page on
//    screen (its slider and value moved, painted after the block) or another
//    page on screen. Goal: within 1.3 x the bare call.
//  - BM_ControlChangeFromKeyboard/PageShown, /PageHidden: the whole path from
//    the keyboard, including the two thread wake-ups (the input thread's,
//    then the window thread's) and, page shown, the painting the loop does
//    before the next message.
// Counters: call_us (the bare call), dispatch_us or cc_us, ratio_to_bare_call.
// What the wake-ups cost is cc_us - dispatch_us of the same page.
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
#include <tuple>

namespace {

using Clock = std::chrono::steady_clock;
constexpr BYTE kWaveVolumeController = 7;
constexpr int kBlock = 32; // round trips of one kind in a row

// Control values 1..126 in turn, so the engine never sees an unchanged level.
int NextValue(int& v)
{
    v = v % 126 + 1;
    return v;
}

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// The page on screen: 5 shows the Wave strip, whose slider the controller
// moves; 1 (the master page) leaves it off screen.
constexpr int kShown = 5, kHidden = 1;

// The measured kind of round trip: one control change, by the dispatcher alone
// or from the keyboard.
enum class Path { Dispatch, Keyboard };

void RunControlChanges(benchmark::State& state, CRemoteDlg* dialog, VirtualMidiInput* keyboard, Path path,
                       int shownPage)
{
    IZarnVarimix* engine = dialog->State().engine.Engine();
    if (!engine || !dialog->State().engine.IsConnected()) return state.SkipWithError("no engine");
    dialog->SelectPage(IDD_PAGE_MASTER + static_cast<UINT>(shownPage - 1));
    Pump();
    int v = 0, bareV = 0;
    Clock::duration measured{}, bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kBlock; ++n) {
            if (path == Path::Dispatch) {
                dialog->SendMessage(WM_MIDI_CC, kWaveVolumeController, NextValue(v));
                continue;
            }
            keyboard->Feed(0xB0 | DWORD(kWaveVolumeController) << 8 | DWORD(NextValue(v)) << 16);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0) > 0) {
                DispatchMessage(&msg);
                if (msg.message == WM_MIDI_CC) break;
            }
        }
        measured += Clock::now() - start;
        Pump();
        const auto bareStart = Clock::now();
        for (int n = 0; n < kBlock; ++n)
            benchmark::DoNotOptimize(
                engine->ZarnSetStripLevel(2, 0, static_cast<WORD>(NextValue(bareV) * 500)));
        bare += Clock::now() - bareStart;
        Pump();
    }
    if (!dialog->State().engine.IsConnected()) return state.SkipWithError("the engine went away");
    const double trips = state.iterations() ? static_cast<double>(state.iterations()) * kBlock : 1.0;
    const double measuredUs = std::chrono::duration<double, std::micro>(measured).count() / trips;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / trips;
    state.counters[path == Path::Dispatch ? "dispatch_us" : "cc_us"] = measuredUs;
    state.counters["call_us"] = bareUs;
    state.counters["ratio_to_bare_call"] = bareUs > 0 ? measuredUs / bareUs : 0;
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
                for (const auto& [name, path, page] :
                     {std::tuple{"BM_Dispatch/PageShown", Path::Dispatch, kShown},
                      std::tuple{"BM_Dispatch/PageHidden", Path::Dispatch, kHidden},
                      std::tuple{"BM_ControlChangeFromKeyboard/PageShown", Path::Keyboard, kShown},
                      std::tuple{"BM_ControlChangeFromKeyboard/PageHidden", Path::Keyboard, kHidden}})
                    benchmark::RegisterBenchmark(name, RunControlChanges, dialog.get(), keyboard.get(), path,
                                                 page)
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
