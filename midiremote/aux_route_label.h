#pragma once
// What the remote control shows above an aux return or send: where that aux
// bus goes. "N/R" for nowhere, the effect's short name ("Rvrb", "Chor"...),
// or the physical output pair ("D1", "A1+2"...). Window thread.

#include "platform/afx/afx_string.h"
#include "platform/base/types.h"

class CVarimixConnection;

// "-" when there is no engine to ask.
CString AuxRouteLabel(CVarimixConnection& engine, WORD bus);
// The short name of an effect id (its low 16 bits); "-" for an unknown one.
CString EffectShortName(DWORD effectId);
// A physical output pair by its first output (low 16 bits).
CString OutputPairLabel(BOOL isDigital, DWORD firstOutput);
