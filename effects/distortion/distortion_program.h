#pragma once
// The "Fuzz" DSP program of the distortion applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_DistortionApplet = MakeGuid("{1CECD4E0-A78F-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView DistortionProgram();

const FxProgramDescription& DistortionProgramDescription();
