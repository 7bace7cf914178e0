#pragma once
// CRecordDitherApplet ("Zarn Record Dither"): the stereo stage in front of the
// host's recording channels. Both channels are scaled by one recording level
// and dithered. The engine creates one.
//
// Its registry description is "Zarn Host Record and Dither" (the Algolib
// table); its own long name, which GetInfo reports, is "Zarn Record Dither".
//
// Ports: inputs 0 "Left" and 1 "Right", outputs 0 "Left" and 1 "Right".
// Parameter 0 "Recording Level": continuous 0..1 (linear gain), step 0.1,
// default 1, text "%g"; each put and the default at load make one ramped
// write of DspFraction(level) to register 0x8002.

#include "effects/framework/fxprogram_applet.h"
#include "effects/recorddither/recorddither_program.h"

inline constexpr FxRegisterId kRecordDitherLevelRegister = 0x8002;

class ZARN_MODULE_LOCAL CRecordDitherApplet : public CFxProgramApplet<&RecordDitherProgram> {
  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
};
