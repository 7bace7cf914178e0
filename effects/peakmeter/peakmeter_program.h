#pragma once
// The "Peak Meter" DSP program of the peak meter applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_PeakMeterApplet = MakeGuid("{0D529460-A790-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView PeakMeterProgram();

const FxProgramDescription& PeakMeterProgramDescription();
