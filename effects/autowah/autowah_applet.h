#pragma once
// CAutoWahApplet ("Zarn Auto Wah"): sweeps a band filter of the "Auto Wah"
// program with the envelope of its input. The engine creates one instance and
// binds its seven parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order):
//   0 "Envelope Response"     toggle      Normal / Inverted   -> instructions 4 and 8
//   1 "Envelope Sensitivity"  integer     -12..18 dB, step 6  -> operand 3 of instruction 3
//   2 "Attack Time"           continuous  0..500 ms           -> 0x8005
//   3 "Release Time"          continuous  10..1000 ms         -> 0x8006
//   4 "Range"                 continuous  0..100 %            -> 0x8007
//   5 "Base Center Frequency" continuous  80..2400 Hz         -> 0x8003, ramped
//   6 "Bandwidth"             continuous  1..800 Hz           -> 0x8004, ramped
//
// The envelope response switches between two forms of instructions 4 and 8:
// right after its program is loaded (OnPostLoad) the applet reads both
// instructions and keeps them with a variant of each that writes its result
// to a constant, which disables it. "Inverted" runs instruction 4 as loaded
// and disables 8; "Normal" disables 4 and runs 8 as loaded. The kept forms are
// written back, never read again, until the next Load.
//
// A read that fails leaves its instruction's kept forms zeroed and unread; the
// response then skips that instruction rather than writing a made-up one, and
// reports the read's failure. The Load itself still succeeds: the rest of the
// effect works with the image's own instruction in place.
//
// Threading: the kept forms are guarded by a lock of their own (a leaf lock,
// never held across a host call): OnPostLoad stores them under the applet
// lock, the response parameter reads them under its own lock.

#include "effects/autowah/autowah_program.h"
#include "effects/framework/fxprogram_applet.h"

#include <mutex>

// Registers and program words of "Auto Wah" that the parameters write.
inline constexpr FxRegisterId kWahCentre = 0x8003;
inline constexpr FxRegisterId kWahBandwidth = 0x8004;
inline constexpr FxRegisterId kWahAttack = 0x8005;
inline constexpr FxRegisterId kWahRelease = 0x8006;
inline constexpr FxRegisterId kWahRange = 0x8007;
// Operand 3 of instruction 3: the constant the sensed signal is multiplied by.
inline constexpr FxProgramLocation kWahSensitivity = FxLocation(kFxFieldOperand3, 3);
// The instructions that make the control signal: 1 - envelope (inverted) and
// the envelope itself (normal).
inline constexpr DWORD kWahInvertedInstruction = 4;
inline constexpr DWORD kWahNormalInstruction = 8;

// One instruction form the applet keeps: the record and the result of the
// read it came from (a failure: the record is zeroed and must not be written).
struct KeptInstruction {
    FxInstruction instruction{};
    HRESULT readResult = E_UNEXPECTED; // unread until the first Load

    bool IsRead() const { return SUCCEEDED(readResult); }
};

// The four forms OnPostLoad keeps.
struct WahInstructionForms {
    KeptInstruction inverted;    // instruction 4 as loaded
    KeptInstruction invertedOff; // instruction 4 disabled
    KeptInstruction normal;      // instruction 8 as loaded
    KeptInstruction normalOff;   // instruction 8 disabled
};

class ZARN_MODULE_LOCAL CAutoWahApplet : public CFxProgramApplet<&AutoWahProgram> {
  public:
    // Writes instruction 4, then instruction 8, in the forms of the response
    // (0 normal, otherwise inverted) through `program`. A form whose read
    // failed is not written; the result is then that read's failure, otherwise
    // the result of the last write.
    HRESULT WriteEnvelopeResponse(IFxProgram* program, INT response) const;

    // The kept forms (for diagnostics and tests).
    WahInstructionForms KeptForms() const;

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
    // Reads instructions 4 and 8 and builds their disabled variants. Always
    // S_OK: a failed read only marks its forms unread.
    HRESULT OnPostLoad() override;

  private:
    mutable std::mutex formsLock_;
    WahInstructionForms forms_;
};
