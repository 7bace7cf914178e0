#pragma once
// The "Stereo Flanger" DSP program of the flanger applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_FlangerApplet = MakeGuid("{457DA0A0-A17D-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView FlangerProgram();

const FxProgramDescription& FlangerProgramDescription();
