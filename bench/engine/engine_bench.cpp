// The engine's own work, in this process on the engine linked to the
// in-memory effects host: the meter reads of an idle mixer, and what they
// leave on the heap; a full mixer's snapshot (every strip of every kind
// with tags and sends, MIDI routing, effect values) taken and applied in
// memory, without the files; and an effect parameter put beside the bare
// register write it makes. A snapshot saved and loaded as clients meet it,
// through the engine server, is bench/server/snapshot_bench.cpp.
// Runs in a private temporary ZARN_HOME and ZARN_RUNTIME.

#include "engine/dsp/effect_binding.h"
#include "engine/dsp/fxlink.h"
#include "engine/files/snapshots.h"
#include "engine/mixcore.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "varimix/varimix_ids.h"

#include "effects/framework/fxinterfaces.h"
#include "platform/card/card_calllog.h"
#include "platform/card/fxhost.h"
#include "platform/card/fxhost_object.h"
#include "platform/com/com.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>

namespace {

std::string g_folder;

std::string SnapshotPath()
{
    return g_folder + "/full.mxs";
}

bool BuildFullMixer()
{
    if (!BuildEngineModel()) return false;
    Engine().initialised = TRUE;
    if (LinkEffectsHost() != 1) return false;
    BindEffectParameters();
    ZarnInitialiseToDefaultMixer();
    Engine().mixerBuilt = TRUE;
    for (WORD input = 0; input < 4; ++input)
        ZarnCreateMonoAnalogInputStrip(input);
    ZarnCreateStereoDigitalInputStrip(0, 1);
    ZarnCreateStereoDigitalInputStrip(2, 3);
    for (WORD pair = 0; pair < 5; ++pair)
        ZarnCreateUserInputStrip(2 * pair, 2 * pair + 1);
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser}) {
        for (WORD i = 0; i < ZarnGetStripCount(type); ++i) {
            ZarnSetStripUserTag(type, i, "A tag of nineteen c");
            ZarnSetStripLevel(type, i, static_cast<WORD>(1000 * i + 7));
            ZarnSetStripAuxSendAmount(type, i, 1, 40000);
        }
    }
    ZarnInsertStereoEffect(StripWave, 0, 0, EffectFlanger);
    ZarnInsertStereoEffect(StripUser, 2, 0, EffectDistortion);
    for (WORD channel = 0; channel < 16; channel += 3)
        ZarnRouteMidiChannelToUserSource(0, channel, 1);
    ZarnSetEffectParam(EffectReverb, 0, 12.5, 1);
    return ZarnSaveMixerSnapShot(SnapshotPath().c_str()) == VarimixStatusOk;
}

// The testing side of the engine's host (Fxhostif's, reached as AsTesting
// reaches it), or null.
FxHostTesting* HostTesting()
{
    ComPtr<IFxHostTestingAccess> access;
    IFxHost* host = Engine().effectsHost;
    if (!host || FAILED(host->QueryInterface(IFxHostTestingAccess::iid, access.ReceiveVoid())))
        return nullptr;
    return access->Testing();
}

// The calls the host has logged so far, those it let go included.
double HostLogCalls(FxHostTesting* host)
{
    return double(host->Calls().size() + host->DroppedCalls());
}

// An idle mixer as the engine server serves it: every 20 ms the mixer asks
// for the stereo mix's peaks (the meter applet's fetch-and-reset and its two
// readings, on the host). 8500 of them, 170 s of an idle mixer, run first,
// on the engine as the mixer was built. Counters: heap_growth_kib (the heap
// in use after them less before; it must not grow with the ticks) and
// host_log_calls (the calls the host logged meanwhile: none, as nothing
// records them).
void BM_IdleMixerMeterTicks(benchmark::State& state)
{
    FxHostTesting* host = HostTesting();
    if (!host) return state.SkipWithError("no testing side of the host");
    const double loggedBefore = HostLogCalls(host);
    const double heapBefore = double(mallinfo2().uordblks);
    for (auto _ : state) {
        WORD left = 0, right = 0;
        ZarnTriggerAndGetPeakMeterValues(&left, &right);
        benchmark::DoNotOptimize(left + right);
    }
    state.counters["heap_growth_kib"] = (double(mallinfo2().uordblks) - heapBefore) / 1024;
    state.counters["host_log_calls"] = HostLogCalls(host) - loggedBefore;
}
BENCHMARK(BM_IdleMixerMeterTicks)->Iterations(8500)->Unit(benchmark::kMicrosecond);

// The snapshot work alone, in memory: the image taken and applied.
void BM_ImageAndApplyInMemory(benchmark::State& state)
{
    // The simulated card keeps its state in a file: each card call is a file rewrite.
    {
        CardCallRecording recording;
        CardCallLogClear();
        ApplyMixerSnapshot(MixerSnapshotImage());
        state.counters["card calls"] = static_cast<double>(CardCallLog().size());
        CardCallLogClear();
    }
    for (auto _ : state) {
        const std::vector<std::uint8_t> image = MixerSnapshotImage();
        if (!ApplyMixerSnapshot(image)) state.SkipWithError("apply failed");
    }
}
BENCHMARK(BM_ImageAndApplyInMemory)->Unit(benchmark::kMicrosecond);

// An effect parameter put (clamp, one locked update, the DSP register write,
// the change event to no sinks) on the linked reverb, beside its baseline: the
// bare register write through the host's program interface.
void BM_EffectParamPut(benchmark::State& state)
{
    IFxParam* param = FindAppletParam(u"Decay Time", GetAppletInstance(AppletReverb));
    if (!param) {
        state.SkipWithError("no reverb decay parameter");
        return;
    }
    VARIANT value{};
    value.vt = VT_R8;
    double seconds = 2;
    for (auto _ : state) {
        value.dblVal = seconds;
        if (param->put_Value(value) != S_OK) state.SkipWithError("the put failed");
        seconds = seconds < 29 ? seconds + 1 : 2;
    }
    param->Release();
}
BENCHMARK(BM_EffectParamPut);

void BM_BareRegisterWrite(benchmark::State& state)
{
    IFxHost* host = Engine().effectsHost;
    FxProgramHandle io = 0;
    ComPtr<IFxProgram> program;
    if (!host || FAILED(host->OpenIoProgram(1, 1, &io)) ||
        FAILED(host->GetProgramInterface(io, program.Receive()))) {
        state.SkipWithError("no program interface");
        return;
    }
    DWORD word = 1;
    for (auto _ : state) {
        if (program->WriteRegister(0x8000, word) != S_OK) state.SkipWithError("the write failed");
        word = word * 1664525u + 1013904223u;
    }
    program = nullptr;
    host->CloseIoProgram(io);
}
BENCHMARK(BM_BareRegisterWrite);

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-engine-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return 1;
    g_folder = pattern;
    setenv("ZARN_HOME", (g_folder + "/home").c_str(), 1);
    setenv("ZARN_RUNTIME", (g_folder + "/runtime").c_str(), 1);
    CoInitialize(nullptr);
    if (!BuildFullMixer()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UnlinkEffectsHost(true);
    CoUninitialize();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
