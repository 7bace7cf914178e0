#include "effects/common/lfo_delay_line.h"

#include "effects/framework/dsp_convert.h"

#include <cmath>

namespace {

// Delay-line addresses carry 11 fraction bits below the sample index.
constexpr unsigned kAddressFractionBits = 11;

const LfoWaveformPatch& PatchOf(DWORD waveform)
{
    return waveform == kLfoSinusoid ? kLfoSinusoidPatch : kLfoTrianglePatch;
}

// The triangle advances a 32-bit phase accumulator by the increment per
// sample; the sinusoid's coupled oscillator turns by the coefficient
// 2 sin(w / 2), a 1.31 fraction.
DWORD RateWord(DWORD waveform, double hertz)
{
    if (waveform != kLfoSinusoid) return DspTruncate(FrequencyToPhaseIncrement(hertz));
    return DspFraction(2 * std::sin(FrequencyToHalfAngle(hertz)));
}

} // namespace

HRESULT CLfoDelayLine::UpdateLfoRate(IFxProgram* program) const
{
    return program->WriteRegisterRamped(kLfoRateRegister, RateWord(waveform_, frequency_));
}

HRESULT CLfoDelayLine::UpdateLfoWaveform(IFxProgram* program) const
{
    const LfoWaveformPatch& patch = PatchOf(waveform_);
    for (DWORD k = 0; k < patch.code.size(); ++k)
        program->WriteInstruction(kLfoFirstPatchInstruction + k, patch.code[k]);
    UpdateLfoRate(program);
    return program->WriteRegisters(kLfoStateRegister, static_cast<DWORD>(patch.states.size()),
                                   patch.states.data());
}

HRESULT CLfoDelayLine::UpdateLfoDepth(IFxProgram* program) const
{
    return program->WriteRegisterRamped(kLfoExcursionRegister, ExcursionWord());
}

// A delay change moves the excursion at once; a depth change ramps it.
HRESULT CLfoDelayLine::UpdateDelay(IFxProgram* program) const
{
    const double samples = MillisecondsToSamples(delay_);
    program->StopRegisterRamp(kLfoExcursionRegister);
    HRESULT hr = program->WriteRegister(kLfoExcursionRegister, ExcursionWord());
    for (const LfoDelayTap& tap : taps_)
        hr = program->SetDelayTap(tap.reg, DspTruncate(samples + tap.offset));
    return hr;
}

HRESULT CLfoDelayLine::WritePhase(IFxProgram* program, INT choice)
{
    if (choice < 0 || static_cast<std::size_t>(choice) >= kLfoPhaseChoices.size()) return E_INVALIDARG;
    const LfoPhaseChoice& phase = kLfoPhaseChoices[static_cast<std::size_t>(choice)];
    HRESULT hr = S_OK;
    for (std::size_t i = 0; i < kLfoPhaseLocations.size(); ++i)
        hr = program->WriteProgramWord(kLfoPhaseLocations[i], phase.words[i]);
    return hr;
}

DWORD CLfoDelayLine::ExcursionWord() const
{
    return DspTruncate(MillisecondsToSamples(delay_) * depth_) << kAddressFractionBits;
}
