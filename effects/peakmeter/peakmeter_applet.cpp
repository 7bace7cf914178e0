/*
 * Implements the peak meter applet. A non-zero put into the action parameter calls FetchAndReset,
 * which reads the program's hold register and clears it. It then stores the level, converted to
 * dB, in the output-only Peak parameter and notifies Peak's sinks.
 */
#include "effects/peakmeter/peakmeter_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

INT PeakWordToDecibels(DWORD word)
{
    // Truncates rather than rounds, as the header's formula states.
    return TruncateToLong(PeakWordDecibels(word));
}

class ZARN_MODULE_LOCAL CFetchAndResetParam : public CActionParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Fetch and reset", 0, 1, 1, 0);
        return S_OK;
    }
    // 0 does nothing, so the default written at attach reads nothing.
    HRESULT WriteToDsp(INT value) override
    {
        if (value == 0) return S_OK;
        return Owner<CPeakMeterApplet>().FetchAndReset(Program());
    }
};

class ZARN_MODULE_LOCAL CPeakParam : public CIntegerParam {
  protected:
    HRESULT Init() override
    {
        // The sixth argument marks Peak as output-only, as in the header's table.
        Describe(u"Peak", -186, 0, 1, -186, 1);
        return S_OK;
    }
    WString ValueToText(INT decibels) override { return WideFormat(u"%d dB", decibels); }
};

HRESULT CPeakMeterApplet::FetchAndReset(IFxProgram* program)
{
    // Fails when there is no program, or when InitParams has not yet created Peak.
    if (!program || !peak_) return E_FAIL;
    DWORD word = 0;
    RETURN_IF_FAILED(program->ReadRegister(kPeakMeterHoldRegister, &word));
    // The level read is good whether or not the clear succeeds.
    program->WriteRegister(kPeakMeterHoldRegister, 0);
    // Sets the value directly, bypassing the parameter's put path.
    peak_->SetValueDirect(PeakWordToDecibels(word));
    peak_->NotifyChanged(DISPID_UNKNOWN);
    return S_OK;
}

void CPeakMeterApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Peak Meter", u"Peak Meter", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CPeakMeterApplet::InitPorts()
{
    AddPort(FxPortInput, u"In", 0, 0);
}

void CPeakMeterApplet::InitParams()
{
    AddParam<CFetchAndResetParam>();
    // Keeps the pointer so that FetchAndReset can set Peak directly.
    peak_ = AddParam<CPeakParam>();
}
