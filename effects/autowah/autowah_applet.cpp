#include "effects/autowah/autowah_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

#include <cmath>
#include <limits>

namespace {

// Chip constants the disabled variants use: the zero constant as a result
// register discards the result; +1.0 and -1.0 as harmless operands.
constexpr WORD kChipZero = 0x0040;
constexpr WORD kChipMinusOne = 0x004E;
constexpr WORD kChipPlusOne = 0x004F;
constexpr BYTE kOpcodeMac = 0x00;
constexpr BYTE kOpcodeAbsMac = 0x09;

// The whole-number gain constant for each 6 dB step of the sensitivity,
// -12 dB first (the constant for x3 is skipped).
constexpr WORD kSensitivityConstants[] = {0x0041, 0x0042, 0x0044, 0x0045, 0x0046, 0x0047};
constexpr INT kSensitivityStepDb = 6;
constexpr INT kSensitivityLowestStep = -2;

// Both variants keep their source's read result: a variant of an unread
// record is itself unread, and zeroed.
KeptInstruction ReadKept(IFxProgram* program, DWORD index)
{
    KeptInstruction kept;
    FxInstruction read{};
    kept.readResult = program->ReadInstruction(index, &read);
    if (kept.IsRead()) kept.instruction = read;
    return kept;
}

// Instruction 4 disabled: an |X|-multiply-add of its own operands into the
// zero constant.
KeptInstruction InvertedOff(const KeptInstruction& loaded)
{
    KeptInstruction kept;
    kept.readResult = loaded.readResult;
    if (!kept.IsRead()) return kept;
    const FxInstruction& i = loaded.instruction;
    kept.instruction = {kOpcodeAbsMac, i.operand1, i.operand2, i.operand2, kChipZero};
    return kept;
}

// Instruction 8 disabled: a multiply-add of constants into the register the
// loaded form reads as operand 2 (the zero constant in our image).
KeptInstruction NormalOff(const KeptInstruction& loaded)
{
    KeptInstruction kept;
    kept.readResult = loaded.readResult;
    if (!kept.IsRead()) return kept;
    const FxInstruction& i = loaded.instruction;
    kept.instruction = {kOpcodeMac, i.operand1, kChipPlusOne, kChipMinusOne, i.operand2};
    return kept;
}

// The sensitivity acts in whole 6 dB steps toward zero (5 acts as 0, -7 as -6).
INT SensitivityStep(INT decibels)
{
    return decibels / kSensitivityStepDb;
}

// The per-sample factor 10^(-1 / (48 t)) of a time of t ms, as a 1.31 word.
// At 0 ms the exponent is -infinity and the factor 0; it is taken as such
// rather than by dividing by zero.
DWORD TimeCoefficientWord(double milliseconds)
{
    if (milliseconds > 0) return DspFraction(TimeConstantFactor(milliseconds));
    return DspFraction(std::pow(10.0, -std::numeric_limits<double>::infinity()));
}

class ZARN_MODULE_LOCAL CEnvelopeResponseParam : public CToggleParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Envelope Response", 0, 1, 1, 0);
        SetToggleTexts(u"Normal", u"Inverted");
        return S_OK;
    }
    HRESULT WriteToDsp(INT response) override
    {
        return Owner<CAutoWahApplet>().WriteEnvelopeResponse(Program(), response);
    }
};

class ZARN_MODULE_LOCAL CEnvelopeSensitivityParam : public CIntegerParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Envelope Sensitivity", -12, 18, kSensitivityStepDb, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(INT decibels) override
    {
        // put_Value has clamped the value, so the index is always in the table.
        const INT index = SensitivityStep(decibels) - kSensitivityLowestStep;
        if (index < 0 || index >= static_cast<INT>(std::size(kSensitivityConstants))) return E_INVALIDARG;
        return Program()->WriteProgramWord(kWahSensitivity, kSensitivityConstants[index]);
    }
    WString ValueToText(INT decibels) override
    {
        return WideFormat(u"%d dB", SensitivityStep(decibels) * kSensitivityStepDb);
    }
};

class ZARN_MODULE_LOCAL CAttackTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Attack Time", 0, 500, 1, 40);
        return S_OK;
    }
    HRESULT WriteToDsp(double milliseconds) override
    {
        return Program()->WriteRegister(kWahAttack, TimeCoefficientWord(milliseconds));
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};

class ZARN_MODULE_LOCAL CReleaseTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Release Time", 10, 1000, 1, 60);
        return S_OK;
    }
    HRESULT WriteToDsp(double milliseconds) override
    {
        return Program()->WriteRegister(kWahRelease, TimeCoefficientWord(milliseconds));
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};

class ZARN_MODULE_LOCAL CRangeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Range", 0, 100, 1, 50);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Program()->WriteRegister(kWahRange, DspFraction(PercentToFraction(percent)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

// The all-pass coefficient -cos(w) that centres the band at f.
class ZARN_MODULE_LOCAL CBaseCenterFrequencyParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Base Center Frequency", 80, 2400, 10, 120);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        return Program()->WriteRegisterRamped(kWahCentre, DspFraction(-std::cos(FrequencyToAngle(hertz))));
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

// The all-pass coefficient (1 - tan(w / 2)) / (1 + tan(w / 2)) of a band B Hz wide.
class ZARN_MODULE_LOCAL CBandwidthParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Bandwidth", 1, 800, 1, 120);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        const double t = std::tan(FrequencyToHalfAngle(hertz));
        return Program()->WriteRegisterRamped(kWahBandwidth, DspFraction((1 - t) / (1 + t)));
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

} // namespace

HRESULT CAutoWahApplet::WriteEnvelopeResponse(IFxProgram* program, INT response) const
{
    if (!program) return E_FAIL;
    const WahInstructionForms forms = KeptForms();
    const KeptInstruction& first = response != 0 ? forms.inverted : forms.invertedOff;
    const KeptInstruction& second = response != 0 ? forms.normalOff : forms.normal;

    HRESULT unread = S_OK;
    HRESULT last = S_OK;
    auto write = [&](DWORD index, const KeptInstruction& kept) {
        if (kept.IsRead()) {
            last = program->WriteInstruction(index, kept.instruction);
        } else if (SUCCEEDED(unread)) {
            unread = kept.readResult;
        }
    };
    write(kWahInvertedInstruction, first);
    write(kWahNormalInstruction, second);
    return FAILED(unread) ? unread : last;
}

WahInstructionForms CAutoWahApplet::KeptForms() const
{
    std::lock_guard hold(formsLock_);
    return forms_;
}

HRESULT CAutoWahApplet::OnPostLoad()
{
    WahInstructionForms forms; // unread, unless the reads below succeed
    if (IFxProgram* program = Program()) {
        forms.inverted = ReadKept(program, kWahInvertedInstruction);
        forms.normal = ReadKept(program, kWahNormalInstruction);
        forms.invertedOff = InvertedOff(forms.inverted);
        forms.normalOff = NormalOff(forms.normal);
    }
    std::lock_guard hold(formsLock_);
    forms_ = forms;
    return S_OK;
}

void CAutoWahApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Auto Wah", u"Auto Wah", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CAutoWahApplet::InitPorts()
{
    AddStereoPorts();
}

void CAutoWahApplet::InitParams()
{
    AddParam<CEnvelopeResponseParam>();
    AddParam<CEnvelopeSensitivityParam>();
    AddParam<CAttackTimeParam>();
    AddParam<CReleaseTimeParam>();
    AddParam<CRangeParam>();
    AddParam<CBaseCenterFrequencyParam>();
    AddParam<CBandwidthParam>();
}
