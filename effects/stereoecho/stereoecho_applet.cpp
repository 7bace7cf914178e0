#include "effects/stereoecho/stereoecho_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "effects/framework/fxwetmix_param.h"
#include "platform/base/format.h"

#include <cmath>

namespace {

// Two thirds of a millisecond: 32 samples, the shortest echo the lines take.
constexpr double kDelayMinimum = 2.0 / 3.0;
constexpr double kDelayMaximum = 2000;
// The right line starts this many samples into the delay memory: the left
// line's 96000 samples of two seconds plus 16.
constexpr double kRightLineStart = 96016;

// Half the amount is fed back; the second register gets its power complement.
// put_Value has clamped to 0..100 %, so 1 - a^2 is never negative.
class ZARN_MODULE_LOCAL CEchoFeedbackParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Feedback", 0, 100, 1, 50);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        const double a = PercentToFraction(percent);
        Program()->WriteRegister(kEchoFeedback, DspFraction(a * 0.5));
        return Program()->WriteRegister(kEchoFeedbackComplement, DspFraction(std::sqrt(1 - a * a)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

class ZARN_MODULE_LOCAL CLeftDelayTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Left Delay Time", kDelayMinimum, kDelayMaximum, 10, 500);
        return S_OK;
    }
    HRESULT WriteToDsp(double milliseconds) override
    {
        return Program()->SetDelayTap(kEchoLeftTap, DspTruncate(MillisecondsToSamples(milliseconds)));
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};

class ZARN_MODULE_LOCAL CRightDelayTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Right Delay Time", kDelayMinimum, kDelayMaximum, 10, 500);
        return S_OK;
    }
    HRESULT WriteToDsp(double milliseconds) override
    {
        return Program()->SetDelayTap(kEchoRightTap,
                                      DspTruncate(kRightLineStart + MillisecondsToSamples(milliseconds)));
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};

// On, each channel hears the other channel's echo line: the two data
// registers trade places in operand 1 of instructions 0 and 5.
class ZARN_MODULE_LOCAL CPannedDelayParam : public CToggleParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Panned Delay", 0, 1, 1, 0);
        SetToggleTexts(u"Off", u"On");
        return S_OK;
    }
    HRESULT WriteToDsp(INT panned) override
    {
        const FxRegisterId left = panned ? kEchoRightData : kEchoLeftData;
        const FxRegisterId right = panned ? kEchoLeftData : kEchoRightData;
        Program()->WriteProgramWord(kEchoLeftSource, left);
        return Program()->WriteProgramWord(kEchoRightSource, right);
    }
};

} // namespace

void CStereoEchoApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Stereo Echo", u"Stereo Echo", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CStereoEchoApplet::InitPorts()
{
    AddPort(FxPortInput, u"Left", 0, 0, 2);
    AddPort(FxPortInput, u"Right", 1, 2, 2);
    AddPort(FxPortOutput, u"Left", 0, 0);
    AddPort(FxPortOutput, u"Right", 1, 1);
}

void CStereoEchoApplet::InitParams()
{
    AddParam<CWetMixParam<50>>();
    AddParam<CEchoFeedbackParam>();
    AddParam<CLeftDelayTimeParam>();
    AddParam<CRightDelayTimeParam>();
    AddParam<CPannedDelayParam>();
}
