#pragma once
// MixerUpdateHint: what the document tells its views (the main mixer view,
// the internal-sources list, the effect editor views) through
// UpdateAllViews(nullptr, hint, pHint). The sender is always null. The
// pointer is valid only during the call; read it there, never keep it.
//
// For every hint but 1134 the pointer is a `const VarimixEventParam*` (a
// DWORD), the engine event's parameter as received; HintParam() reads it and
// engine/varimix_events.h unpacks it (VarimixParamLow/High, VarimixParamByte).
// Before a hint that names a strip, an effect, a bus or a MIDI channel leaves
// the document, the document has checked that it holds that strip (or that
// the index lies in its table): a view may index its own arrays with it once
// it has checked them against its own windows.
//
// | hint | name                         | pHint                                                 |
// |------|------------------------------|-------------------------------------------------------|
// |    2 | DefaultMixerSet              | null; strip windows go, 1133 follows                  |
// |    3 | MixerSnapshotLoaded          | null; strip windows go, 1133 follows                  |
// |    4 | EffectSnapshotLoaded         | null; effect values already reloaded                  |
// |    5 | StripCreated                 | words {StripType, strip index}; the set exists        |
// |    6 | StripRemoved                 | words {StripType, strip index}; the set still exists  |
// |   10 | UserTagChanged               | words {StripType, strip index}                        |
// |   13 | InsertAdded                  | bytes {type, index, channel, position}                |
// |   14 | InsertRemoved                | bytes {type, index, channel, position}                |
// |   16 | StereoMixRoutingChanged      | bytes {routed, digital, left output, right output}    |
// |   18 | AuxBusRoutingChanged         | words {bus, side: 0 send, 1 return}                   |
// |   20 | RecordSelectChanged          | low word mode, byte 2 value a, byte 3 value b         |
// |   23 | MidiSubmixRoutingChanged     | words {device, MIDI channel}                          |
// |   24 | MidiUserSourceRoutingChanged | words {device, MIDI channel}                          |
// |   26 | EffectParamChanged           | words {EffectId, parameter index}                     |
// | 1128 | StripAttributeChanged        | bytes {type, index, attribute 2 mute / 3 bus, send}   |
// | 1133 | MixerReloaded                | null; the sets are rebuilt: rebuild the strip windows |
// | 1134 | RevealInsertedEffect         | `const InsertLocationHint*`                           |
// | 1135 | MixerReset                   | null                                                  |
// | 1136 | MixerResyncing               | null; as 2 and 3 without their meaning, 1133 follows  |
//
// 1136 is the document's own: an engine event named something the document
// does not hold (a strip it has no set for, a bus past its table), so it
// drops its strip sets and reads the whole mixer again. Views treat it as
// they treat 2 and 3 (drop the strip windows that show the sets); the effect
// editors ignore it.

#include "platform/base/types.h"
#include "varimix/varimix_events.h"

enum MixerUpdateHint : LPARAM {
    HintDefaultMixerSet = 2,
    HintMixerSnapshotLoaded = 3,
    HintEffectSnapshotLoaded = 4,
    HintStripCreated = 5,
    HintStripRemoved = 6,
    HintUserTagChanged = 10,
    HintInsertAdded = 13,
    HintInsertRemoved = 14,
    HintStereoMixRoutingChanged = 16,
    HintAuxBusRoutingChanged = 18,
    HintRecordSelectChanged = 20,
    HintMidiSubmixRoutingChanged = 23,
    HintMidiUserSourceRoutingChanged = 24,
    HintEffectParamChanged = 26,
    HintStripAttributeChanged = 1128,
    HintMixerReloaded = 1133,
    HintRevealInsertedEffect = 1134,
    HintMixerReset = 1135,
    HintMixerResyncing = 1136,
};

// The pHint of hint 1134: where an effect was inserted (usage type: a
// StripType, or 6 for an aux bus).
struct InsertLocationHint {
    WORD usageType = 0;
    WORD usageIndex = 0;
    WORD channel = 0;
};

// The event parameter a hint carries; 0 for a null pHint.
inline VarimixEventParam HintParam(const void* pHint)
{
    return pHint ? *static_cast<const VarimixEventParam*>(pHint) : 0;
}
