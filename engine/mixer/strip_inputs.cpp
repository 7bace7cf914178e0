// What feeds a strip (its physical inputs or user sources) and the two
// card-wide input settings: the digital input pairs' sources and the analog
// input gains, both set through the card's mixer controls.

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/mixcore.h"
#include "engine/mixer/meter_taps.h"
#include "engine/mixer/midi_routing.h"
#include "engine/model/engine_state.h"

#include "platform/card/cardhrm.h"

namespace {

constexpr WORD kDigitalSources = 3;

// The handle starts at 0 and holds whatever mxrGetHardwareInstances writes into it; the call's
// result is not checked.
DWORD CardMixer()
{
    DWORD mixer = 0;
    mxrGetHardwareInstances(1, &mixer);
    return mixer;
}

// The new input must be free, so asking for the strip's own current input returns 0. The old input
// is released before the new one is marked, then disconnected. The new input goes straight to the
// mixer slot when the strip has no inserts, otherwise to the first insert's input.
int AssignMonoInput(WORD index, WORD input)
{
    EngineSharedState& engine = Engine();
    if (index >= engine.monoStripCount || input >= kPhysicalAnalogInputs) return 0;
    MonoStripRecord& strip = *engine.monoStrips[index];
    if (engine.physicalAnalogInputsInUse[input]) return 0;
    const WORD old = strip.physicalInput;
    // An old input outside the table releases nothing.
    if (old < kPhysicalAnalogInputs) engine.physicalAnalogInputsInUse[old] = FALSE;
    strip.physicalInput = input;
    engine.physicalAnalogInputsInUse[input] = TRUE;
    DisconnectAnalogInput(old);
    const bool direct = strip.insertCount == 0;
    direct ? ConnectAnalogInputToMixer(input, strip.mixerSlot)
           : ConnectAnalogInputToObject(input, strip.insertEffect[0], strip.insertInput[0]);
    return 1;
}

// A digital or user strip moves to the pair (left, right) of its kind's inputs.
int AssignStereoInputs(WORD type, WORD index, WORD left, WORD right)
{
    EngineSharedState& engine = Engine();
    const bool digital = type == StripStereoDigital;
    const WORD count = digital ? engine.digitalStripCount : engine.userStripCount;
    const WORD inputs = digital ? kPhysicalDigitalInputs : kUserSources;
    BOOL* inUse = digital ? engine.physicalDigitalInputsInUse : engine.userSourcesInUse;
    // Both inputs must be in range, different and free. Naming either of the strip's current
    // inputs therefore fails, so a strip cannot swap its left and right in one call.
    if (index >= count || left >= inputs || right >= inputs || left == right) return 0;
    if (inUse[left] || inUse[right]) return 0;
    StereoStripRecord& strip = *(digital ? engine.digitalStrips[index] : engine.userStrips[index]);
    const WORD old[2] = {strip.input[0], strip.input[1]};
    const WORD next[2] = {left, right};
    // Every old entry is cleared before any new one is set.
    for (WORD channel = 0; channel < 2; ++channel)
        if (old[channel] < inputs) inUse[old[channel]] = FALSE;
    for (WORD channel = 0; channel < 2; ++channel) {
        strip.input[channel] = next[channel];
        inUse[next[channel]] = TRUE;
    }
    for (WORD channel = 0; channel < 2; ++channel)
        digital ? DisconnectDigitalInput(old[channel]) : DisconnectUserSource(old[channel]);
    // Each channel reconnects on its own: to its mixer slot when that channel has no inserts,
    // otherwise to the first insert in its chain.
    for (WORD channel = 0; channel < 2; ++channel) {
        const bool direct = strip.insertCount[channel] == 0;
        const WORD effect = strip.insertEffect[0][channel];
        const WORD effectInput = strip.insertInput[0][channel];
        if (digital)
            direct ? ConnectDigitalInputToMixer(next[channel], strip.mixerSlot[channel])
                   : ConnectDigitalInputToObject(next[channel], effect, effectInput);
        else
            direct ? ConnectUserSourceToMixer(next[channel], strip.mixerSlot[channel])
                   : ConnectUserSourceToObject(next[channel], effect, effectInput);
    }
    return 1;
}

} // namespace

// Returns 1 only when the assignment for that kind succeeded; any other type returns 0 and changes
// nothing. Mono strips ignore physicalIndex2.
int ZarnAssignPhysicalInputToStrip(WORD type, WORD index, WORD physicalIndex1, WORD physicalIndex2)
{
    if (!Engine().modelBuilt) return 0;
    int done = 0;
    if (type == StripMonoAnalog)
        done = AssignMonoInput(index, physicalIndex1);
    else if (type == StripStereoDigital || type == StripUser)
        done = AssignStereoInputs(type, index, physicalIndex1, physicalIndex2);
    if (!done) return 0;
    // Dropping the old inputs' connections also dropped any record source or
    // meter tap on them; the synthesizer channels routed to a user strip go
    // where its sources now are.
    ReconnectRecordSource();
    RetapPeakMeterIfWatching(type, index);
    if (type == StripUser) FollowUserStripSources(index);
    // Saving and posting come only after the connections are rebuilt. The event carries only the
    // low byte of each of the four values.
    ZarnSaveMixerSnapShotSystemBackup();
    PostVarimixNotification(VarimixInputAssigned,
                            VarimixParamBytes(static_cast<BYTE>(type), static_cast<BYTE>(index),
                                              static_cast<BYTE>(physicalIndex1),
                                              static_cast<BYTE>(physicalIndex2)));
    return 1;
}

// Channel 0 reads the left input and any other channel the right. Wave and MIDI answer for index 0
// or 1.
WORD ZarnGetPhysicalInputToStrip(WORD type, WORD index, WORD channel)
{
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return kNone;
    const WORD side = channel == 0 ? 0 : 1;
    switch (type) {
    case StripMonoAnalog:
        return index < engine.monoStripCount ? engine.monoStrips[index]->physicalInput : kNone;
    case StripStereoDigital:
        return index < engine.digitalStripCount ? engine.digitalStrips[index]->input[side] : kNone;
    case StripUser:
        return index < engine.userStripCount ? engine.userStrips[index]->input[side] : kNone;
    case StripWave:
        return index <= 1 ? engine.waveStrip->strip.input[side] : kNone;
    case StripMidi:
        return index <= 1 ? engine.midiStrip->input[side] : kNone;
    default:
        return 0;
    }
}

// The source number is stored first, then its card value is written to that pair's control.
// Nothing checks for an unchanged value, so every accepted call writes and posts.
void ZarnAssignDigitalSource(WORD index, WORD source)
{
    // Pair 0 never takes source 0; the card knows three sources only.
    if (index >= 2 || source >= kDigitalSources || (index == 0 && source == 0)) return;
    // Source numbers index this table in order: 0 internal, 1 coaxial, 2 front unit.
    static constexpr DWORD kCardValue[kDigitalSources] = {
        CARD_DIGITAL_SOURCE_INTERNAL, CARD_DIGITAL_SOURCE_COAXIAL, CARD_DIGITAL_SOURCE_FRONT_UNIT};
    Engine().digitalSources[index] = source;
    mxrSetControlValue(CardMixer(),
                       index == 0 ? CARD_CONTROL_DIGITAL_SOURCE_0 : CARD_CONTROL_DIGITAL_SOURCE_1,
                       kCardValue[source]);
    PostVarimixNotification(VarimixDigitalSource, index);
}

WORD ZarnGetAssignedDigitalSource(WORD index)
{
    // Returns the stored source number, not the card value; kNone for index 2 or above.
    return index < 2 ? Engine().digitalSources[index] : kNone;
}

// Any analog input other than 0 is treated as input 1.
void ZarnSetAnalogInputGain(WORD analogInput, WORD gain)
{
    WORD(&gains)[2] = Engine().analogInputGains;
    gains[analogInput == 0 ? 0 : 1] = gain;
    // One control holds both: input 1's high byte above input 0's.
    const DWORD value = static_cast<DWORD>(gains[1] >> 8) << 8 | static_cast<DWORD>(gains[0] >> 8);
    // Example: gain 0x1234 on input 0 and 0xAB00 on input 1 give control value 0xAB12. The low
    // bytes are stored but never reach the card.
    mxrSetControlValue(CardMixer(), CARD_CONTROL_ANALOG_GAINS, value);
    PostVarimixNotification(VarimixAnalogGain, analogInput);
}

WORD ZarnGetAnalogInputGain(WORD analogInput)
{
    // Reads back the full stored word, including the low byte the card never got.
    return Engine().analogInputGains[analogInput == 0 ? 0 : 1];
}
