#pragma once
// The "PitchShift" DSP program of the pitch shifter applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_PitchShifterApplet = MakeGuid("{19D2A8A0-9EF4-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView PitchShifterProgram();

const FxProgramDescription& PitchShifterProgramDescription();
