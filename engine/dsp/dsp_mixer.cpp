/*
 * Drives the mixer applet's parameters from the engine's mixer settings. BindMixerAppletParams
 * stores each named parameter in the engine's MixerAppletBinding. It also records the index of
 * each strip kind's first choice in "Strip Selection"; DropMixerAppletParams releases the
 * parameters and marks every choice missing. The setters turn engine values into variants and put
 * them into the bound parameters. For a strip, the strip is selected first, then its parameter is
 * put, because the level, balance, mute and send slots are single parameters shared by all strips.
 * Every put is skipped while DSP patching is disabled.
 */
#include "engine/dsp/dsp_mixer.h"

#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/effect_binding.h"
#include "engine/dsp/fxlink.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"

#include "effects/framework/fxinterfaces.h"

#include <iterator>

namespace {

// Levels run from 0 to 65535 and map onto 0.0 to 1.0: 65535 gives 1.0 and 32768 gives about 0.5.
constexpr double kLevelScale = 1.0 / 65535.0;
// Pan 0 gives -1.0, 32768 gives 0.0 and 65535 gives 65535/32768 - 1, about 0.99997.
constexpr double kPanScale = 1.0 / 32768.0;
// Marks a strip kind whose first choice was not found; PutOnStrip refuses every strip of that
// kind.
constexpr LONG kChoiceMissing = -1;

// A strip kind of the applet's list: its first choice and how many follow.
struct StripKind {
    // A pointer to the MixerStripChoices field that holds the kind's first selection index.
    LONG MixerStripChoices::*base;
    WORD count;
};
constexpr StripKind kAnalog{&MixerStripChoices::analog1, kMixerAnalogSlots};
constexpr StripKind kDigital{&MixerStripChoices::digital1, kMaxStereoDigitalStrips};
constexpr StripKind kWave{&MixerStripChoices::wave, 1};
constexpr StripKind kMidi{&MixerStripChoices::midi, 1};
constexpr StripKind kUser{&MixerStripChoices::fx1, kMaxUserStrips};
constexpr StripKind kGmReverb{&MixerStripChoices::gmReverb, 1};
constexpr StripKind kGmChorus{&MixerStripChoices::gmChorus, 1};
constexpr StripKind kAuxReturn{&MixerStripChoices::auxReturn1, kAuxBuses};

using ParamSlot = IFxParam* MixerAppletBinding::*;

CVariant LevelValue(WORD level)
{
    return CVariant(level * kLevelScale);
}

CVariant PanValue(WORD pan)
{
    return CVariant(pan * kPanScale - 1.0);
}

CVariant IntValue(LONG value)
{
    return CVariant(value);
}

void PutMaster(ParamSlot slot, const CVariant& value)
{
    if (!DspPatchingEnabled()) return;
    // A parameter that was not found at bind time is null and is silently skipped.
    if (IFxParam* param = Engine().mixer.*slot) param->put_Value(value);
}

// Selects strip `number` of the kind, then puts the value into the parameter.
void PutOnStrip(const StripKind& kind, WORD number, ParamSlot slot, const CVariant& value)
{
    if (!DspPatchingEnabled()) return;
    const MixerAppletBinding& mixer = Engine().mixer;
    const LONG base = mixer.choices.*kind.base;
    IFxParam* param = mixer.*slot;
    // Example: an analog base of 3 and strip 2 select choice 5, while strip numbers at or past the
    // kind's count are refused. Nothing is put when the selection or the target parameter is
    // missing.
    if (base == kChoiceMissing || number >= kind.count || !mixer.stripSelection || !param) return;
    mixer.stripSelection->put_Value(IntValue(base + number));
    param->put_Value(value);
}

// The strip kind and number that carry send `send` of a strip.
bool SendStrip(WORD stripType, WORD number, WORD send, StripKind& kind, WORD& stripNumber)
{
    // Every kind except MIDI keeps the caller's strip number; the MIDI case replaces it with 0
    // below.
    stripNumber = number;
    switch (stripType) {
    case StripMonoAnalog:
        kind = kAnalog;
        return true;
    case StripStereoDigital:
        kind = kDigital;
        return true;
    case StripWave:
        kind = kWave;
        return true;
    case StripUser:
        kind = kUser;
        return true;
    case StripMidi:
        // MIDI send 0 goes to strip 0 of GM Reverb and send 1 to strip 0 of GM Chorus.
        kind = send == 0 ? kGmReverb : kGmChorus;
        stripNumber = 0;
        return true;
    default:
        // Any other strip type has no send here, so both send setters do nothing for it.
        return false;
    }
}

// The MIDI strip's sends are the first sends of the two GM strips.
bool UsesFirstSend(WORD stripType, WORD send)
{
    // Example: analog strip 2, send 1 uses send2; MIDI send 1 uses send1 on the GM Chorus strip.
    return send == 0 || stripType == StripMidi;
}

LONG FindBaseChoice(const WCHAR* text, IFxParam* selection)
{
    const int index = FindParamChoice(text, selection);
    // The index from FindParamChoice is kept only when IsParamChoice confirms it names that text.
    return IsParamChoice(text, selection, index) ? index : kChoiceMissing;
}

// This array and kBoundParamNames are parallel: slot i is bound to the parameter named by entry i,
// so a new slot needs its name at the same position.
constexpr ParamSlot kBoundParams[] = {
    &MixerAppletBinding::masterVolumeLeft,
    &MixerAppletBinding::masterVolumeRight,
    &MixerAppletBinding::masterMute,
    &MixerAppletBinding::stripSelection,
    &MixerAppletBinding::mute,
    &MixerAppletBinding::level,
    &MixerAppletBinding::balance,
    &MixerAppletBinding::send1Assign,
    &MixerAppletBinding::send2Assign,
    &MixerAppletBinding::send1Level,
    &MixerAppletBinding::send2Level,
};
constexpr const char16_t* kBoundParamNames[] = {
    u"Master Volume Left",
    u"Master Volume Right",
    u"Master Mute",
    u"Strip Selection",
    u"Mute",
    u"Level",
    u"Balance",
    u"Send 1 Assign",
    u"Send 2 Assign",
    u"Send 1 Level",
    u"Send 2 Level",
};
// Catches a slot added without a name, or the reverse.
static_assert(std::size(kBoundParams) == std::size(kBoundParamNames));

} // namespace

void BindMixerAppletParams()
{
    // While patching is disabled, even the drop is skipped and any earlier binding stays in place.
    if (!DspPatchingEnabled()) return;
    // Hands every slot from an earlier bind to ReleaseParam before the slots are filled again.
    DropMixerAppletParams();
    MixerAppletBinding& mixer = Engine().mixer;
    mixer.applet = GetAppletInstance(AppletMixer);
    for (std::size_t i = 0; i < std::size(kBoundParams); ++i)
        mixer.*kBoundParams[i] = FindAppletParam(kBoundParamNames[i], mixer.applet);

    // Every base choice is looked up in the strip selection parameter just bound; that parameter
    // may be null.
    IFxParam* selection = mixer.stripSelection;
    mixer.choices.analog1 = FindBaseChoice(u"Analog 1", selection);
    mixer.choices.digital1 = FindBaseChoice(u"Digital 1", selection);
    mixer.choices.wave = FindBaseChoice(u"Wave", selection);
    mixer.choices.midi = FindBaseChoice(u"Midi", selection);
    mixer.choices.fx1 = FindBaseChoice(u"Fx 1", selection);
    mixer.choices.gmReverb = FindBaseChoice(u"GM Reverb", selection);
    mixer.choices.gmChorus = FindBaseChoice(u"GM Chorus", selection);
    mixer.choices.auxReturn1 = FindBaseChoice(u"Aux Return 1", selection);
}

void DropMixerAppletParams()
{
    MixerAppletBinding& mixer = Engine().mixer;
    for (ParamSlot slot : kBoundParams)
        ReleaseParam(mixer.*slot);
    mixer.applet = nullptr;
    // Every base choice becomes missing, so no strip setter acts until the next bind.
    mixer.choices = {kChoiceMissing, kChoiceMissing, kChoiceMissing, kChoiceMissing,
                     kChoiceMissing, kChoiceMissing, kChoiceMissing, kChoiceMissing};
}

void SetDspMasterVolumeLeft(WORD level)
{
    PutMaster(&MixerAppletBinding::masterVolumeLeft, LevelValue(level));
}
void SetDspMasterVolumeRight(WORD level)
{
    PutMaster(&MixerAppletBinding::masterVolumeRight, LevelValue(level));
}
void SetDspMasterMute(int mute)
{
    PutMaster(&MixerAppletBinding::masterMute, IntValue(mute));
}

void SetDspAnalogStripLevel(WORD slot, WORD level)
{
    PutOnStrip(kAnalog, slot, &MixerAppletBinding::level, LevelValue(level));
}
void SetDspAnalogStripBalance(WORD slot, WORD pan)
{
    PutOnStrip(kAnalog, slot, &MixerAppletBinding::balance, PanValue(pan));
}
void SetDspAnalogStripMute(WORD slot, int mute)
{
    PutOnStrip(kAnalog, slot, &MixerAppletBinding::mute, IntValue(mute));
}
void SetDspDigitalStripLevel(WORD number, WORD level)
{
    PutOnStrip(kDigital, number, &MixerAppletBinding::level, LevelValue(level));
}
void SetDspDigitalStripBalance(WORD number, WORD pan)
{
    PutOnStrip(kDigital, number, &MixerAppletBinding::balance, PanValue(pan));
}
void SetDspDigitalStripMute(WORD number, int mute)
{
    PutOnStrip(kDigital, number, &MixerAppletBinding::mute, IntValue(mute));
}
void SetDspWaveStripLevel(WORD level)
{
    PutOnStrip(kWave, 0, &MixerAppletBinding::level, LevelValue(level));
}
void SetDspWaveStripBalance(WORD pan)
{
    PutOnStrip(kWave, 0, &MixerAppletBinding::balance, PanValue(pan));
}
void SetDspWaveStripMute(int mute)
{
    PutOnStrip(kWave, 0, &MixerAppletBinding::mute, IntValue(mute));
}
void SetDspMidiStripLevel(WORD level)
{
    PutOnStrip(kMidi, 0, &MixerAppletBinding::level, LevelValue(level));
}
void SetDspMidiStripBalance(WORD pan)
{
    PutOnStrip(kMidi, 0, &MixerAppletBinding::balance, PanValue(pan));
}
void SetDspMidiStripMute(int mute)
{
    PutOnStrip(kMidi, 0, &MixerAppletBinding::mute, IntValue(mute));
}
void SetDspUserStripLevel(WORD number, WORD level)
{
    PutOnStrip(kUser, number, &MixerAppletBinding::level, LevelValue(level));
}
void SetDspUserStripBalance(WORD number, WORD pan)
{
    PutOnStrip(kUser, number, &MixerAppletBinding::balance, PanValue(pan));
}
void SetDspUserStripMute(WORD number, int mute)
{
    PutOnStrip(kUser, number, &MixerAppletBinding::mute, IntValue(mute));
}

void SetDspStripSendAssign(WORD stripType, WORD number, WORD send, WORD bus)
{
    StripKind kind{};
    WORD stripNumber = 0;
    // A send number at or past kStripSends, or a strip type without sends, ends the call before
    // any put.
    if (send >= kStripSends || !SendStrip(stripType, number, send, kind, stripNumber)) return;
    const ParamSlot slot =
        UsesFirstSend(stripType, send) ? &MixerAppletBinding::send1Assign : &MixerAppletBinding::send2Assign;
    // The bus number is put as an integer choice, unscaled.
    PutOnStrip(kind, stripNumber, slot, IntValue(bus));
}

void SetDspStripSendLevel(WORD stripType, WORD number, WORD send, WORD amount)
{
    StripKind kind{};
    WORD stripNumber = 0;
    if (send >= kStripSends || !SendStrip(stripType, number, send, kind, stripNumber)) return;
    const ParamSlot slot =
        UsesFirstSend(stripType, send) ? &MixerAppletBinding::send1Level : &MixerAppletBinding::send2Level;
    // The send amount is scaled like a level, 0 to 65535 onto 0.0 to 1.0.
    PutOnStrip(kind, stripNumber, slot, LevelValue(amount));
}

void SetDspAuxReturnLevel(WORD bus, WORD level)
{
    // The bus number picks among kAuxBuses strips counted from the "Aux Return 1" choice.
    PutOnStrip(kAuxReturn, bus, &MixerAppletBinding::level, LevelValue(level));
}
