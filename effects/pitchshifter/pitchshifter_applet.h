#pragma once
// CPitchShifterApplet ("Zarn Pitch Shifter"): transposes its input by whole
// semitones and cents with the sweeping delay of the "PitchShift" program, and
// mixes it through the host's wet mix. The engine creates one instance and
// binds its three parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order):
//   0 "Wet Mix"    continuous 0..100 %     -> the host's wet mix (default 100 %)
//   1 "Semitones"  integer    -12..12      -> both pitch registers
//   2 "Cents"      continuous -50..50      -> both pitch registers
//
// The applet keeps the transposition (semitones and cents) that both pitch
// parameters write, and turns it into the delay's sweep rate (0x8007) and the
// coefficient of the window oscillator that runs with it (0x8006).
//
// Threading: the transposition and the two register writes made from it are
// guarded by a lock of their own, taken inside the calling parameter's lock
// and never held across anything but the two host calls, so two pitch puts on
// different threads leave both registers computed from the same transposition.

#include "effects/framework/fxprogram_applet.h"
#include "effects/pitchshifter/pitchshifter_program.h"

#include <mutex>

// Registers of "PitchShift" that the pitch parameters write.
inline constexpr FxRegisterId kPitchOscillator = 0x8006;
inline constexpr FxRegisterId kPitchSweepRate = 0x8007;

class ZARN_MODULE_LOCAL CPitchShifterApplet : public CFxProgramApplet<&PitchShifterProgram> {
  public:
    // Store one part of the transposition, then rewrite both pitch registers
    // through `program` (the calling parameter's program interface), the
    // second whatever the first returns; the result of the second write.
    HRESULT SetSemitones(IFxProgram* program, double semitones);
    HRESULT SetCents(IFxProgram* program, double cents);

    double Semitones() const;
    double Cents() const;

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;

  private:
    HRESULT WritePitch(IFxProgram* program);

    mutable std::mutex pitchLock_;
    double semitones_ = 0;
    double cents_ = 0;
};
