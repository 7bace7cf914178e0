// Per-strip settings: level, pan, mute, user tag and the two aux sends.

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_mixer.h"
#include "engine/mixcore.h"
#include "engine/mixer/strip_access.h"
#include "engine/model/engine_state.h"

#include <cstring>

namespace {

// Strip attributes as the byte form of the Level/Pan/Mute/send events names them.
enum StripAttribute : BYTE {
    AttributeLevel = 0,
    AttributePan = 1,
    AttributeMute = 2,
    AttributeAuxBusSelect = 3,
    AttributeAuxSendAmount = 4,
};

// Packs type, index, attribute and an extra byte (the send index for the send events) into the
// byte parameter; type and index keep only their low bytes.
void PostStripEvent(DWORD code, WORD type, WORD index, BYTE attribute, BYTE extra = 0)
{
    PostVarimixNotification(
        code, VarimixParamBytes(static_cast<BYTE>(type), static_cast<BYTE>(index), attribute, extra));
}

// Calls the DSP setter for the strip's kind with the DSP number from FindStrip. The Wave and MIDI
// setters take no number, and an unknown type does nothing.
void PutLevel(WORD type, WORD number, WORD level)
{
    switch (type) {
    case StripMonoAnalog:
        return SetDspAnalogStripLevel(number, level);
    case StripStereoDigital:
        return SetDspDigitalStripLevel(number, level);
    case StripWave:
        return SetDspWaveStripLevel(level);
    case StripMidi:
        return SetDspMidiStripLevel(level);
    case StripUser:
        return SetDspUserStripLevel(number, level);
    default:
        return;
    }
}

// The pan follows the same dispatch as PutLevel.
void PutBalance(WORD type, WORD number, WORD pan)
{
    switch (type) {
    case StripMonoAnalog:
        return SetDspAnalogStripBalance(number, pan);
    case StripStereoDigital:
        return SetDspDigitalStripBalance(number, pan);
    case StripWave:
        return SetDspWaveStripBalance(pan);
    case StripMidi:
        return SetDspMidiStripBalance(pan);
    case StripUser:
        return SetDspUserStripBalance(number, pan);
    default:
        return;
    }
}

// The mute flag follows the same dispatch as PutLevel.
void PutMute(WORD type, WORD number, int mute)
{
    switch (type) {
    case StripMonoAnalog:
        return SetDspAnalogStripMute(number, mute);
    case StripStereoDigital:
        return SetDspDigitalStripMute(number, mute);
    case StripWave:
        return SetDspWaveStripMute(mute);
    case StripMidi:
        return SetDspMidiStripMute(mute);
    case StripUser:
        return SetDspUserStripMute(number, mute);
    default:
        return;
    }
}

// The MIDI strip's level and mute reach its two sends (the GM strips) by scaling.
void PutMidiSendLevels()
{
    // Each send is computed from the stored amount, level and mute, so this must run after the
    // record has taken the new level or mute.
    for (WORD send = 0; send < kStripSends; ++send)
        SetDspStripSendLevel(StripMidi, 0, send, ScaledMidiSendLevel(send));
}

// The Wave strip is selected on the DSP by its index in the send calls: only
// index 0 names it.
bool IsSendStrip(WORD type, WORD index, WORD send, StripFields& strip)
{
    // Types above user and send indices of kStripSends or more are refused before any strip
    // lookup.
    if (send >= kStripSends || type > StripUser) return false;
    if (type == StripWave && index != 0) return false;
    return FindStrip(type, index, strip);
}

} // namespace

// Unlike StripCountOf, this answers without checking that the model is built, and it counts the
// stereo mix as one strip.
WORD ZarnGetStripCount(WORD type)
{
    const EngineSharedState& engine = Engine();
    switch (type) {
    case StripMonoAnalog:
        return engine.monoStripCount;
    case StripStereoDigital:
        return engine.digitalStripCount;
    case StripUser:
        return engine.userStripCount;
    case StripWave:
    case StripMidi:
    case StripStereoMix:
        return 1;
    default:
        return 0;
    }
}

void ZarnSetStripLevel(WORD type, WORD index, WORD level)
{
    // The stereo mix has its own setter, which gets the index as given.
    if (type == StripStereoMix) return ZarnSetStereoMixLevel(index, level);
    StripFields strip;
    if (!FindStrip(type, index, strip)) return;
    // The pooled strips put and post even an unchanged level; Wave and MIDI do not.
    const bool single = type == StripWave || type == StripMidi;
    if (single && *strip.level == level) return;
    *strip.level = level;
    PutLevel(type, strip.dspNumber, level);
    // A muted MIDI strip already sends 0, so its scaled sends are redone only while it is unmuted.
    if (type == StripMidi && !*strip.mute) PutMidiSendLevels();
    PostStripEvent(VarimixLevel, type, index, AttributeLevel);
}

WORD ZarnGetStripLevel(WORD type, WORD index)
{
    if (type == StripStereoMix) return ZarnGetStereoMixLevel(index);
    StripFields strip;
    return FindStrip(type, index, strip) ? *strip.level : 0;
}

void ZarnSetStripPan(WORD type, WORD index, WORD pan)
{
    StripFields strip;
    // Unlike level, every kind skips an unchanged pan. FindStrip finds no stereo-mix strip, so a
    // stereo-mix pan is never stored.
    if (!FindStrip(type, index, strip) || *strip.pan == pan) return;
    *strip.pan = pan;
    PutBalance(type, strip.dspNumber, pan);
    PostStripEvent(VarimixPan, type, index, AttributePan);
}

WORD ZarnGetStripPan(WORD type, WORD index)
{
    // The stereo mix reads kNone because it has no pan, while an unknown strip reads 0.
    if (type == StripStereoMix) return kNone;
    StripFields strip;
    return FindStrip(type, index, strip) ? *strip.pan : 0;
}

void ZarnSetStripMute(WORD type, WORD index, int mute)
{
    if (type == StripStereoMix) return ZarnSetStereoMixMute(mute);
    StripFields strip;
    // Stored as 0 or 1: the snapshot keeps the flag in one byte.
    const DWORD flag = mute != 0 ? 1 : 0;
    // The comparison uses the 0/1 flag, so mute values 1 and 5 count as the same and the second
    // call does nothing.
    if (!FindStrip(type, index, strip) || *strip.mute == flag) return;
    *strip.mute = flag;
    PutMute(type, strip.dspNumber, static_cast<int>(flag));
    // Muting the MIDI strip drops its scaled sends to 0, and unmuting restores them.
    if (type == StripMidi) PutMidiSendLevels();
    PostStripEvent(VarimixMute, type, index, AttributeMute);
}

int ZarnGetStripMute(WORD type, WORD index)
{
    if (type == StripStereoMix) return ZarnGetStereoMixMute();
    StripFields strip;
    return FindStrip(type, index, strip) ? static_cast<int>(*strip.mute) : 0;
}

// The tag is stored through StoreStripTag with no check for an unchanged value, so every accepted
// call saves the snapshot backup and posts.
void ZarnSetStripUserTag(WORD type, WORD index, const char* tag)
{
    StripFields strip;
    if (!tag || !FindStrip(type, index, strip)) return;
    StoreStripTag(*strip.tag, tag);
    ZarnSaveMixerSnapShotSystemBackup();
    PostVarimixNotification(VarimixUserTag, VarimixParamWords(type, index));
}

void ZarnGetStripUserTag(WORD type, WORD index, char* buffer, int size)
{
    StripFields strip;
    // The buffer must hold kTagSize bytes. The copy stops at the first NUL or after kTagSize - 1
    // characters, so a written result is always terminated. On failure the buffer is left
    // untouched.
    if (!buffer || size < static_cast<int>(kTagSize) || !FindStrip(type, index, strip)) return;
    const std::size_t length = strnlen(*strip.tag, kTagSize - 1);
    std::memcpy(buffer, *strip.tag, length);
    buffer[length] = '\0';
}

void ZarnSetStripAuxBusSelect(WORD type, WORD index, WORD auxIndex, WORD auxBusSelect)
{
    StripFields strip;
    // The bus is range-checked before the strip lookup. Unlike a send amount, a bus change is
    // saved to the snapshot backup.
    if (auxBusSelect >= kAuxBuses || !IsSendStrip(type, index, auxIndex, strip)) return;
    if (strip.auxBusSelect[auxIndex] == auxBusSelect) return;
    strip.auxBusSelect[auxIndex] = auxBusSelect;
    SetDspStripSendAssign(type, strip.dspNumber, auxIndex, auxBusSelect);
    ZarnSaveMixerSnapShotSystemBackup();
    PostStripEvent(VarimixAuxBusSelect, type, index, AttributeAuxBusSelect, static_cast<BYTE>(auxIndex));
}

WORD ZarnGetStripAuxBusSelect(WORD type, WORD index, WORD auxIndex)
{
    StripFields strip;
    // kNone for a bad type, strip or send index.
    return IsSendStrip(type, index, auxIndex, strip) ? strip.auxBusSelect[auxIndex] : kNone;
}

void ZarnSetStripAuxSendAmount(WORD type, WORD index, WORD auxIndex, WORD sendAmount)
{
    StripFields strip;
    if (!IsSendStrip(type, index, auxIndex, strip) || strip.auxSendAmount[auxIndex] == sendAmount) return;
    strip.auxSendAmount[auxIndex] = sendAmount;
    // The MIDI strip's DSP send takes the amount just stored, scaled by its level and mute. Every
    // other strip takes the raw amount.
    const WORD value = type == StripMidi ? ScaledMidiSendLevel(auxIndex) : sendAmount;
    SetDspStripSendLevel(type, strip.dspNumber, auxIndex, value);
    PostStripEvent(VarimixAuxSendAmount, type, index, AttributeAuxSendAmount, static_cast<BYTE>(auxIndex));
}

WORD ZarnGetStripAuxSendAmount(WORD type, WORD index, WORD auxIndex)
{
    StripFields strip;
    return IsSendStrip(type, index, auxIndex, strip) ? strip.auxSendAmount[auxIndex] : kNone;
}
