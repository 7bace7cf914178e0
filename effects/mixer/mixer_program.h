#pragma once
// The "Mixer" DSP program of the mixer applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_MixerApplet = MakeGuid("{9240CAA0-9978-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView MixerProgram();

const FxProgramDescription& MixerProgramDescription();
