#pragma once
// CCompressorApplet ("Zarn Compressor"): a stereo-linked compressor with
// attack, release, threshold, ratio, make-up gain and a pre-delay, run by the
// "RadeDari" program. The engine creates one instance, binds its parameters by
// name and polls its meters: it puts 1 into "Update meters", which fetches and
// resets the program's two level holds into the output-only meters, and then
// reads "Input Meter" and "Reduction Meter".
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order):
//   0 "Attack Time"        continuous 0.1..500 msec  -> 0x8003 = 10^(-1 / (48 t)) as 1.31
//   1 "Release Time"       continuous 50..3000 msec  -> 0x8004, likewise
//   2 "Threshold"          continuous -60..0 dB      -> 0x8008, log word (2^26 per octave)
//   3 "Compression Ratio"  continuous 1..100         -> 0x8009 = 1 - 1 / ratio as 1.31
//   4 "Post Gain"          continuous -60..60 dB     -> 0x8006 fraction (ramped), 0x8005 integer
//   5 "Pre Delay"          continuous 0..4 msec      -> taps 0x8011 and 0x8013
//   6 "Update meters"      action 0..1               -> UpdateMeters on a non-zero put
//   7 "Input Meter"        continuous -90..0 dB, output-only
//   8 "Reduction Meter"    continuous 0..60 dB, output-only
//
// Threading: the meters are written and announced from the action's put,
// under the action's lock; each meter takes its own lock for its value and
// its sinks (lock order: action, then meter).

#include "effects/compressor/compressor_program.h"
#include "effects/framework/fxprogram_applet.h"

// Registers and read lines of "RadeDari" that the parameters use.
inline constexpr FxRegisterId kCompressorAttack = 0x8003;
inline constexpr FxRegisterId kCompressorRelease = 0x8004;
inline constexpr FxRegisterId kCompressorGainInteger = 0x8005;
inline constexpr FxRegisterId kCompressorGainFraction = 0x8006;
inline constexpr FxRegisterId kCompressorThreshold = 0x8008;
inline constexpr FxRegisterId kCompressorRatio = 0x8009;
// The largest input level since the last fetch (log word, 0x7FFFFFFF = 0 dB);
// reset to 0.
inline constexpr FxRegisterId kCompressorInputHold = 0x800A;
// The smallest gain since the last fetch (0x7FFFFFFF = no reduction); reset
// to 0x7FFFFFFF.
inline constexpr FxRegisterId kCompressorReductionHold = 0x800B;
inline constexpr FxRegisterId kCompressorLeftTap = 0x8011;
inline constexpr FxRegisterId kCompressorRightTap = 0x8013;

class ZARN_MODULE_LOCAL CCompressorApplet : public CFxProgramApplet<&CompressorProgram> {
  public:
    // Fetches each level hold of `program` and resets it, stores the level in
    // its meter (unclamped, possibly outside the meter's range) and then
    // notifies the meter's sinks: input meter first, reduction meter second.
    // A hold whose read fails is not reset and its meter keeps its value and
    // fires no event, so a failed read never loses a peak nor shows a level
    // that was not read. Returns the first failing host call's result, else S_OK.
    HRESULT UpdateMeters(IFxProgram* program);

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;

  private:
    CContinuousParam* inputMeter_ = nullptr;     // owned by the framework
    CContinuousParam* reductionMeter_ = nullptr; // owned by the framework
};
