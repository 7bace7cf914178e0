#pragma once
// What a channel strip calls an aux bus: the short label on a send's bus
// button and the longer name in the bus menu, both from where the bus's send
// goes (CMixerEngineCalls::GetAuxBusSendRouting). Answers string ids of the
// mixer's texts; 0 means no text.

#include "platform/base/types.h"

// Where a bus's send goes.
struct AuxBusSendRoute {
    int kind = -1;    // 0 nothing, 1 an effect, 2 a physical output pair, -1 unknown
    int digital = 0;  // outputs: 1 digital, 0 analog
    WORD value = 0;   // the effect, or the first output of the pair
};

// What else decides the words: the engine records this bus, and the
// multi-out card is in.
struct AuxBusLabelContext {
    bool recordSource = false;
    bool multiOutCard = false;
};

UINT AuxBusButtonLabelId(const AuxBusSendRoute& route, const AuxBusLabelContext& context);
UINT AuxBusMenuNameId(const AuxBusSendRoute& route, const AuxBusLabelContext& context);
