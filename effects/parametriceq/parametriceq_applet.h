#pragma once
// CParametricEqApplet ("Zarn Parametric EQ"): one band with a centre
// frequency, a bandwidth in semitones and a boost or cut, run by the
// parametric "Eq1" program. The engine creates four instances and binds their
// parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order), each of which stores its value in the applet,
// recomputes the band and writes only the registers it can change:
//   0 "Center Frequency"  continuous 80..16000 Hz  -> 0x8004, 0x8005
//   1 "Bandwidth"         continuous 1..36 semitones -> 0x8004
//   2 "Gain"              continuous -15..15 dB    -> 0x8006, 0x8002, 0x8003, 0x8004
// Start rewrites all five registers from the current settings (OnStart).
//
// Threading: the band state and the register writes made from it are guarded
// by a lock of their own, taken inside the calling parameter's lock (or the
// applet's, for OnStart), so puts on different threads leave the registers
// computed from one state.

#include "effects/framework/fxprogram_applet.h"
#include "effects/parametriceq/parametriceq_program.h"

#include <mutex>

// Registers of the parametric "Eq1" program.
inline constexpr FxRegisterId kBandMix1 = 0x8002; // band part, (1 - A) / 2 / s
inline constexpr FxRegisterId kBandMix2 = 0x8003; // dry part, (1 + A) / 2 / s
inline constexpr FxRegisterId kBandWidthCoefficient = 0x8004;
inline constexpr FxRegisterId kBandCentreCoefficient = 0x8005; // -cos w
inline constexpr FxRegisterId kBandScale = 0x8006;             // -4 * s (see EqScaleWord)

// The five coefficients of the band, before the 1.31 conversion.
struct EqBandCoefficients {
    double mix1 = 0;
    double mix2 = 0;
    double scale = 0; // 4 * s
    double bandwidth = 0;
    double centre = 0;
};

class ZARN_MODULE_LOCAL CParametricEqApplet : public CFxProgramApplet<&ParametricEqProgram> {
  public:
    // Store one setting, recompute the band and write the registers the setting
    // changes through `program` (the calling parameter's program interface);
    // every write is made whatever the others return; the last one's result.
    HRESULT SetCentre(IFxProgram* program, double hertz);
    HRESULT SetBandwidth(IFxProgram* program, double semitones);
    HRESULT SetGain(IFxProgram* program, double decibels);

    double Centre() const;
    double Bandwidth() const;
    double Gain() const;

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
    // Recomputes the band, then writes all five registers (scale, mix 1, mix 2,
    // bandwidth, centre). S_OK whatever the writes return: a band that could
    // not be written is no reason to keep the program from running.
    HRESULT OnStart() override;

  private:
    void ComputeBand();

    mutable std::mutex bandLock_;
    double centre_ = 0;
    double bandwidth_ = 0;
    double gain_ = 0;
    EqBandCoefficients band_;
};
