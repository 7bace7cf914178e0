/*
 * Applies the fixed part of the DSP graph once per start. The three send routines program effect
 * sends through the card library, and ApplyStartupRouting runs them together with the mixer,
 * dither and output-wire connections as an ordered list of steps, then sets the card's fx routing
 * control. Each routine checks DspPatchingEnabled itself, so it also works when called alone.
 * Results are gathered with &=, so a failed card call never stops the calls after it.
 */
#include "engine/dsp/startup_routing.h"

#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/engine_ids.h"

#include "platform/card/cardhrm.h"
#include "platform/card/cardsrm.h"

#include <array>
#include <cstdio>

namespace {

// Effects-engine inputs (I/O ports applet outputs) of sends 0-3 of a
// synthesizer channel: the MIDI strip pair, then the GM chorus and reverb returns.
constexpr std::array<DWORD, CARD_SENDS> kMidiSendInputs = {2, 3, 15, 14};
// Number of channels of the wave device's bank that RouteDevice2FxSendsToWaveInputs routes,
// channels 0 to 5.
constexpr DWORD kDevice2Channels = 6;
constexpr DWORD kFxRoutingOn = 1;

// Wave channel 0's sound-engine parameters: send inputs, then send amounts.
struct WaveParameter {
    DWORD parameter;
    DWORD value;
};
constexpr WaveParameter kWaveParameters[] = {{46, 0},   {47, 1},   {48, 14}, {49, 15},
                                             {35, 255}, {36, 255}, {33, 0},  {34, 0}};

// The card's first hardware instance; the status of hrmGetHardwareInstances is not looked at, so
// only the card calls that use the handle decide the result.
DWORD CardHardware()
{
    DWORD hardware = 0;
    hrmGetHardwareInstances(1, &hardware);
    return hardware;
}

bool Ok(DWORD status)
{
    return status == CARD_OK;
}

// Routes the listed sends of one channel and opens both master amounts.
bool RouteChannelSends(DWORD hardware, DWORD bank, DWORD channel, std::size_t sends, const DWORD* inputs)
{
    // For four sends this makes six card calls: four assignments, then both master amounts. Any
    // one failing makes the result false, but the rest are still made.
    bool ok = true;
    for (DWORD send = 0; send < sends; ++send)
        ok &= Ok(srmAssignMIDIChannelSendToFXEngInput(hardware, bank, channel, send, inputs[send]));
    ok &= Ok(srmSetMIDIChannelMasterAmount(hardware, bank, channel, CARD_MIDI_AMOUNT_SEND_0, 0));
    ok &= Ok(srmSetMIDIChannelMasterAmount(hardware, bank, channel, CARD_MIDI_AMOUNT_SEND_1, 0));
    return ok;
}

void ReportStep(const char* step)
{
    std::fprintf(stderr, "mixcore: start-up routing: %s failed\n", step);
}

} // namespace

int RouteMidiFxSendsToDsp()
{
    if (!DspPatchingEnabled()) return 0;
    const DWORD hardware = CardHardware();
    // The default bank's channel 0 first, then every channel of both synthesizer banks, all with
    // the same four send inputs.
    bool ok =
        RouteChannelSends(hardware, CARD_BANK_DEFAULT, 0, kMidiSendInputs.size(), kMidiSendInputs.data());
    for (DWORD bank : {CARD_BANK_SYNTH_0, CARD_BANK_SYNTH_1})
        for (DWORD channel = 0; channel < kMidiChannels; ++channel)
            ok &= RouteChannelSends(hardware, bank, channel, kMidiSendInputs.size(), kMidiSendInputs.data());
    return ok ? 1 : 0;
}

int RouteWaveFxSendsToDsp()
{
    if (!DspPatchingEnabled()) return 0;
    const DWORD hardware = CardHardware();
    bool ok = true;
    // In table order; a failing parameter does not stop the later ones from being set.
    for (const WaveParameter& p : kWaveParameters)
        ok &= Ok(srmSetWaveChannelSoundEngineParameter(hardware, 0, p.parameter, p.value));
    return ok ? 1 : 0;
}

int RouteDevice2FxSendsToWaveInputs()
{
    if (!DspPatchingEnabled()) return 0;
    const DWORD hardware = CardHardware();
    // Sends 0 and 1 of each channel land on the wave strip's sources.
    constexpr DWORD kWaveInputs[] = {0, 1};
    bool ok = true;
    for (DWORD channel = 0; channel < kDevice2Channels; ++channel)
        ok &= RouteChannelSends(hardware, CARD_BANK_WAVE, channel, std::size(kWaveInputs), kWaveInputs);
    return ok ? 1 : 0;
}

int ApplyStartupRouting()
{
    bool ok = true;
    // Only the DSP steps are guarded here; the fx routing control below is set in every case.
    if (DspPatchingEnabled()) {
        struct Step {
            const char* name;
            int (*run)();
        };
        const Step steps[] = {
            {"MIDI effect sends", &RouteMidiFxSendsToDsp},
            {"wave effect sends", &RouteWaveFxSendsToDsp},
            {"wave device effect sends", &RouteDevice2FxSendsToWaveInputs},
            {"GM reverb into the mixer", &ConnectGmReverbToMixer},
            {"GM chorus into the mixer", &ConnectGmChorusToMixer},
            {"Wave into the mixer", &ConnectWaveToMixer},
            {"MIDI into the mixer", &ConnectMidiToMixer},
            {"record dither to the host record channels", &ConnectRecordDitherToHostRecord},
        };
        // Every step runs even after an earlier one has failed; each failure is reported once by
        // its step name and clears ok.
        for (const Step& step : steps) {
            if (!step.run()) {
                ReportStep(step.name);
                ok = false;
            }
        }
        // One wire per physical output, analog first, then digital; a failing wire is reported
        // without its output number.
        for (WORD output = 0; output < kPhysicalAnalogOutputs; ++output) {
            if (!ConnectAnalogOutputWire(output)) {
                ReportStep("an analog output wire");
                ok = false;
            }
        }
        for (WORD output = 0; output < kPhysicalDigitalOutputs; ++output) {
            if (!ConnectDigitalOutputWire(output)) {
                ReportStep("a digital output wire");
                ok = false;
            }
        }
    }
    // The mixer instance is fetched the same way as CardHardware, and the status is likewise not
    // looked at.
    DWORD mixer = 0;
    mxrGetHardwareInstances(1, &mixer);
    if (!Ok(mxrSetControlValue(mixer, CARD_CONTROL_FX_ROUTING, kFxRoutingOn))) {
        ReportStep("the card's fx routing control");
        ok = false;
    }
    return ok ? 1 : 0;
}
