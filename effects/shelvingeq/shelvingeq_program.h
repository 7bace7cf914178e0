#pragma once
// The "Eq1" DSP program of the shelving EQ applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_ShelvingEqApplet = MakeGuid("{37B4B080-A2F9-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView ShelvingEqProgram();

const FxProgramDescription& ShelvingEqProgramDescription();
