/*
 * Runs the IFxApplet lifecycle for concrete applets. Initialize takes a host reference, lets the
 * class create ports and parameters, then builds the enumerators over them. Load hands the class's
 * program image to the host, acquires the program interface, runs OnPostLoad and binds ports and
 * parameters. Unload and FinalRelease undo these steps in reverse. AddPort and AddParam report
 * allocation failures through initFailure_, which Initialize reads after InitPorts and InitParams
 * return.
 */
#include "effects/framework/fxapplet.h"

#include <algorithm>
#include <new>
#include <utility>

CFxApplet::CFxApplet() = default;

// A second FinalRelease is harmless: host_ is null by then and the vectors are empty, so only the
// no-op destroy branch runs.
CFxApplet::~CFxApplet() { FinalRelease(); }

HRESULT CFxApplet::GetInfo(FxAppletInfo* info)
{
    if (!info) return E_POINTER;
    // InitInfo writes only the texts, so refreshing them here keeps the program handle that Load
    // stored in info_.
    InitInfo();
    *info = info_;
    return S_OK;
}

HRESULT CFxApplet::EnumParams(IEnumFxParams** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // The enumerators exist from Initialize on.
    if (!paramEnum_) return E_FAIL;
    RETURN_IF_FAILED(paramEnum_->QueryInterface(IEnumFxParams::iid, reinterpret_cast<void**>(out)));
    // Each caller gets a reference to the applet's single enumerator, so Reset rewinds the cursor
    // that every holder shares.
    return (*out)->Reset();
}

HRESULT CFxApplet::EnumPorts(IEnumFxPorts** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!portEnum_) return E_FAIL;
    RETURN_IF_FAILED(portEnum_->QueryInterface(IEnumFxPorts::iid, reinterpret_cast<void**>(out)));
    return (*out)->Reset();
}

HRESULT CFxApplet::Initialize(IFxHost* host)
{
    auto hold = LockObject();
    // A repeated Initialize leaves the first host and the built objects untouched.
    if (initialized_) return S_FALSE;
    if (!host) return E_FAIL;
    host->AddRef();
    host_ = host;
    // Cleared so that a retry after a failed Initialize is not judged by the earlier failure.
    initFailure_ = S_OK;
    try {
        InitPorts();
        InitParams();
    } catch (const std::bad_alloc&) {
        initFailure_ = E_OUTOFMEMORY;
    }
    // The enumerators are built only when every port and parameter was created.
    if (SUCCEEDED(initFailure_)) initFailure_ = BuildEnumerators();
    if (FAILED(initFailure_)) {
        // Nothing half-built stays: a later Initialize may try again.
        DestroyPortsAndParams();
        std::exchange(host_, nullptr)->Release();
        return initFailure_;
    }
    // Set only after full success; FinalRelease clears it again.
    initialized_ = true;
    return S_OK;
}

HRESULT CFxApplet::BuildEnumerators()
{
    try {
        // These arrays back the enumerators, so DestroyPortsAndParams drops the enumerators' view
        // of them before clearing them.
        portItems_.assign(ports_.begin(), ports_.end());
        paramItems_.assign(params_.begin(), params_.end());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // An empty list becomes a null begin and end pair rather than a pointer into an empty vector.
    IFxPort** portFirst = portItems_.empty() ? nullptr : portItems_.data();
    IFxParam** paramFirst = paramItems_.empty() ? nullptr : paramItems_.data();
    RETURN_IF_FAILED((CreateEnumOverArray<IEnumFxPorts, IFxPort*>(
        portFirst, portFirst ? portFirst + portItems_.size() : nullptr, &portEnum_)));
    return CreateEnumOverArray<IEnumFxParams, IFxParam*>(
        paramFirst, paramFirst ? paramFirst + paramItems_.size() : nullptr, &paramEnum_);
}

HRESULT CFxApplet::Load()
{
    auto hold = LockObject();
    if (!host_) return E_FAIL;
    // Runs before the host has a program, so the hook cannot use program_.
    RETURN_IF_FAILED(OnPreLoad());

    const BYTE* image = GetProgram();
    const DWORD size = GetProgramSize();
    // The current handle goes to the host as both input and output.
    FxProgramHandle handle = info_.programHandle;
    HRESULT hr = host_->LoadProgram(size, image, &handle);
    info_.programHandle = handle; // keeps whatever the host wrote, also on failure
    if (FAILED(hr)) return hr;

    // Every parameter write goes through the program interface: without it the
    // applet stays loaded but unbound, as after a failing OnPostLoad.
    RETURN_IF_FAILED(AcquireProgramInterface());
    // A failure here leaves the program loaded and the interface held, with ports and parameters
    // unbound.
    RETURN_IF_FAILED(OnPostLoad());
    BindPortsAndParams();
    return S_OK;
}

HRESULT CFxApplet::Unload()
{
    auto hold = LockObject();
    if (info_.programHandle == 0) return E_FAIL;
    UnbindPortsAndParams();
    // A nonzero handle means that Load reached the host, so host_ is set.
    HRESULT hr = host_->UnloadProgram(info_.programHandle);
    // The interface is released also when the host refuses the unload: the
    // applet drops it either way, and a dropped reference must not leak.
    ReleaseProgramInterface();
    return hr;
}

HRESULT CFxApplet::Start()
{
    IFxHost* host = nullptr;
    FxProgramHandle handle = 0;
    {
        // The host and handle are copied under the lock so that the final host call can run after
        // the lock is released.
        auto hold = LockObject();
        if (info_.programHandle == 0) return E_FAIL;
        RETURN_IF_FAILED(OnStart());
        RETURN_IF_FAILED(host_->ActivateProgram(info_.programHandle));
        host = host_;
        handle = info_.programHandle;
    }
    return host->RunProgram(handle);
}

HRESULT CFxApplet::Stop()
{
    IFxHost* host = nullptr;
    FxProgramHandle handle = 0;
    {
        auto hold = LockObject();
        if (info_.programHandle == 0) return E_FAIL;
        RETURN_IF_FAILED(OnStop());
        RETURN_IF_FAILED(host_->HaltProgram(info_.programHandle));
        host = host_;
        handle = info_.programHandle;
    }
    return host->DeactivateProgram(handle);
}

CFxPort* CFxApplet::FindPort(FxPortDirection direction, WORD number) const
{
    for (CFxPort* port : ports_)
        if (port->Direction() == direction && port->Number() == number) return port;
    return nullptr;
}

bool CFxApplet::IsInitialized() const
{
    auto hold = LockObject();
    return initialized_;
}

IFxHost* CFxApplet::Host() const
{
    auto hold = LockObject();
    return host_;
}

IFxProgram* CFxApplet::Program() const
{
    auto hold = LockObject();
    return program_;
}

FxProgramHandle CFxApplet::ProgramHandle() const
{
    auto hold = LockObject();
    return info_.programHandle;
}

void CFxApplet::SetInfoTexts(WStringView longName, WStringView shortName, WStringView copyright,
                             WStringView author, WStringView version, WStringView extra)
{
    WideCopy(info_.longName, longName);
    WideCopy(info_.shortName, shortName);
    WideCopy(info_.copyright, copyright);
    WideCopy(info_.author, author);
    WideCopy(info_.version, version);
    WideCopy(info_.extra, extra);
}

void CFxApplet::AddStereoPorts()
{
    // Both input ports come first, then both output ports, so ports_ and the enumerator list them
    // in that order.
    for (FxPortDirection direction : {FxPortInput, FxPortOutput}) {
        AddPort(direction, u"Left", 0, 0);
        AddPort(direction, u"Right", 1, 1);
    }
}

CFxPort* CFxApplet::AddPort(FxPortDirection direction, WStringView name, WORD number, WORD patchIndex,
                            WORD channels)
{
    CFxPort* port = nullptr;
    // Any creation failure is reported as E_OUTOFMEMORY.
    if (FAILED(CreateComInstance(&port, this, direction, name, number, patchIndex, channels))) {
        initFailure_ = E_OUTOFMEMORY;
        return nullptr;
    }
    try {
        ports_.push_back(port);
    } catch (const std::bad_alloc&) {
        // The only reference is released so that the port does not leak.
        port->InternalRelease();
        initFailure_ = E_OUTOFMEMORY;
        return nullptr;
    }
    return port;
}

bool CFxApplet::AdoptParam(CFxParam* param)
{
    try {
        params_.push_back(param);
    } catch (const std::bad_alloc&) {
        param->InternalRelease();
        initFailure_ = E_OUTOFMEMORY;
        return false;
    }
    // The parameter gets its owner and is prepared only once it is stored, so a failed push never
    // leaves a half-set-up parameter.
    param->SetOwner(this);
    param->Prepare();
    return true;
}

void CFxApplet::SetProgramHandle(FxProgramHandle handle)
{
    auto hold = LockObject();
    info_.programHandle = handle;
}

HRESULT CFxApplet::AcquireProgramInterface()
{
    auto hold = LockObject();
    // Releasing first means a repeated acquire does not leak the earlier interface.
    ReleaseProgramInterface();
    IFxProgram* program = nullptr;
    HRESULT hr = host_ ? host_->GetProgramInterface(info_.programHandle, &program) : E_FAIL;
    if (FAILED(hr)) return hr;
    if (!program) return E_POINTER;
    program_ = program;
    return S_OK;
}

void CFxApplet::ReleaseProgramInterface()
{
    auto hold = LockObject();
    if (IFxProgram* program = std::exchange(program_, nullptr)) program->Release();
}

void CFxApplet::BindPortsAndParams()
{
    auto hold = LockObject();
    for (CFxPort* port : ports_) port->Bind(host_, info_.programHandle);
    // Every parameter holds the program before the first Attach runs.
    for (CFxParam* param : params_) param->SetProgram(program_);
    for (CFxParam* param : params_) param->Attach();
}

void CFxApplet::UnbindPortsAndParams()
{
    auto hold = LockObject();
    // Each parameter detaches while it still holds the program, and it is cleared only afterwards.
    for (CFxParam* param : params_) {
        param->Detach();
        param->SetProgram(nullptr);
    }
    // Ports unbind after the parameters, the reverse of BindPortsAndParams.
    for (CFxPort* port : ports_) port->Unbind();
}

void CFxApplet::DestroyPortsAndParams()
{
    // Clients that still hold one of the enumerators read nothing from here on.
    if (portEnum_) portEnum_->DropArray();
    if (paramEnum_) paramEnum_->DropArray();
    // The objects are destroyed before the vectors are cleared, and the enumerators are released
    // last, after their arrays were dropped.
    for (CFxParam* param : params_) ForceFinalRelease(param);
    for (CFxPort* port : ports_) ForceFinalRelease(port);
    params_.clear();
    ports_.clear();
    paramItems_.clear();
    portItems_.clear();
    if (auto* e = std::exchange(portEnum_, nullptr)) e->Release();
    if (auto* e = std::exchange(paramEnum_, nullptr)) e->Release();
}

void CFxApplet::FinalRelease()
{
    auto hold = LockObject();
    // Without a host there is nothing bound or loaded, so only destruction remains; a failed
    // Initialize has already emptied these lists.
    if (!host_) {
        DestroyPortsAndParams();
        return;
    }
    // Unbinding comes before destruction so that parameters detach while their program is still
    // held.
    UnbindPortsAndParams();
    DestroyPortsAndParams();
    ReleaseProgramInterface();
    std::exchange(host_, nullptr)->Release();
    initialized_ = false;
}
