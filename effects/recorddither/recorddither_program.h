#pragma once
// The "Record Dither" DSP program of the record-dither applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_RecordDitherApplet = MakeGuid("{AD532800-AEA5-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView RecordDitherProgram();

const FxProgramDescription& RecordDitherProgramDescription();
