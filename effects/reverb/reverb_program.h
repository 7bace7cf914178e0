#pragma once
// The "Halora" DSP program of the reverb applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_ReverbApplet = MakeGuid("{92D53D20-AE9A-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView ReverbProgram();

const FxProgramDescription& ReverbProgramDescription();
