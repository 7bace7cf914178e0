#pragma once
// The "RadeDari" DSP program of the compressor applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_CompressorApplet = MakeGuid("{3DC379E0-AC7F-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView CompressorProgram();

const FxProgramDescription& CompressorProgramDescription();
