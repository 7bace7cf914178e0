/*
 * Implements the COM host object and the per-program interface objects it hands out. Every IFxHost
 * call goes unchanged to an FxHostCore, which does all checking and holds all state.
 * GetProgramInterface has the core create an FxProgramObject bound to one handle, and that
 * object's calls reach the same core. The host and each program object share the core through a
 * shared_ptr, so program objects released after the host still reach a live core. The file also
 * writes and removes the HKCR\Interface keys of both interfaces, and AsTesting reaches the core's
 * testing side through a private interface.
 */
#include "platform/card/fxhost_object.h"

#include "platform/registry/registry.h"

#include <atomic>
#include <new>
#include <string>

namespace {

// One IFxProgram reference set on one program. It counts its references in the
// core (LiveProgramReferences), which is why it keeps its own count instead of
// ComObject's; its interface map is still the table of ComInterfaces.
class FxProgramObject final : public IFxProgram {
public:
    using Interfaces = ComInterfaces<IFxProgram>;

    // Starts with one reference, already counted by the core.
    FxProgramObject(std::shared_ptr<FxHostCore> core, FxProgramHandle program)
        : core_(std::move(core)), program_(program)
    {
        // Paired with Unlock in the destructor, so the module that made this object stays loaded
        // while any reference to it lives.
        ThisModule().Lock();
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // A null ppv is refused before anything is written; on a miss *ppv is still set, to null.
        if (!ppv) return E_POINTER;
        // Identity gives one fixed pointer for every IUnknown query, so two queries on the same
        // object compare equal.
        IUnknown* found = riid == IID_IUnknown ? Interfaces::Identity(this) : Interfaces::Find(this, riid);
        *ppv = found;
        if (!found) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override
    {
        // Each reference is reported to the core as well. A new object starts at 1, already
        // counted; one QueryInterface raises both this count and LiveProgramReferences to 2.
        core_->ProgramReferenceAdded();
        return ++refs_;
    }
    ULONG Release() override
    {
        // The core is told before the possible delete, because core_ is a member and is gone
        // afterwards. If this object held the last shared_ptr, the core is destroyed with it.
        core_->ProgramReferenceReleased();
        // The atomic decrement gives each caller its own result, so only the caller that reaches 0
        // deletes.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // The forwarders pass the bound handle. Once the program is unloaded, the core answers these
    // calls with E_HANDLE.
    HRESULT ReadRegister(FxRegisterId reg, DWORD* value) override { return core_->ReadRegister(program_, reg, value); }
    HRESULT WriteRegister(FxRegisterId reg, DWORD value) override { return core_->WriteRegister(program_, reg, value); }
    HRESULT WriteRegisters(FxRegisterId first, DWORD count, const DWORD* values) override
    {
        return core_->WriteRegisters(program_, first, count, values);
    }
    HRESULT ReadProgramWord(FxProgramLocation location, WORD* value) override
    {
        return core_->ReadProgramWord(program_, location, value);
    }
    HRESULT ReadInstruction(DWORD index, FxInstruction* instruction) override
    {
        return core_->ReadInstruction(program_, index, instruction);
    }
    HRESULT WriteProgramWord(FxProgramLocation location, DWORD value) override
    {
        return core_->WriteProgramWord(program_, location, value);
    }
    HRESULT WriteInstruction(DWORD index, FxInstruction instruction) override
    {
        return core_->WriteInstruction(program_, index, instruction);
    }
    HRESULT WriteRegisterRamped(FxRegisterId reg, DWORD value) override
    {
        return core_->WriteRegisterRamped(program_, reg, value);
    }
    HRESULT StopRegisterRamp(FxRegisterId reg) override { return core_->StopRegisterRamp(program_, reg); }
    HRESULT SetDelayTap(FxRegisterId reg, DWORD offset) override { return core_->SetDelayTap(program_, reg, offset); }

private:
    // Private, so the object can be destroyed only by Release's delete.
    ~FxProgramObject() { ThisModule().Unlock(); }

    std::shared_ptr<FxHostCore> core_;
    const FxProgramHandle program_;
    std::atomic<ULONG> refs_{1};
};

// ERROR_SUCCESS becomes S_OK. Any other code is wrapped by HRESULT_FROM_WIN32 into a failing
// HRESULT.
HRESULT FromWin32(LONG error) { return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error); }

struct InterfaceKey {
    IID iid;
    const char* name;
    // Counts as text for the registry: 16 is IUnknown's 3 plus the 13 IFxHost calls FxHost
    // forwards; 13 is 3 plus the 10 IFxProgram calls above.
    const char* methods;  // IUnknown's three included
};
const InterfaceKey kInterfaces[] = {
    {IFxHost::iid, "IFxHost", "16"},
    {IFxProgram::iid, "IFxProgram", "13"},
};

// Relative to HKEY_CLASSES_ROOT, e.g. Interface\{the IID in GuidToString's form}.
std::string InterfaceKeyPath(REFIID iid) { return "Interface\\" + GuidToString(iid); }

}  // namespace

HRESULT FxHost::ConnectPatch(FxProgramHandle source, WORD sourceOutput, FxProgramHandle destination,
                             WORD destinationInput)
{
    // Arguments pass through unchecked; the core validates them and logs the call.
    return core_->ConnectPatch(source, sourceOutput, destination, destinationInput);
}

HRESULT FxHost::DisconnectInput(FxProgramHandle program, WORD input) { return core_->DisconnectInput(program, input); }

HRESULT FxHost::DisconnectOutput(FxProgramHandle program, WORD output)
{
    return core_->DisconnectOutput(program, output);
}

HRESULT FxHost::LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle)
{
    return core_->LoadProgram(size, image, handle);
}

HRESULT FxHost::UnloadProgram(FxProgramHandle program) { return core_->UnloadProgram(program); }
HRESULT FxHost::ActivateProgram(FxProgramHandle program) { return core_->ActivateProgram(program); }
HRESULT FxHost::DeactivateProgram(FxProgramHandle program) { return core_->DeactivateProgram(program); }
HRESULT FxHost::RunProgram(FxProgramHandle program) { return core_->RunProgram(program); }
HRESULT FxHost::HaltProgram(FxProgramHandle program) { return core_->HaltProgram(program); }

HRESULT FxHost::SetProgramWetMix(FxProgramHandle program, DWORD level)
{
    return core_->SetProgramWetMix(program, level);
}

HRESULT FxHost::OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle)
{
    return core_->OpenIoProgram(inputs, outputs, handle);
}

HRESULT FxHost::CloseIoProgram(FxProgramHandle program) { return core_->CloseIoProgram(program); }

HRESULT FxHost::GetProgramInterface(FxProgramHandle program, IFxProgram** out)
{
    // The core runs this under its lock, so it only allocates. nothrow new turns a failed
    // allocation into E_OUTOFMEMORY instead of an exception leaving the COM call.
    return core_->GetProgramInterface(program, out, [this, program](IFxProgram** made) {
        *made = new (std::nothrow) FxProgramObject(core_, program);
        return *made ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT RegisterFxHostInterfaces()
{
    // For each interface, the name goes into the key's default value, then the method count into
    // its NumMethods subkey.
    for (const InterfaceKey& key : kInterfaces) {
        const std::string path = InterfaceKeyPath(key.iid);
        // Stops at the first failure, and keys already written stay in place.
        RETURN_IF_FAILED(FromWin32(RegSetString(HKEY_CLASSES_ROOT, path.c_str(), nullptr, key.name)));
        RETURN_IF_FAILED(
            FromWin32(RegSetString(HKEY_CLASSES_ROOT, (path + "\\NumMethods").c_str(), nullptr, key.methods)));
    }
    return S_OK;
}

HRESULT UnregisterFxHostInterfaces()
{
    HRESULT first = S_OK;
    for (const InterfaceKey& key : kInterfaces) {
        // Every interface key is tried, even after an earlier failure.
        LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, InterfaceKeyPath(key.iid).c_str());
        // A key that is already gone counts as removed, so unregistering twice succeeds. Only the
        // first real error is returned.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && SUCCEEDED(first)) first = FromWin32(error);
    }
    return first;
}

FxHostTesting* AsTesting(IFxHost* host)
{
    // A null host or one without IFxHostTestingAccess gives null rather than failing.
    if (!host) return nullptr;
    ComPtr<IFxHostTestingAccess> access;
    if (FAILED(host->QueryInterface(IFxHostTestingAccess::iid, access.ReceiveVoid()))) return nullptr;
    // The ComPtr releases its reference on return; the returned pointer stays valid for as long as
    // the host lives.
    return access->Testing();
}

HRESULT CreateFxHost(IFxHost** host)
{
    // No outer object, so the host is not aggregated.
    return CreateComObject<FxHost>(nullptr, IFxHost::iid, reinterpret_cast<void**>(host));
}
