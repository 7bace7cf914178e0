// Routing of the synthesizer's MIDI channels to the MIDI submix or to user
// sources, and the settings kept per wave channel.

#include "engine/mixcore.h"

#include "engine/clients/notifications.h"
#include "engine/mixer/midi_routing.h"
#include "engine/model/engine_state.h"

#include "platform/card/cardhrm.h"
#include "platform/card/cardsrm.h"

namespace {

// Synthesizer bank of each MIDI device.
constexpr DWORD kDeviceBanks[kMidiDevices] = {CARD_BANK_SYNTH_0, CARD_BANK_SYNTH_1, CARD_BANK_WAVE};
constexpr WORD kWaveDevice = 2;

// Master amounts of a channel that plays through a user strip: silent for
// the synthesizer devices, whose submix would otherwise double it.
constexpr LONG kUserRoutedMasterAmount = CARD_AMOUNT_SILENT;

enum WaveAttribute : WORD { WaveCutoff = 0, WaveBandwidth = 1, WaveFidelity = 2 };

bool ValidChannel(WORD device, WORD channel)
{
    return Engine().modelBuilt && device < kMidiDevices && channel < kMidiChannels;
}

// Points sends 0 and 1 of a channel at two effects-engine inputs and sets
// its two master amounts. The card's answers are not examined: the routing
// table and the clients follow the call either way.
void RouteChannel(WORD device, WORD channel, DWORD firstInput, DWORD secondInput, LONG masterAmount)
{
    DWORD hardware = 0;
    hrmGetHardwareInstances(1, &hardware);
    const DWORD bank = kDeviceBanks[device];
    srmAssignMIDIChannelSendToFXEngInput(hardware, bank, channel, 0, firstInput);
    srmAssignMIDIChannelSendToFXEngInput(hardware, bank, channel, 1, secondInput);
    srmSetMIDIChannelMasterAmount(hardware, bank, channel, CARD_MIDI_AMOUNT_SEND_0, masterAmount);
    srmSetMIDIChannelMasterAmount(hardware, bank, channel, CARD_MIDI_AMOUNT_SEND_1, masterAmount);
}

// The card side of a channel routed to user strip `userInput`: sends 0 and 1
// to the strip's left and right sources (a strip's sources need not be an
// aligned pair). False, with nothing sent, when the record names no sources.
bool SendToUserStrip(WORD device, WORD channel, WORD userInput)
{
    const StereoStripRecord& strip = *Engine().userStrips[userInput];
    const auto& sources = kEnginePortTables.userSource;
    if (strip.input[0] >= sources.size() || strip.input[1] >= sources.size()) return false;
    RouteChannel(device, channel, sources[strip.input[0]], sources[strip.input[1]],
                 device == kWaveDevice ? 0 : kUserRoutedMasterAmount);
    return true;
}

WaveStripRecord* WaveChannelRecord(WORD waveChannel)
{
    const EngineSharedState& engine = Engine();
    return engine.modelBuilt && waveChannel < kWaveChannels ? engine.waveStrip : nullptr;
}

template <typename Value>
void SetWaveSetting(WORD waveChannel, Value (WaveStripRecord::*field)[kWaveChannels], Value value,
                    WaveAttribute attribute)
{
    WaveStripRecord* wave = WaveChannelRecord(waveChannel);
    if (!wave || (wave->*field)[waveChannel] == value) return;
    (wave->*field)[waveChannel] = value;
    PostVarimixNotification(VarimixWaveChannel, VarimixParamWords(waveChannel, attribute));
}

} // namespace

int ZarnIsMidiChannelRoutedToMidiSubmix(WORD deviceId, WORD midiChannel)
{
    if (!ValidChannel(deviceId, midiChannel)) return 0;
    return Engine().midiRouting[deviceId][midiChannel] == kNone ? 1 : 0;
}

WORD ZarnGetMidiChannelUserSource(WORD deviceId, WORD midiChannel)
{
    if (!ValidChannel(deviceId, midiChannel)) return kNone;
    return Engine().midiRouting[deviceId][midiChannel];
}

void ZarnRouteMidiChannelToMidiSubmix(WORD deviceId, WORD midiChannel)
{
    if (!ValidChannel(deviceId, midiChannel)) return;
    WORD& entry = Engine().midiRouting[deviceId][midiChannel];
    if (entry == kNone) return;
    entry = kNone;
    const auto& sources =
        deviceId == kWaveDevice ? kEnginePortTables.waveSource : kEnginePortTables.midiSource;
    RouteChannel(deviceId, midiChannel, sources[0], sources[1], 0);
    PostVarimixNotification(VarimixMidiSubmixRouting, VarimixParamWords(deviceId, midiChannel));
}

void ZarnRouteMidiChannelToUserSource(WORD deviceId, WORD midiChannel, WORD userInput)
{
    if (!ValidChannel(deviceId, midiChannel) || userInput >= kMaxUserStrips) return;
    WORD& entry = Engine().midiRouting[deviceId][midiChannel];
    if (entry == userInput) return;
    // The channel feeds the pair of sources that the user strip at that pool
    // position reads.
    if (!SendToUserStrip(deviceId, midiChannel, userInput)) return;
    const bool cameFromUser = entry != kNone;
    entry = userInput;
    // A channel leaving the submix is announced as a change of the submix.
    PostVarimixNotification(cameFromUser ? VarimixMidiUserSourceRouting : VarimixMidiSubmixRouting,
                            VarimixParamWords(deviceId, midiChannel));
}

void FollowUserStripSources(WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || index >= kMaxUserStrips) return;
    for (WORD device = 0; device < kMidiDevices; ++device)
        for (WORD channel = 0; channel < kMidiChannels; ++channel)
            if (engine.midiRouting[device][channel] == index) SendToUserStrip(device, channel, index);
}

void ZarnSetWaveChannelFidelity(WORD waveChannel, int on)
{
    SetWaveSetting(waveChannel, &WaveStripRecord::fidelity, static_cast<DWORD>(on), WaveFidelity);
}

int ZarnGetWaveChannelFidelity(WORD waveChannel)
{
    const WaveStripRecord* wave = WaveChannelRecord(waveChannel);
    return wave ? static_cast<int>(wave->fidelity[waveChannel]) : 0;
}

void ZarnSetInternalWaveSourceFilterCutoff(WORD waveChannel, WORD frequency)
{
    SetWaveSetting(waveChannel, &WaveStripRecord::filterCutoff, frequency, WaveCutoff);
}

WORD ZarnGetInternalWaveSourceFilterCutoff(WORD waveChannel)
{
    const WaveStripRecord* wave = WaveChannelRecord(waveChannel);
    return wave ? wave->filterCutoff[waveChannel] : 0;
}

void ZarnSetInternalWaveSourceFilterBandwidth(WORD waveChannel, WORD bandwidth)
{
    SetWaveSetting(waveChannel, &WaveStripRecord::filterBandwidth, bandwidth, WaveBandwidth);
}

WORD ZarnGetInternalWaveSourceFilterBandwidth(WORD waveChannel)
{
    const WaveStripRecord* wave = WaveChannelRecord(waveChannel);
    return wave ? wave->filterBandwidth[waveChannel] : 0;
}
