#pragma once
// The "echo1" DSP program of the stereo echo applet class: the record the library
// stores (CLSID, image, host byte count) and the description it is built from.

#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_StereoEchoApplet = MakeGuid("{262AC100-9EF4-11D1-B253-00A024D13CE1}");

// The stored record: GetProgram returns .image, GetProgramSize .hostSize.
FxProgramView StereoEchoProgram();

const FxProgramDescription& StereoEchoProgramDescription();
