#pragma once
// The "Auto Wah" DSP program of the auto-wah applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_AutoWahApplet = MakeGuid("{66571EC0-A7C0-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView AutoWahProgram();

const FxProgramDescription& AutoWahProgramDescription();
