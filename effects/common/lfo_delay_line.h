#pragma once
// CLfoDelayLine: the state and the DSP updates that the chorus and the
// flanger share. Both programs run a modulated delay line: an LFO (two
// oscillator states 0x800B/0x800C advanced by the rate 0x8008, giving the
// outputs 0x8009/0x800A) moves the read taps around a centre tap by up to the
// excursion 0x8005. The applet keeps four values (waveform, frequency, delay,
// depth) that several parameters write, and turns them into register,
// instruction and tap writes here.
//
// Every update returns the result of its last host call; earlier calls are
// made whatever they return. The program is the calling parameter's (read
// under that parameter's lock, so no applet lock is taken inside it). Callers
// serialise the updates of one applet (the engine calls from one thread).

#include "platform/base/wide.h"
#include "platform/card/fxhost.h"

#include <array>
#include <span>

inline constexpr FxRegisterId kLfoFeedbackRegister = 0x8004;
inline constexpr FxRegisterId kLfoExcursionRegister = 0x8005;
inline constexpr FxRegisterId kLfoRateRegister = 0x8008;
inline constexpr FxRegisterId kLfoOutputRegister1 = 0x8009;
inline constexpr FxRegisterId kLfoOutputRegister2 = 0x800A;
inline constexpr FxRegisterId kLfoStateRegister = 0x800B; // and 0x800C

// The waveform choice: 0 sinusoid, any other value triangle.
inline constexpr DWORD kLfoSinusoid = 0;
inline constexpr DWORD kLfoTriangle = 1;

// The oscillator code at instructions 4 to 9 for one waveform, and the start
// values of its two states.
inline constexpr DWORD kLfoFirstPatchInstruction = 4;
struct LfoWaveformPatch {
    std::array<FxInstruction, 6> code;
    std::array<DWORD, 2> states;
};
inline constexpr LfoWaveformPatch kLfoSinusoidPatch{
    {{
        {0x00, 0x800B, 0x800B, 0x8008, 0x800C},
        {0x01, 0x800C, 0x800C, 0x8008, 0x800B},
        {0x00, 0x8009, 0x800B, 0x0040, 0x0040},
        {0x00, 0x800A, 0x800C, 0x0040, 0x0040},
        {0x00, 0x0040, 0x0040, 0x0040, 0x0040},
        {0x00, 0x0040, 0x0040, 0x0040, 0x0040},
    }},
    {0, 0x7FFFFFFF},
};
inline constexpr LfoWaveformPatch kLfoTrianglePatch{
    {{
        {0x03, 0x800B, 0x800B, 0x8008, 0x004E},
        {0x03, 0x800C, 0x800C, 0x8008, 0x004E},
        {0x09, 0x8009, 0x800B, 0x800B, 0x0040},
        {0x09, 0x800A, 0x800C, 0x800C, 0x0040},
        {0x04, 0x8009, 0x004E, 0x8009, 0x0042},
        {0x04, 0x800A, 0x004E, 0x800A, 0x0042},
    }},
    {0, 0x40000000},
};

// The left/right phase difference of the LFO: by choice, its text and the four
// program words that select which LFO output (and which sign) the two read
// taps follow: the opcode and operand 2 of instructions 16 and 19.
inline constexpr std::array<FxProgramLocation, 4> kLfoPhaseLocations{0x0010, 0x4010, 0x0013, 0x4013};
struct LfoPhaseChoice {
    const WCHAR* text;
    std::array<DWORD, 4> words; // at kLfoPhaseLocations, in that order
};
inline constexpr std::array<LfoPhaseChoice, 5> kLfoPhaseChoices{{
    {u"-180 Degrees", {0, 0x8009, 1, 0x8009}},
    {u"-90 Degrees", {0, 0x8009, 1, 0x800A}},
    {u"0 Degrees", {0, 0x8009, 0, 0x8009}},
    {u"90 Degrees", {0, 0x8009, 0, 0x800A}},
    {u"180 Degrees", {1, 0x8009, 0, 0x8009}},
}};
inline constexpr std::array<const WCHAR*, 5> kLfoPhaseTexts{
    kLfoPhaseChoices[0].text, kLfoPhaseChoices[1].text, kLfoPhaseChoices[2].text,
    kLfoPhaseChoices[3].text, kLfoPhaseChoices[4].text,
};

// A read tap that follows the delay: its address register and its distance in
// samples beyond the delay.
struct LfoDelayTap {
    FxRegisterId reg;
    double offset;
};

class CLfoDelayLine {
  public:
    // The taps that UpdateDelay moves, in call order; the array must outlive
    // the line (a static table).
    explicit CLfoDelayLine(std::span<const LfoDelayTap> taps) : taps_(taps) {}

    void SetWaveform(DWORD waveform) { waveform_ = waveform; }
    void SetFrequency(double hertz) { frequency_ = hertz; }
    void SetDelay(double milliseconds) { delay_ = milliseconds; }
    void SetDepth(double fraction) { depth_ = fraction; }

    // The rate word for the waveform and frequency, ramped into 0x8008.
    HRESULT UpdateLfoRate(IFxProgram* program) const;
    // The waveform's code into instructions 4 to 9, the rate for it, then the
    // oscillator states (the result returned).
    HRESULT UpdateLfoWaveform(IFxProgram* program) const;
    // The excursion (delay times depth) ramped into 0x8005.
    HRESULT UpdateLfoDepth(IFxProgram* program) const;
    // The excursion written at once (its ramp stopped), then every tap.
    HRESULT UpdateDelay(IFxProgram* program) const;

    // The four phase words of a choice (0..4); E_INVALIDARG for another value.
    static HRESULT WritePhase(IFxProgram* program, INT choice);

  private:
    // The excursion in delay-line address units (11 fraction bits).
    DWORD ExcursionWord() const;

    std::span<const LfoDelayTap> taps_;
    DWORD waveform_ = 0;
    double frequency_ = 0;
    double delay_ = 0;
    double depth_ = 0;
};
