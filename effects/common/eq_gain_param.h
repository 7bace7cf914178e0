#pragma once
// "Gain", the parameter both EQ applets have with the same range, step,
// default and text; a put hands the clamped value to the owner's
// SetGain(program, decibels), which recomputes and writes what the gain changes.

#include "effects/framework/fxparam_kinds.h"
#include "platform/base/format.h"

template <class Applet> class ZARN_MODULE_LOCAL CEqGainParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Gain", -15, 15, 0.1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override { return Owner<Applet>().SetGain(Program(), decibels); }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};
