// The start-up routing against the fixed graph it must leave on the host and
// the card, the routing operations, and the guard that keeps the DSP and the
// card untouched while the card is disabled or the effects are not loaded.

#include "engine/tests/fxlink_fixture.h"

#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/dsp/startup_routing.h"

#include "platform/card/card_calllog.h"
#include "platform/card/card_store.h"

#include <functional>
#include <string>

namespace {

// When CardReadState fails, the error is reported as a failed expectation and a default CardState
// is returned, so the value checks still run and fail.
CardState RoutedCard()
{
    std::string error;
    std::optional<CardState> state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state.value_or(CardState{});
}

// rfind with position 0 is a prefix test, so the result keeps only the calls whose function name
// starts with "srm".
std::vector<CardCall> SendCalls()
{
    std::vector<CardCall> calls;
    for (const CardCall& call : CardCallLog())
        if (call.function.rfind("srm", 0) == 0) calls.push_back(call);
    return calls;
}

TEST_F(LinkedEngineTest, StartupRoutingLeavesExactlyTheFixedPatches)
{
    ASSERT_EQ(1, ApplyStartupRouting());

    const FxProgramHandle io = Handle(AppletPorts), mixer = Handle(AppletMixer);
    const FxProgramHandle dither = Handle(AppletRecordDither);
    auto wire = [](WORD n) { return Handle(AppletAnalogOutputWire0 + n); };
    // Sources into the mixer: GM reverb send (bus 14) -> mixer in 2, GM chorus
    // (15) -> 3, Wave (0, 1) -> 4, 5, MIDI (2, 3) -> 0, 1; the record dither to
    // the host record busses 10 and 11; each wire to its physical output: the
    // analog outputs on busses 0, 1, 6, 7, 8, 9, the digital ones on 2-5.
    const std::vector<FxPatch> expected = {
        {io, 14, mixer, 2},  {io, 15, mixer, 3},  {io, 0, mixer, 4},   {io, 1, mixer, 5},
        {io, 2, mixer, 0},   {io, 3, mixer, 1},   {dither, 0, io, 10}, {dither, 1, io, 11},
        {wire(0), 0, io, 0}, {wire(1), 0, io, 1}, {wire(2), 0, io, 6}, {wire(3), 0, io, 7},
        {wire(4), 0, io, 8}, {wire(5), 0, io, 9}, {wire(6), 0, io, 2}, {wire(7), 0, io, 3},
        {wire(8), 0, io, 4}, {wire(9), 0, io, 5},
    };
    // Compared as a vector, so the order of the patches counts as well as the set.
    EXPECT_EQ(expected, dsp_->Patches());
}

TEST_F(LinkedEngineTest, StartupRoutingSetsTheEffectSendsOnTheCard)
{
    ASSERT_EQ(1, ApplyStartupRouting());
    const CardState card = RoutedCard();
    EXPECT_EQ(1u, card.fxRouting);

    // On the default bank only channel 0 is routed; on both synth banks every channel is routed.
    // On the wave bank, channels 0 to 5 get device2's values with no effect inputs.
    const CardMidiChannel routed{{2, 3, 15, 14}, {0, 0}};
    const CardMidiChannel untouched{};
    const CardMidiChannel device2{{0, 1, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE}, {0, 0}};
    for (DWORD channel = 0; channel < CARD_MIDI_CHANNELS; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        EXPECT_EQ(channel == 0 ? routed : untouched, card.midi[*CardBankSlot(CARD_BANK_DEFAULT)][channel]);
        EXPECT_EQ(routed, card.midi[*CardBankSlot(CARD_BANK_SYNTH_0)][channel]);
        EXPECT_EQ(routed, card.midi[*CardBankSlot(CARD_BANK_SYNTH_1)][channel]);
        EXPECT_EQ(channel < 6 ? device2 : untouched, card.midi[*CardBankSlot(CARD_BANK_WAVE)][channel]);
    }
    const CardWaveChannel wave0{{0, 0, 255, 255}, {0, 1, 14, 15}};
    EXPECT_EQ(wave0, card.wave[0]);
    EXPECT_EQ(CardWaveChannel{}, card.wave[1]);
}

TEST_F(LinkedEngineTest, WithoutTheDspOnlyTheCardControlIsSet)
{
    // Records the card calls for the rest of the test, so CardCallLogOf and SendCalls can look at
    // them.
    CardCallRecording recording;
    for (int disabledFlag = 0; disabledFlag < 2; ++disabledFlag) {
        SCOPED_TRACE(disabledFlag == 0 ? "card disabled" : "effects not loaded");
        // Pass 0 disables only the card and pass 1 unloads only the effects.
        Engine().cardEnabled = disabledFlag != 0;
        Engine().effectsLoaded = disabledFlag == 0;
        dsp_->ClearCalls();
        CardCallLogClear();

        ApplyStartupRouting();

        EXPECT_TRUE(dsp_->Calls().empty());
        EXPECT_TRUE(dsp_->Patches().empty());
        EXPECT_TRUE(SendCalls().empty());
        // In both passes the card's fxRouting is set to 1 by one mxrSetControlValue call, while no
        // send call is made and nothing is patched.
        EXPECT_EQ(1u, RoutedCard().fxRouting);
        EXPECT_EQ(1u, CardCallLogOf("mxrSetControlValue").size());
    }
    // Turns both flags back on so the engine is left as the fixture built it.
    Engine().cardEnabled = TRUE;
    Engine().effectsLoaded = TRUE;
}

// One routing operation and the connections it must make, as (instance,
// output) -> (instance, input).
struct Connection {
    WORD from, output, to, input;
};

struct RoutingCase {
    const char* name;
    // Returns 1 when the routing is made and 0 when it is refused.
    std::function<int()> run;
    std::vector<Connection> made;
};

constexpr WORD kWire0 = AppletAnalogOutputWire0;
constexpr WORD kDigitalWire0 = AppletDigitalOutputWire0;

// The pairs shown here follow a pattern: aux send n is mixer output 2 + n (0 gives 2 and 6 gives
// 8), and aux return n is mixer input 24 + n (4 gives 28). Analog output wire 3 goes to Ports 7
// and digital wire 1 to Ports 3, the same as at start-up.
const RoutingCase kRoutingCases[] = {
    {"AnalogOutputWire", [] { return ConnectAnalogOutputWire(3); }, {{kWire0 + 3, 0, AppletPorts, 7}}},
    {"DigitalOutputWire",
     [] { return ConnectDigitalOutputWire(1); },
     {{kDigitalWire0 + 1, 0, AppletPorts, 3}}},
    {"AnalogInputToMixer",
     [] { return ConnectAnalogInputToMixer(2, 1); },
     {{AppletPorts, 24, AppletMixer, 7}}},
    {"DigitalInputToMixer",
     [] { return ConnectDigitalInputToMixer(3, 2); },
     {{AppletPorts, 23, AppletMixer, 12}}},
    {"UserSourceToMixer",
     [] { return ConnectUserSourceToMixer(9, 8); },
     {{AppletPorts, 13, AppletMixer, 22}}},
    {"StereoMixToAnalogOutputs",
     [] { return ConnectStereoMixToAnalogOutputs(0, 5); },
     {{AppletMixer, 0, kWire0, 0}, {AppletMixer, 1, kWire0 + 5, 0}}},
    {"StereoMixToDigitalOutputs",
     [] { return ConnectStereoMixToDigitalOutputs(2, 3); },
     {{AppletMixer, 0, kDigitalWire0 + 2, 0}, {AppletMixer, 1, kDigitalWire0 + 3, 0}}},
    {"AuxSendToAnalogOutputs",
     [] { return ConnectAuxSendToAnalogOutputs(6, 7, 1, 2); },
     {{AppletMixer, 8, kWire0 + 1, 0}, {AppletMixer, 9, kWire0 + 2, 0}}},
    {"AuxSendToDigitalOutputs",
     [] { return ConnectAuxSendToDigitalOutputs(0, 1, 0, 1); },
     {{AppletMixer, 2, kDigitalWire0, 0}, {AppletMixer, 3, kDigitalWire0 + 1, 0}}},
    {"AuxSendToEffect",
     [] { return ConnectAuxSendToEffect(2, 3, EffectPitchShifter, 0, 1); },
     {{AppletMixer, 4, AppletPitchShifter, 0}, {AppletMixer, 5, AppletPitchShifter, 1}}},
    {"EffectToAuxReturn",
     [] { return ConnectEffectToAuxReturn(EffectParametricEq1 + 2, 1, 0, 4, 5); },
     {{AppletParametricEq1 + 2, 1, AppletMixer, 28}, {AppletParametricEq1 + 2, 0, AppletMixer, 29}}},
    {"AnalogInputsToAuxReturn",
     [] { return ConnectAnalogInputsToAuxReturn(0, 3, 6, 7); },
     {{AppletPorts, 16, AppletMixer, 30}, {AppletPorts, 25, AppletMixer, 31}}},
    {"DigitalInputsToAuxReturn",
     [] { return ConnectDigitalInputsToAuxReturn(1, 2, 0, 1); },
     {{AppletPorts, 19, AppletMixer, 24}, {AppletPorts, 22, AppletMixer, 25}}},
    {"MidiToMixer",
     [] { return ConnectMidiToMixer(); },
     {{AppletPorts, 2, AppletMixer, 0}, {AppletPorts, 3, AppletMixer, 1}}},
    {"WaveToMixer",
     [] { return ConnectWaveToMixer(); },
     {{AppletPorts, 0, AppletMixer, 4}, {AppletPorts, 1, AppletMixer, 5}}},
    {"GmReverbToMixer", [] { return ConnectGmReverbToMixer(); }, {{AppletPorts, 14, AppletMixer, 2}}},
    {"GmChorusToMixer", [] { return ConnectGmChorusToMixer(); }, {{AppletPorts, 15, AppletMixer, 3}}},
    {"RecordDitherToHostRecord",
     [] { return ConnectRecordDitherToHostRecord(); },
     {{AppletRecordDither, 0, AppletPorts, 10}, {AppletRecordDither, 1, AppletPorts, 11}}},
    {"AnalogInputToObject",
     [] { return ConnectAnalogInputToObject(1, DspObjectRecordDither, 1); },
     {{AppletPorts, 17, AppletRecordDither, 1}}},
    {"DigitalInputToObject",
     [] { return ConnectDigitalInputToObject(0, EffectReverb, 0); },
     {{AppletPorts, 18, AppletReverb, 0}}},
    {"UserSourceToObject",
     [] { return ConnectUserSourceToObject(4, 31999, 20); }, // outside the id table: the mixer
     {{AppletPorts, 8, AppletMixer, 20}}},
    {"StereoMixToPeakMeter",
     [] { return ConnectStereoMixToPeakMeter(1, DspObjectPeakMeterRight); },
     {{AppletMixer, 1, AppletPeakMeterRight, 0}}},
    {"StripSourceToPeakMeter",
     [] { return ConnectStripSourceToPeakMeter(StripUser, 7, DspObjectPeakMeterLeft); },
     {{AppletPorts, 11, AppletPeakMeterLeft, 0}}},
    {"OtherKindToPeakMeter",
     [] { return ConnectStripSourceToPeakMeter(9, 7, DspObjectPeakMeterLeft); },
     {{AppletPorts, 0, AppletPeakMeterLeft, 0}}},
    {"ObjectToPeakMeter",
     [] { return ConnectObjectToPeakMeter(EffectCompressor, 1, DspObjectPeakMeterRight); },
     {{AppletCompressor, 1, AppletPeakMeterRight, 0}}},
};

TEST_F(LinkedEngineTest, RoutingOperationsMakeTheirConnections)
{
    for (const RoutingCase& c : kRoutingCases) {
        SCOPED_TRACE(c.name);
        // Each operation must report success before its connections are checked.
        EXPECT_EQ(1, c.run());
        size_t made = 0;
        for (const Connection& k : c.made) {
            EXPECT_TRUE(Connected(k.from, k.output, k.to, k.input))
                << k.from << ":" << k.output << " -> " << k.to << ":" << k.input;
            // ConnectionCount counts every connection from the source output. The sum equals the
            // expected count only if nothing more than the expected connections was made from
            // these outputs.
            made += ConnectionCount(k.from, FxPortOutput, k.output);
        }
        EXPECT_EQ(c.made.size(), made) << "connections beyond the expected ones";
        // Take the graph apart again so that the next case starts empty.
        for (const Connection& k : c.made)
            DisconnectAppletOutput(k.from, k.output);
        // ASSERT ends the loop here, so a connection left behind cannot spoil the cases after it.
        ASSERT_TRUE(dsp_->Patches().empty());
    }
}

TEST_F(LinkedEngineTest, RoutingOperationsDoNothingWithoutTheDsp)
{
    // With only the effects marked unloaded, each operation returns 0 and nothing is patched.
    Engine().effectsLoaded = FALSE;
    for (const RoutingCase& c : kRoutingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, c.run());
    }
    Engine().effectsLoaded = TRUE;
    EXPECT_TRUE(dsp_->Patches().empty());
}

TEST_F(LinkedEngineTest, RoutingOperationsRefuseNumbersOutsideTheirTables)
{
    // Each number is one past its table, for example analog output 6 or effect kEffectCount.
    const std::pair<const char*, std::function<int()>> refused[] = {
        {"analog output 6", [] { return ConnectAnalogOutputWire(6); }},
        {"digital output 4", [] { return ConnectDigitalOutputWire(4); }},
        {"analog input 4", [] { return ConnectAnalogInputToMixer(4, 0); }},
        {"analog slot 4", [] { return ConnectAnalogInputToMixer(0, 4); }},
        {"user source 10", [] { return ConnectUserSourceToMixer(10, 0); }},
        {"aux send 8", [] { return ConnectAuxSendToAnalogOutputs(7, 8, 0, 1); }},
        {"stereo mix to output 6", [] { return ConnectStereoMixToAnalogOutputs(0, 6); }},
        {"effect 16", [] { return ConnectAuxSendToEffect(0, 1, kEffectCount, 0, 1); }},
        {"aux return 8", [] { return ConnectEffectToAuxReturn(EffectReverb, 0, 1, 7, 8); }},
        {"mix channel 2", [] { return ConnectStereoMixToPeakMeter(2, DspObjectPeakMeterLeft); }},
        {"wave source 2", [] { return ConnectStripSourceToPeakMeter(StripWave, 2, DspObjectPeakMeterLeft); }},
        {"disconnect user source 10", [] { return DisconnectUserSource(10); }},
        {"disconnect aux send 9", [] { return DisconnectAuxSend(0, 9); }},
    };
    for (const auto& [name, run] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, run());
    }
    EXPECT_TRUE(dsp_->Patches().empty());
}

TEST_F(LinkedEngineTest, DisconnectionsDropTheirConnections)
{
    ASSERT_EQ(1, ApplyStartupRouting());
    // The patches are sorted so the graph can be compared after changes without regard to the
    // order the connections were made.
    const std::vector<FxPatch> startup = SortedPatches();

    ASSERT_EQ(1, ConnectAnalogInputToMixer(1, 0));
    ASSERT_EQ(1, ConnectAnalogInputToObject(1, DspObjectPeakMeterLeft, 0));
    EXPECT_EQ(1, DisconnectAnalogInput(1)); // every connection of the input
    EXPECT_EQ(startup, SortedPatches());

    ASSERT_EQ(1, ConnectUserSourceToObject(2, EffectChorus, 1));
    EXPECT_EQ(1, DisconnectStripSourceFromObject(StripUser, 2, EffectChorus, 1));
    ASSERT_EQ(1, ConnectDigitalInputToObject(3, DspObjectRecordDither, 0));
    // Kind 99 is no strip kind, so 23 is used as the Ports output itself; digital input 3 feeds
    // that output, as the routing table above shows.
    EXPECT_EQ(1, DisconnectStripSourceFromObject(99, 23, DspObjectRecordDither, 0)); // raw Ports output 23
    // The connection is already gone, so there is nothing left to drop and the call returns 0.
    EXPECT_EQ(0, DisconnectStripSourceFromObject(99, 23, DspObjectRecordDither, 0)); // nothing left to drop
    EXPECT_EQ(startup, SortedPatches());

    ASSERT_EQ(1, ConnectAuxSendToEffect(0, 1, EffectReverb, 0, 1));
    ASSERT_EQ(1, ConnectEffectToAuxReturn(EffectReverb, 0, 1, 0, 1));
    EXPECT_EQ(1, DisconnectAuxSend(0, 1));
    // Reverb output 0 went to mixer input 24, which is aux return 0.
    EXPECT_EQ(1, DisconnectDspObjects(EffectReverb, 0, DspObjectMixer, 24));
    EXPECT_EQ(1, DisconnectDspObjectOutput(EffectReverb, 1));
    EXPECT_EQ(startup, SortedPatches());

    // A wire's output is moved, not doubled: ConnectObjectToIo drops what it fed.
    ASSERT_EQ(1, ConnectObjectToIo(DspObjectAnalogOutputWire0, 0, 16));
    // The count of 1 shows that the wire's start-up patch to Ports 0 was dropped when the new one
    // was made.
    EXPECT_EQ(1u, ConnectionCount(AppletAnalogOutputWire0, FxPortOutput, 0));
    EXPECT_TRUE(Connected(AppletAnalogOutputWire0, 0, AppletPorts, 16));
    EXPECT_EQ(1, DisconnectObjectFromIo(DspObjectAnalogOutputWire0, 0, 16));
    // Connecting wire 0 again puts back its start-up patch, so the graph matches the start-up one.
    EXPECT_EQ(1, ConnectAnalogOutputWire(0));
    EXPECT_EQ(startup, SortedPatches());
}

} // namespace
