#pragma once
// The "Eq1" DSP program of the parametric EQ applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_ParametricEqApplet = MakeGuid("{B35D19E0-A2F7-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView ParametricEqProgram();

const FxProgramDescription& ParametricEqProgramDescription();
