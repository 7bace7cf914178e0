#pragma once
// CDistortionApplet ("Zarn Distortion", short name "Fuzz"): a pre low-pass,
// a fuzz stage whose edge is a whole number of the "Fuzz" program, a
// band-pass post EQ and an output level. The engine creates one instance and
// binds its five parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order, all continuous):
//   0 "Edge"                     0..100 %       -> 0x8007 (edge index 2..30)
//   1 "Gain"                     -60..0 dB      -> 0x8004 (level), ramped
//   2 "Pre Lowpass Cutoff"       100..8000 Hz   -> 0x8005, 0x8006
//   3 "Post EQ Center Frequency" 100..8000 Hz   -> 0x8002, then 0x8004, ramped
//   4 "Post EQ Bandwidth"        100..8000 Hz   -> 0x8003, then 0x8004, ramped
//
// The output level is gain x normalisation. The normalisation makes up for
// the post EQ's loss and for the loudness of the edge setting (a table by
// edge index); it is recomputed only by a post-EQ change. So a change of Edge
// alone does not touch the level: its compensation takes effect at the next
// change of the post-EQ centre or bandwidth, and a Gain change keeps the
// normalisation last computed.
//
// Threading: the applet's state (edge index, post-EQ centre and bandwidth,
// normalisation, gain) and the register writes made from it are guarded by a
// lock of their own, taken inside the calling parameter's lock and held only
// over the computation and its host calls.

#include "effects/distortion/distortion_program.h"
#include "effects/framework/fxprogram_applet.h"

#include <mutex>

// Registers of "Fuzz" that the parameters write.
inline constexpr FxRegisterId kFuzzPostEqCentre = 0x8002;
inline constexpr FxRegisterId kFuzzPostEqBandwidth = 0x8003;
inline constexpr FxRegisterId kFuzzLevel = 0x8004;
inline constexpr FxRegisterId kFuzzPreInput = 0x8005;
inline constexpr FxRegisterId kFuzzPreFeedback = 0x8006;
inline constexpr FxRegisterId kFuzzEdge = 0x8007;

class ZARN_MODULE_LOCAL CDistortionApplet : public CFxProgramApplet<&DistortionProgram> {
  public:
    // Each stores its part of the state and writes through `program` (the
    // calling parameter's program interface); the result of the last write.
    // Edge: the edge index trunc(0.29 x + 2) to 0x8007 as a plain integer.
    HRESULT SetEdge(IFxProgram* program, double percent);
    // Gain: the level with the stored normalisation to 0x8004.
    HRESULT SetGain(IFxProgram* program, double decibels);
    // Post EQ: its own coefficient, then the level with the normalisation
    // recomputed from centre, bandwidth and edge index.
    HRESULT SetPostEqCentre(IFxProgram* program, double hertz);
    HRESULT SetPostEqBandwidth(IFxProgram* program, double hertz);

    LONG EdgeIndex() const;
    double Normalisation() const;

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;

  private:
    enum class PostEqPart { Centre, Bandwidth };
    // Under stateLock_.
    HRESULT UpdatePostEq(IFxProgram* program, PostEqPart changed);
    HRESULT WriteLevel(IFxProgram* program);

    mutable std::mutex stateLock_;
    LONG edgeIndex_ = 0;
    double centre_ = 0;    // Hz
    double bandwidth_ = 0; // Hz
    double normalisation_ = 0;
    double gain_ = 0; // linear
};
