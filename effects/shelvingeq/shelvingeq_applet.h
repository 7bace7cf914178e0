#pragma once
// CShelvingEqApplet ("Zarn Shelving EQ"): a low or high shelf at a cutoff
// frequency with a boost or cut, run by the shelving "Eq1" program. The
// engine creates four instances and binds their parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order), each of which stores its value in the applet
// and rewrites the shelf:
//   0 "Shelving Type"     toggle 0..1 ("Low Shelving", "High Shelving")
//   1 "Cutoff Frequency"  continuous 80..16000 Hz
//   2 "Gain"              continuous -15..15 dB
//
// Threading: the shelf state and the four register writes made from it are
// guarded by a lock of their own, taken inside the calling parameter's lock,
// so puts on different threads leave the registers computed from one state.

#include "effects/framework/fxprogram_applet.h"
#include "effects/shelvingeq/shelvingeq_program.h"

#include <mutex>

// Registers of the shelving "Eq1" program.
inline constexpr FxRegisterId kShelfMix1 = 0x8002; // shelf part, (A - 1) / 2 / s, negated for a high shelf
inline constexpr FxRegisterId kShelfMix2 = 0x8003; // dry part, (1 + A) / 2 / s
inline constexpr FxRegisterId kShelfCoefficient = 0x8004; // all-pass coefficient
inline constexpr FxRegisterId kShelfScale = 0x8005;       // -4 * s (see EqScaleWord)

class ZARN_MODULE_LOCAL CShelvingEqApplet : public CFxProgramApplet<&ShelvingEqProgram> {
  public:
    // Store one setting, then compute the shelf from the stored settings and
    // write, through `program` (the calling parameter's program interface)
    // and in order, the scale, mix 1, mix 2 and the coefficient; every write
    // is made whatever the others return; the result of the last one. Before
    // the cutoff has been set (0 Hz) the coefficient has no value and is
    // written as 0.
    HRESULT SetShelvingType(IFxProgram* program, LONG type);
    HRESULT SetCutoff(IFxProgram* program, double hertz);
    HRESULT SetGain(IFxProgram* program, double decibels);

    // 0 low shelf, any other value high shelf.
    LONG ShelvingType() const;
    double Cutoff() const;
    double Gain() const;

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;

  private:
    HRESULT WriteShelf(IFxProgram* program);

    mutable std::mutex shelfLock_;
    LONG type_ = 0;
    double cutoff_ = 0;
    double gain_ = 0;
};
