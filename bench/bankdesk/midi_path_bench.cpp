// The bank manager's two MIDI paths to the card's synthesizer, each beside
// one bare send on the synthesizer's own port (midiOutShortMsg on an open
// handle), in one run:
//   - a key of the on-screen keyboard: CPlaybackKeyboard::SendNote through
//     the controller state, the sound-configuration model and the engine
//     binding to the port (goal: key_per_send at most 2);
//   - an incoming MIDI message: the MIDI input callback through the input
//     manager and the controller state's echo to the port (goal:
//     input_per_send at most 2).
// Runs in private ZARN_HOME and ZARN_RUNTIME folders (the tests' TempPlaces),
// removed at its end.

#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/bankdesk/midi/midi_in_manager.h"
#include "banks/bankdesk/midi/playback_keyboard.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "bench/common/alternate_round_trips.h"
#include "controls/registry_settings.h"
#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/media/midi.h"
#include "platform/testing/temp_places.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The bank manager's MIDI parts wired as the main dialog wires them.
struct BankManagerMidi {
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    std::unique_ptr<CSoundConfiguration> model;
    std::unique_ptr<CMidiControllerState> state;
    CPlaybackKeyboard keyboard;
    std::unique_ptr<CMidiInManager> midiIn;
    bool ready = false;

    BankManagerMidi()
    {
        if (!owner.CreateMain() || !SynthSession::SetUp()) return;
        model = std::make_unique<CSoundConfiguration>(&owner, settings);
        if (!model->OpenEngine() || !model->SetMidiOutput(TRUE)) return;
        state = std::make_unique<CMidiControllerState>(&owner);
        midiIn = std::make_unique<CMidiInManager>(settings);
        state->AddListener(model.get());
        keyboard.SetOwner(&owner);
        state->ConnectSources(&keyboard, midiIn.get());
        ready = true;
    }
    ~BankManagerMidi()
    {
        state.reset();
        midiIn.reset();
        model.reset();
        owner.DestroyMain();
    }
};

class KeyPress {
  public:
    explicit KeyPress(BankManagerMidi& midi) : midi_(midi) {}
    bool RoundTrip()
    {
        on_ = !on_;
        return midi_.keyboard.SendNote(on_ ? CPlaybackKeyboard::kNoteOn : CPlaybackKeyboard::kNoteOff, 60, 100) == 1;
    }

  private:
    BankManagerMidi& midi_;
    bool on_ = false;
};

class IncomingMessage {
  public:
    explicit IncomingMessage(BankManagerMidi& midi) : midi_(midi) {}
    bool RoundTrip()
    {
        on_ = !on_;
        CMidiInManager::MidiInCallback(nullptr, MIM_DATA, reinterpret_cast<DWORD_PTR>(midi_.midiIn.get()),
                                       on_ ? 0x643C90 : 0x403C80, 0);
        return true;
    }

  private:
    BankManagerMidi& midi_;
    bool on_ = false;
};

// One short message straight on the synthesizer's port.
class BareSend {
  public:
    BareSend()
    {
        for (UINT port = 0; port < midiOutGetNumDevs(); ++port) {
            MIDIOUTCAPS caps{};
            if (midiOutGetDevCaps(port, &caps, sizeof caps) == MMSYSERR_NOERROR && caps.szPname == std::string(kZarnDeviceNames[1]) &&
                midiOutOpen(&handle_, port, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR)
                return;
        }
        handle_ = nullptr;
    }
    ~BareSend()
    {
        if (handle_) midiOutClose(handle_);
    }
    bool Ready() const { return handle_ != nullptr; }
    bool RoundTrip()
    {
        on_ = !on_;
        return midiOutShortMsg(handle_, on_ ? 0x643C9F : 0x403C8F) == MMSYSERR_NOERROR;
    }

  private:
    HMIDIOUT handle_ = nullptr;
    bool on_ = false;
};

template <class Path> void MeasureBeside(benchmark::State& state, const char* ratioName)
{
    BankManagerMidi midi;
    BareSend bare;
    if (!midi.ready || !bare.Ready()) {
        state.SkipWithError("the synthesizer's port cannot be opened");
        return;
    }
    Path path(midi);
    const auto times = bench_support::AlternateRoundTrips(state, path, bare);
    state.counters["path_us"] = times.measuredUs;
    state.counters["send_us"] = times.baselineUs;
    state.counters[ratioName] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
}

void BM_KeyboardNoteToTheSynthesizer(benchmark::State& state)
{
    MeasureBeside<KeyPress>(state, "key_per_send");
}
BENCHMARK(BM_KeyboardNoteToTheSynthesizer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_IncomingMidiToTheSynthesizer(benchmark::State& state)
{
    MeasureBeside<IncomingMessage>(state, "input_per_send");
}
BENCHMARK(BM_IncomingMidiToTheSynthesizer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The benchmark's private places, which the synthesizer's test support
// reads as the current test's.
testing_support::TempPlaces* g_places = nullptr;

} // namespace

const testing_support::TempPlaces& testing_support::CurrentPlaces()
{
    return *g_places;
}

int main(int argc, char** argv)
{
    testing_support::TempPlaces places;
    g_places = &places;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
