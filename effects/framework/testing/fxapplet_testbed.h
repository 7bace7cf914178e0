#pragma once
// A test bed for one applet class: the applet created directly in the test
// program, a fresh in-memory effects host, and the host's read-outs.
//
//     FxAppletTestBed<CReverbApplet> bed;
//     ASSERT_EQ(S_OK, bed.InitializeAndLoad());          // or Initialize(), Load(), Start()
//     EXPECT_EQ(0x2A06A0BBu, bed.Register(0x801D));      // a register of the applet's program
//     EXPECT_EQ(S_OK, bed.Put(u"Decay Time", 30));
//     EXPECT_EQ(u"30 seconds", bed.ValueText(u"Decay Time"));
//     CheckParamTable(bed.Applet(), kRows);
//     bed.host().InjectFault(FxOp::RunProgram, 1, E_FAIL);
//     bed.applet().SomethingOfTheClass();                 // the concrete object
//
// The bed records the host's calls while it lives (host().Calls()). It
// releases the applet before the host. Parameter and port pointers
// taken from it must be released before the bed goes (the applet destroys
// its ports and parameters).

#include "effects/framework/fxinterfaces.h"
#include "effects/framework/testing/fxtest_util.h"
#include "platform/card/fxhost_testing.h"
#include "platform/com/object.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

class FxAppletTestBedBase {
public:
    FxAppletTestBedBase(const FxAppletTestBedBase&) = delete;
    FxAppletTestBedBase& operator=(const FxAppletTestBedBase&) = delete;

    HRESULT Initialize() { return applet_->Initialize(host_.Get()); }
    HRESULT Load() { return applet_->Load(); }
    HRESULT Start() { return applet_->Start(); }
    HRESULT Stop() { return applet_->Stop(); }
    HRESULT Unload() { return applet_->Unload(); }
    // Initialize, then Load: the first failure.
    HRESULT InitializeAndLoad();

    IFxApplet* Applet() const { return applet_.Get(); }
    IFxHost* Host() const { return host_.Get(); }
    FxHostTesting& host() const { return *testing_; }
    // The applet's program handle (GetInfo), 0 before Load.
    FxProgramHandle Handle() const;

    // Registers, taps and program words of the applet's loaded program.
    DWORD Register(FxRegisterId reg) const;
    bool IsRamped(FxRegisterId reg) const;
    std::optional<DWORD> Tap(FxRegisterId reg) const;
    std::optional<FxInstruction> Instruction(DWORD index) const;

    // Parameters by name (a failed lookup is a test failure and returns null).
    ComPtr<IFxParam> Param(WStringView name) const;
    HRESULT Put(WStringView name, double value) const;
    double Value(WStringView name) const;
    WString ValueText(WStringView name) const;
    WString FormatValue(WStringView name, double value) const;

protected:
    FxAppletTestBedBase();
    ~FxAppletTestBedBase();

    void SetApplet(IFxApplet* applet) { applet_ = ComPtr<IFxApplet>::Share(applet); }
    void ReleaseApplet() { applet_ = nullptr; }

private:
    FxCallRecording recording_;
    ComPtr<IFxHost> host_;
    FxHostTesting* testing_ = nullptr;
    ComPtr<IFxApplet> applet_;
};

template <class AppletClass>
class FxAppletTestBed : public FxAppletTestBedBase {
public:
    FxAppletTestBed()
    {
        if (FAILED(CreateComInstance(&object_))) throw std::runtime_error("applet creation failed");
        SetApplet(object_);
        object_->InternalRelease(); // the base holds the one reference now
    }
    ~FxAppletTestBed() { ReleaseApplet(); }

    // The concrete applet object.
    AppletClass& applet() const { return *object_; }

private:
    AppletClass* object_ = nullptr;
};
