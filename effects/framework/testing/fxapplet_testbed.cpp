/*
 * Creates the in-memory host and its testing view, and forwards each read-out and parameter helper
 * either to that testing view or to the fxtest helpers. Every call looks up the applet's current
 * program handle or parameter afresh.
 */
#include "effects/framework/testing/fxapplet_testbed.h"

#include <cmath>
#include <stdexcept>

FxAppletTestBedBase::FxAppletTestBedBase()
{
    // A failed creation, or a host without the testing view, throws, so a constructed bed always
    // has both.
    if (FAILED(CreateFxHost(host_.Receive())) || !(testing_ = AsTesting(host_.Get())))
        throw std::runtime_error("the in-memory effects host could not be created");
}

FxAppletTestBedBase::~FxAppletTestBedBase() = default;

HRESULT FxAppletTestBedBase::InitializeAndLoad()
{
    RETURN_IF_FAILED(Initialize());
    return Load();
}

// Asked on each call, so the read-outs follow whatever handle the applet reports now.
FxProgramHandle FxAppletTestBedBase::Handle() const { return fxtest::Info(applet_.Get()).programHandle; }

DWORD FxAppletTestBedBase::Register(FxRegisterId reg) const { return testing_->Register(Handle(), reg); }

bool FxAppletTestBedBase::IsRamped(FxRegisterId reg) const { return testing_->IsRamped(Handle(), reg); }

std::optional<DWORD> FxAppletTestBedBase::Tap(FxRegisterId reg) const { return testing_->Tap(Handle(), reg); }

std::optional<FxInstruction> FxAppletTestBedBase::Instruction(DWORD index) const
{
    return testing_->Instruction(Handle(), index);
}

ComPtr<IFxParam> FxAppletTestBedBase::Param(WStringView name) const
{
    ComPtr<IFxParam> param = fxtest::FindParam(applet_.Get(), name);
    if (!param) ADD_FAILURE() << "no parameter named \"" << WideToUtf8(name) << "\"";
    return param;
}

HRESULT FxAppletTestBedBase::Put(WStringView name, double value) const
{
    ComPtr<IFxParam> param = Param(name);
    return param ? fxtest::Put(param.Get(), value) : E_FAIL;
}

double FxAppletTestBedBase::Value(WStringView name) const
{
    ComPtr<IFxParam> param = Param(name);
    // A missing parameter gives NaN, which fails any comparison with an expected number on top of
    // the failure Param already added.
    return param ? fxtest::Value(param.Get()) : std::nan("");
}

WString FxAppletTestBedBase::ValueText(WStringView name) const
{
    ComPtr<IFxParam> param = Param(name);
    return param ? fxtest::ValueText(param.Get()) : WString();
}

WString FxAppletTestBedBase::FormatValue(WStringView name, double value) const
{
    ComPtr<IFxParam> param = Param(name);
    return param ? fxtest::FormatValue(param.Get(), value) : WString();
}
