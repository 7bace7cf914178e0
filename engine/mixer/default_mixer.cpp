// The mixer reset and the default mixer: both are sequences of the engine's
// own exported operations, so every DSP, card and model effect of those
// operations applies.

#include "engine/mixer/default_mixer.h"

#include "engine/clients/notifications.h"
#include "engine/lifecycle/card_settings_batch.h"
#include "engine/mixcore.h"
#include "engine/mixer/effect_params.h"
#include "engine/model/engine_state.h"

namespace {

constexpr WORD kDefaultLevel = 30000;
constexpr WORD kDefaultPan = 32768;
constexpr WORD kFullAmount = 65535;
constexpr WORD kDefaultRecordLevel = 49152;
constexpr WORD kDefaultAnalogGain = 49152;

void RemoveAllStrips(WORD type, int (*remove)(WORD))
{
    // Always removes index 0, as many times as there were strips when the loop began. The loop
    // ends after that count even if a removal fails.
    for (WORD n = ZarnGetStripCount(type); n > 0; --n)
        remove(0);
}

// Both channels' chains of the Wave or MIDI strip, a mono insert on either
// channel included.
void RemoveFixedStripInserts(WORD type)
{
    for (WORD channel = 0; channel < 2; ++channel) {
        // A kNone count ends the loop at once, and a failed removal breaks out instead of retrying
        // the same insert.
        for (WORD left = ZarnGetStripInsertCount(type, 0, channel); left > 0 && left != kNone; --left)
            if (!ZarnRemoveInsertEffect(type, 0, channel, 0)) break;
    }
}

} // namespace

void ResetMixer()
{
    CardSettingsBatch cardSettings("the mixer reset");
    EngineSharedState& engine = Engine();
    // The caller's setting is restored at the end, so a caller that had already turned automatic
    // backup off still has it off afterward.
    const BOOL automaticBackup = engine.automaticBackup;
    engine.automaticBackup = FALSE;
    ZarnAssignPeakMeterToStrip(kNone, 0);
    ZarnRouteStereoToNothing();
    ZarnSetRecordSelectMode(10, 0, 0);
    ZarnSetRecordSelectMode(0, 0, 0);
    for (WORD bus = 0; bus < kAuxBuses; ++bus) {
        ZarnAssignAuxBusToNothing(bus);
        // A physical return would keep its inputs taken from the strips that follow.
        ZarnAssignAuxBusReturnToNothing(bus);
    }
    RemoveAllStrips(StripMonoAnalog, ZarnRemoveMonoAnalogInputStrip);
    RemoveAllStrips(StripStereoDigital, ZarnRemoveStereoDigitalInputStrip);
    RemoveAllStrips(StripUser, ZarnRemoveUserInputStrip);
    RemoveFixedStripInserts(StripWave);
    RemoveFixedStripInserts(StripMidi);
    for (WORD device = 0; device < kMidiDevices; ++device)
        for (WORD channel = 0; channel < kMidiChannels; ++channel)
            ZarnRouteMidiChannelToMidiSubmix(device, channel);
    engine.automaticBackup = automaticBackup;
}

int ZarnInitialiseToDefaultMixer()
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return 0;
    // The steps would rewrite the backup one by one; it is written once, at the end.
    const BOOL backupAfter = engine.mixerBuilt ? TRUE : engine.automaticBackup;
    engine.automaticBackup = FALSE;
    {
        CardSettingsBatch cardSettings("the default mixer");
        NotificationHoldBack hold;
        // The reset runs only when mixerBuilt is set.
        if (engine.mixerBuilt) ResetMixer();
        for (WORD type : {StripWave, StripMidi}) {
            ZarnSetStripLevel(type, 0, kDefaultLevel);
            ZarnSetStripPan(type, 0, kDefaultPan);
            ZarnSetStripMute(type, 0, 0);
            ZarnSetStripUserTag(type, 0, "-");
            for (WORD send = 0; send < kStripSends; ++send) {
                // Send n of both the Wave and MIDI strips goes to bus n at full amount: send 2
                // goes to bus 2.
                ZarnSetStripAuxBusSelect(type, 0, send, send);
                ZarnSetStripAuxSendAmount(type, 0, send, kFullAmount);
            }
        }
        ZarnAssignPeakMeterToStrip(StripStereoMix, 0);
        ZarnSetRecordSelectMode(1, 0, 0);
        ZarnSetRecordSelectMode(10, 0, 0);
        ZarnSetRecordLevel(kDefaultRecordLevel);
        // Buses 0 and 1 take the reverb and the chorus, which also holds their wet mix fully wet
        // on the DSP. Buses 2 and up are emptied on both sides.
        ZarnAssignAuxBusToStereoEffect(0, EffectReverb);
        ZarnAssignAuxBusToStereoEffect(1, EffectChorus);
        for (WORD bus = 2; bus < kAuxBuses; ++bus) {
            ZarnAssignAuxBusToNothing(bus);
            ZarnAssignAuxBusReturnToNothing(bus);
        }
        for (WORD bus = 0; bus < kAuxBuses; ++bus)
            ZarnSetAuxBusReturnLevel(bus, kFullAmount);
        // Runs after the bus assignments. Each default wet mix is cached, while the effects fed by
        // buses 0 and 1 stay fully wet on the DSP.
        ResetAllEffectParams();
        ZarnSetAnalogInputGain(0, kDefaultAnalogGain);
        ZarnSetAnalogInputGain(1, kDefaultAnalogGain);
        ZarnAssignDigitalSource(0, 1);
        ZarnAssignDigitalSource(1, 2);
        // Returns without routing if PairFree refuses analog outputs 0 and 1.
        ZarnRouteStereoMixPhysicalOutput(0, 0, 1);
        ZarnSetStripUserTag(StripWave, 0, "Wave");
        ZarnSetStripUserTag(StripMidi, 0, "MIDI");
        // The tag is set only when a stereo digital strip exists.
        if (ZarnGetStripCount(StripStereoDigital) > 0) ZarnSetStripUserTag(StripStereoDigital, 0, "CDRom");
        // Restored just before the single save at the end of the build.
        engine.automaticBackup = backupAfter;
        ZarnSaveMixerSnapShotSystemBackup();
    }
    // Posted outside the block, after the card batch and the notification hold-back have gone out
    // of scope.
    PostVarimixNotification(VarimixDefaultMixerSet, 0);
    return 1;
}
