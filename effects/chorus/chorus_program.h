#pragma once
// The "Chorus" DSP program of the chorus applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_ChorusApplet = MakeGuid("{62422D20-9E88-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView ChorusProgram();

const FxProgramDescription& ChorusProgramDescription();
