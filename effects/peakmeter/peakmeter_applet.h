#pragma once
// CPeakMeterApplet ("Zarn Peak Meter"): holds the largest level seen at its
// one input in register 0x8001 until the engine fetches it. A put of a
// non-zero value into "Fetch and reset" reads and clears the register in one
// step and stores the level, in dB, in the output-only "Peak", announcing it
// to Peak's sinks; the engine then reads "Peak" with get_Value. The engine
// creates two of them (left and right).
//
// Ports: input 0 "In". Parameters, in order:
//   0 "Fetch and reset"  action 0..1, default 0, text "Unimplemented"
//   1 "Peak"             integer -186..0 dB, default -186, output-only 1, "%d dB"

#include "effects/framework/fxprogram_applet.h"
#include "effects/peakmeter/peakmeter_program.h"

// The register where the program holds the peak (0x7FFFFFFF at full scale).
inline constexpr FxRegisterId kPeakMeterHoldRegister = 0x8001;

// The level in dB of a hold-register word taken as unsigned:
// trunc((word - 0x7FFFFFFF) * 186 / 0x7FFFFFFF), unclamped, so 0x7FFFFFFF
// gives 0 dB, 0 gives -186 dB and 0xFFFFFFFF +186 dB.
INT PeakWordToDecibels(DWORD word);

class CPeakParam;

class ZARN_MODULE_LOCAL CPeakMeterApplet : public CFxProgramApplet<&PeakMeterProgram> {
  public:
    // Reads the hold register of `program` and clears it, then stores the
    // level in "Peak" and notifies Peak's sinks. When the read fails nothing
    // is cleared and "Peak" keeps its value: a lost peak or a garbage level
    // would be worse than a late one. Returns the read's failure, else S_OK.
    HRESULT FetchAndReset(IFxProgram* program);

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;

  private:
    CPeakParam* peak_ = nullptr; // owned by the framework
};
