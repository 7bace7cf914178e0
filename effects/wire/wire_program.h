#pragma once
// The "Wire" DSP program of the wire applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_WireApplet = MakeGuid("{1114E1A0-A792-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView WireProgram();

const FxProgramDescription& WireProgramDescription();
