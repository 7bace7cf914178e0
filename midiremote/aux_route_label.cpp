/*
 * Builds an aux bus label by asking the engine in a fixed order: first whether the bus goes
 * nowhere, then whether it goes to an effect. Only when both are denied is it read as a physical
 * output, and the two table functions name the result.
 */
#include "midiremote/aux_route_label.h"

#include "midiremote/varimix_connection.h"

CString EffectShortName(DWORD effectId)
{
    static const char* const kNames[] = {"Rvrb",  "Chor",  "Flan",  "Echo",  "Wah",   "Ptch",  "Dist",  "Comp",
                                         "ShEQ1", "ShEQ2", "ShEQ3", "ShEQ4", "PrEQ1", "PrEQ2", "PrEQ3", "PrEQ4"};
    const WORD id = static_cast<WORD>(effectId);
    // Only the low 16 bits index the 16 names, so 0x00010003 gives "Echo".
    return id < std::size(kNames) ? kNames[id] : "-";
}

CString OutputPairLabel(BOOL isDigital, DWORD firstOutput)
{
    const WORD first = static_cast<WORD>(firstOutput);
    if (isDigital) return first == 0 ? "D1" : first == 2 ? "D2" : "D";
    // A first output other than 0, 2 or 4 falls back to the bare "A"; digital pairs other than 0
    // and 2 fall back to "D".
    return first == 0 ? "A1+2" : first == 2 ? "A5+6" : first == 4 ? "A7+8" : "A";
}

CString AuxRouteLabel(CVarimixConnection& engine, WORD bus)
{
    if (!engine.IsConnected()) return "-";
    if (engine.Call(&IZarnVarimix::ZarnIsAuxBusConnectedToNothing, bus) == S_OK) return "N/R";
    if (engine.Call(&IZarnVarimix::ZarnIsAuxBusConnectedToEffect, bus) == S_OK) {
        WORD effect = 0;
        engine.Call(&IZarnVarimix::ZarnGetAuxBusEffect, bus, &effect);
        return EffectShortName(effect);
    }
    int isDigital = 0;
    WORD first = 0, second = 0;
    engine.Call(&IZarnVarimix::ZarnIsAuxBusConnectedToPhysicalOutput, bus, &isDigital, &first, &second);
    return OutputPairLabel(isDigital, first);
}
