#pragma once
// "Wet Mix" of an applet whose program declares a wet-mix scale register (its
// 'wscl' chunk): the level goes through the host's wet-mix control of the
// program, not through the program interface. The applets differ only in the
// default percentage, hence the template.

#include "effects/framework/dsp_convert.h"
#include "effects/framework/fxapplet.h"
#include "effects/framework/fxparam_kinds.h"
#include "platform/base/format.h"

template <int DefaultPercent> class ZARN_MODULE_LOCAL CWetMixParam : public CContinuousParam {
  protected:
    // Init runs at attach, under the applet's lock after the program is
    // loaded: the binding is taken here, so a put needs no applet lock inside
    // the parameter's own (the lock order is applet, then parameter).
    HRESULT Init() override
    {
        CFxApplet& applet = Owner<CFxApplet>();
        host_ = applet.Host();
        handle_ = applet.ProgramHandle();
        Describe(u"Wet Mix", 0, 100, 0.1, DefaultPercent);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        if (!host_) return E_FAIL;
        return host_->SetProgramWetMix(handle_, DspFraction(PercentToFraction(percent)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }

  private:
    IFxHost* host_ = nullptr; // the applet's, which holds it as long as this parameter lives
    FxProgramHandle handle_ = 0;
};
