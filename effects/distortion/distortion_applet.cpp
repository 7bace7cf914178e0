#include "effects/distortion/distortion_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The level compensation of each edge index. It climbs after each of the
// indices 3, 7 and 15 and falls back to 1.0 at the next; indices 0, 1 and 31
// are never reached.
constexpr double kEdgeCompensation[] = {
    1.0,  1.0,  1.5,  1.0,  1.75, 1.4,  1.17, 1.0,  1.88, 1.76, 1.5,  1.36, 1.25, 1.15, 1.07, 1.0,
    1.94, 1.82, 1.72, 1.63, 1.55, 1.48, 1.41, 1.35, 1.29, 1.24, 1.19, 1.15, 1.11, 1.07, 1.03, 1.0,
};
static_assert(std::size(kEdgeCompensation) == 32);

// 0..100 % spreads over the edge indices 2..30 (0.29 x 100 falls just short of 29).
constexpr double kEdgePerPercent = 0.29;
constexpr double kLowestEdge = 2;

class ZARN_MODULE_LOCAL CEdgeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Edge", 0, 100, 1, 20);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Owner<CDistortionApplet>().SetEdge(Program(), percent);
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

class ZARN_MODULE_LOCAL CGainParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Gain", -60, 0, 1, -18);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override
    {
        return Owner<CDistortionApplet>().SetGain(Program(), decibels);
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};

// The one-pole pre low-pass y = g x + s y: feedback s = sqrt((3 + 2 cos w) / 5)
// for the cutoff's angle w, input factor g = sqrt(1 - s^2).
class ZARN_MODULE_LOCAL CPreLowpassCutoffParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Pre Lowpass Cutoff", 100, 8000, 100, 8000);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        const double c = std::cos(FrequencyToAngle(hertz));
        const double s = std::sqrt((3 + 2 * c) * 0.2);
        IFxProgram* program = Program();
        program->WriteRegister(kFuzzPreInput, DspFraction(std::sqrt(1 - s * s)));
        return program->WriteRegister(kFuzzPreFeedback, DspFraction(s));
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

class ZARN_MODULE_LOCAL CPostEqCenterFrequencyParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Post EQ Center Frequency", 100, 8000, 100, 2400);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        return Owner<CDistortionApplet>().SetPostEqCentre(Program(), hertz);
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

class ZARN_MODULE_LOCAL CPostEqBandwidthParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Post EQ Bandwidth", 100, 8000, 100, 2400);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        return Owner<CDistortionApplet>().SetPostEqBandwidth(Program(), hertz);
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

} // namespace

HRESULT CDistortionApplet::SetEdge(IFxProgram* program, double percent)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(stateLock_);
    const LONG index = TruncateToLong(percent * kEdgePerPercent + kLowestEdge);
    const HRESULT hr = program->WriteRegister(kFuzzEdge, static_cast<DWORD>(index));
    // The value arrives clamped to 0..100; the table bound guards the lookups.
    edgeIndex_ = std::clamp<LONG>(index, 0, static_cast<LONG>(std::size(kEdgeCompensation)) - 1);
    return hr;
}

HRESULT CDistortionApplet::SetGain(IFxProgram* program, double decibels)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(stateLock_);
    gain_ = DecibelsToGain(decibels);
    return WriteLevel(program);
}

HRESULT CDistortionApplet::SetPostEqCentre(IFxProgram* program, double hertz)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(stateLock_);
    centre_ = hertz;
    return UpdatePostEq(program, PostEqPart::Centre);
}

HRESULT CDistortionApplet::SetPostEqBandwidth(IFxProgram* program, double hertz)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(stateLock_);
    bandwidth_ = hertz;
    return UpdatePostEq(program, PostEqPart::Bandwidth);
}

LONG CDistortionApplet::EdgeIndex() const
{
    std::lock_guard hold(stateLock_);
    return edgeIndex_;
}

double CDistortionApplet::Normalisation() const
{
    std::lock_guard hold(stateLock_);
    return normalisation_;
}

// The post EQ is a band-pass made of an all-pass lattice: bandwidth
// coefficient a = (1 - tan(w_B / 2)) / (1 + tan(w_B / 2)), centre coefficient
// b = -cos(w_c). Its peak gain falls with sqrt(1 - a^2) sqrt(1 - b^2), which
// the normalisation carries into the level together with the edge's
// compensation. Until both have been set once (during Load) a is 1 and the
// normalisation 0.
HRESULT CDistortionApplet::UpdatePostEq(IFxProgram* program, PostEqPart changed)
{
    const double t = std::tan(FrequencyToHalfAngle(bandwidth_));
    const double a = (1 - t) / (1 + t);
    const double b = -std::cos(FrequencyToAngle(centre_));
    normalisation_ = kEdgeCompensation[edgeIndex_] * std::sqrt(1 - a * a) * std::sqrt(1 - b * b);
    if (changed == PostEqPart::Centre) {
        program->WriteRegisterRamped(kFuzzPostEqCentre, DspFraction(b));
    } else {
        program->WriteRegisterRamped(kFuzzPostEqBandwidth, DspFraction(a));
    }
    return WriteLevel(program);
}

HRESULT CDistortionApplet::WriteLevel(IFxProgram* program)
{
    return program->WriteRegisterRamped(kFuzzLevel, DspFraction(gain_ * normalisation_));
}

void CDistortionApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Distortion", u"Fuzz", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CDistortionApplet::InitPorts()
{
    AddStereoPorts();
}

void CDistortionApplet::InitParams()
{
    AddParam<CEdgeParam>();
    AddParam<CGainParam>();
    AddParam<CPreLowpassCutoffParam>();
    AddParam<CPostEqCenterFrequencyParam>();
    AddParam<CPostEqBandwidthParam>();
}
