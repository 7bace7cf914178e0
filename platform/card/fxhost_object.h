#pragma once
// FxHost, the effects host's COM class (CLSID_FxHost): IFxHost over an
// FxHostCore, and the IFxProgram objects it hands out. The engine creates it
// with CoCreateInstance through the Fxhostif library (libfxhostif.so), which
// serves it in-process; tests may create it directly with CreateFxHost.
//
// The code lives in a static library compiled into each binary that creates
// hosts, so every object holds a lock on the module that made it.

#include "platform/card/fxhost_core.h"
#include "platform/card/fxhost_registration.h"
#include "platform/com/object.h"

#include <memory>

// How a caller in another binary reaches the testing side of our host (AsTesting).
struct IFxHostTestingAccess : IUnknown {
    static constexpr IID iid = MakeGuid("{6F1D8E52-3A0B-4C1E-9B27-5E8A41C0D7F3}");
    // The host's testing side; lives as long as the host.
    virtual FxHostTesting* Testing() = 0;

protected:
    ~IFxHostTestingAccess() = default;
};

class FxHost : public IFxHost, public IFxHostTestingAccess, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IFxHost, IFxHostTestingAccess>;

    FxHost() : core_(std::make_shared<FxHostCore>()) {}

    HRESULT ConnectPatch(FxProgramHandle source, WORD sourceOutput, FxProgramHandle destination,
                         WORD destinationInput) override;
    HRESULT DisconnectInput(FxProgramHandle program, WORD input) override;
    HRESULT DisconnectOutput(FxProgramHandle program, WORD output) override;
    HRESULT LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle) override;
    HRESULT UnloadProgram(FxProgramHandle program) override;
    HRESULT ActivateProgram(FxProgramHandle program) override;
    HRESULT DeactivateProgram(FxProgramHandle program) override;
    HRESULT RunProgram(FxProgramHandle program) override;
    HRESULT HaltProgram(FxProgramHandle program) override;
    HRESULT SetProgramWetMix(FxProgramHandle program, DWORD level) override;
    HRESULT OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle) override;
    HRESULT CloseIoProgram(FxProgramHandle program) override;
    HRESULT GetProgramInterface(FxProgramHandle program, IFxProgram** out) override;

    FxHostTesting* Testing() override { return core_.get(); }

private:
    // Shared with the IFxProgram objects, which may outlive the host.
    std::shared_ptr<FxHostCore> core_;
};

// Writes (or removes) HKCR\Interface\{IID} for IFxHost and IFxProgram: the
// interface's name and NumMethods.
HRESULT RegisterFxHostInterfaces();
HRESULT UnregisterFxHostInterfaces();
