/*
 * Supplies the DSP programs and behaviour of the two test applet classes. Each program is built at
 * compile time from a description into a constant record, whose image the class returns as its
 * program. The parameter classes write their values to fixed registers through the owning applet's
 * program. CTestApplet creates four ports and up to five parameters in a fixed order; its Fetch
 * action reads the meter register and pushes the word into the Meter parameter that InitParams
 * stored. CTestWireApplet has one input, one output and no parameters.
 */
#include "effects/framework/tests/testapplet/test_applet.h"

#include "effects/framework/dsp_convert.h"
#include "effects/program/fx_dsp_code.h"
#include "platform/base/format.h"

#include <new>

namespace {
using namespace fxcode;

// Outputs: register 0 = input 0 * gain; register 1 = inputs 1 + 2.
constexpr FxInstruction kCode[] = {
    Mac(kZero, kZero, Reg(2), Reg(0)),
    Sum(kZero, kZero, kZero, Reg(1)),
    Mac(Reg(3), Reg(4), Reg(5), kZero),
};
// One entry per program input, in input order; the last two are the two channels of Stereo In.
constexpr WORD kInputs[] = {Operand2(0), Operand1(1), Operand2(1)};
constexpr WORD kOutputs[] = {Reg(0), Reg(1)};
constexpr FxRegisterInit kGprs[] = {{Reg(2), 0}, {Reg(3), 0}, {Reg(4), 0}, {Reg(5), 0}};

constexpr FxProgramDescription kDescription{
    .name = "Framework Test",
    .gprs = kGprs,
    .tram = {},
    .emptyTramChunk = false,
    .xtra = Reg(1),
    .inputs = kInputs,
    .outputs = kOutputs,
    .scale = FxScaleChunk::None,
    .scaleRegister = 0,
    .code = kCode,
    .allocation = {6, 0, 0, 1, 0, 0},
    .delayMemory = {0, 0},
};
// The image size is computed from the description at compile time and fixes the size of the record
// that FxTestProgram views.
constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_FxTestApplet, kDescription);

constexpr FxInstruction kWireCode[] = {Move(kZero, Reg(0))};
constexpr WORD kWireInputs[] = {Operand1(0)};
constexpr WORD kWireOutputs[] = {Reg(0)};
constexpr FxProgramDescription kWireDescription{
    .name = "Framework Test Wire",
    .gprs = {},
    .tram = {},
    .emptyTramChunk = false,
    .xtra = Reg(0),
    .inputs = kWireInputs,
    .outputs = kWireOutputs,
    .scale = FxScaleChunk::None,
    .scaleRegister = 0,
    .code = kWireCode,
    .allocation = {0, 0, 0, 0, 0, 0},
    .delayMemory = {0, 0},
};
// Built the same way for the wire; CTestWireApplet hands out this record's image directly.
constexpr auto kWireRecord = MakeFxProgramRecord<FxImageSize(kWireDescription)>(CLSID_FxTestWire, kWireDescription);

// Three choices, one for each index of the Route range 0..2.
constexpr const WCHAR* kRouteChoices[] = {u"Dry", u"Wet", u"Both"};

class CGainParam : public CContinuousParam {
    HRESULT Init() override
    {
        Describe(u"Gain", 0, 1, 0.1, 0.5);
        return S_OK;
    }
    // The value is converted to a DSP fraction and written at once, without ramping.
    HRESULT WriteToDsp(double x) override { return Program()->WriteRegister(kTestGainRegister, DspFraction(x)); }
    WString ValueToText(double x) override { return WideFormat(u"%g", x); }
};

class CRouteParam : public CListParam {
    HRESULT Init() override
    {
        Describe(u"Route", 0, 2, 1, 1);
        SetChoices(kRouteChoices);
        return S_OK;
    }
    // The list index itself is the register word.
    HRESULT WriteToDsp(INT x) override { return Program()->WriteRegister(kTestRouteRegister, static_cast<DWORD>(x)); }
};

class CBypassParam : public CToggleParam {
    HRESULT Init() override
    {
        Describe(u"Bypass", 0, 1, 1, 0);
        SetToggleTexts(u"Off", u"On");
        return S_OK;
    }
    HRESULT WriteToDsp(INT x) override
    {
        // Unlike the other parameters, the bypass toggle is written ramped.
        return Program()->WriteRegisterRamped(kTestBypassRegister, static_cast<DWORD>(x));
    }
};

class CMeterParam : public CIntegerParam {
    HRESULT Init() override
    {
        // Range -186..0, step 1, default -186; the last argument marks the meter output-only.
        Describe(u"Meter", -186, 0, 1, -186, 1);
        return S_OK;
    }
    // Its register is the meter's source; an output-only parameter never writes it.
    HRESULT WriteToDsp(INT x) override
    {
        return Program()->WriteRegister(kTestMeterRegister, static_cast<DWORD>(x));
    }
    WString ValueToText(INT x) override { return WideFormat(u"%d dB", x); }
};

class CFetchParam : public CActionParam {
    HRESULT Init() override
    {
        Describe(u"Fetch", 0, 1, 1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(INT x) override
    {
        // Only a non-zero value fires the action; writing 0 succeeds without touching the DSP.
        if (x == 0) return S_OK;
        DWORD word = 0;
        // The result of this read is what the action returns.
        HRESULT hr = Program()->ReadRegister(kTestMeterRegister, &word);
        Program()->WriteRegister(kTestMeterRegister, 0);
        // The meter shows the word as it is, outside its range too.
        CIntegerParam* meter = Owner<CTestApplet>().Meter();
        meter->SetValueDirect(static_cast<INT>(word));
        meter->NotifyChanged(DISPID_UNKNOWN);
        return hr;
    }
};

} // namespace

FxProgramView FxTestProgram() { return kRecord.View(); }

void CTestApplet::InitInfo()
{
    // Counts InitInfo runs so a test can check how often the framework builds the info.
    ++infoCalls;
    SetInfoTexts(u"Zarn Test Applet", u"Framework Test", u"Copyright test", u"The framework's tests");
}

void CTestApplet::InitPorts()
{
    // After the name come the port number and the program patch; Stereo In adds a channel count of
    // 2, taking patches 1 and 2.
    AddPort(FxPortInput, u"In", 0, 0);
    AddPort(FxPortInput, u"Stereo In", 1, 1, 2);
    AddPort(FxPortOutput, u"Left", 0, 0);
    AddPort(FxPortOutput, u"Right", 1, 1);
}

void CTestApplet::InitParams()
{
    AddParam<CGainParam>();
    AddParam<CRouteParam>();
    // Throwing here leaves Gain and Route created and the rest missing, so tests can see how a
    // half-built parameter list is handled.
    if (failInitParams) throw std::bad_alloc();
    AddParam<CBypassParam>();
    AddParam<CFetchParam>();
    // Kept so that Fetch can reach the meter through Meter().
    meter_ = AddParam<CMeterParam>();
}

const BYTE* CTestWireApplet::GetProgram() { return kWireRecord.image.data(); }
DWORD CTestWireApplet::GetProgramSize() { return kWireRecord.hostSize; }

void CTestWireApplet::InitInfo() { SetInfoTexts(u"Zarn Test Wire", u"Wire", u"Copyright test", u"Tests"); }

void CTestWireApplet::InitPorts()
{
    AddPort(FxPortInput, u"In", 0, 0);
    AddPort(FxPortOutput, u"Out", 0, 0);
}
