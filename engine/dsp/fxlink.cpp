#include "engine/dsp/fxlink.h"

#include "engine/dsp/effect_binding.h"
#include "engine/dsp/late_children.h"
#include "engine/model/engine_state.h"

#include "effects/framework/fxinterfaces.h"
#include "platform/com/com.h"
#include "platform/com/module.h"
#include "platform/os/module.h"
#include "platform/os/process.h"

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kLinkContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

// Registration programs that outlived their wait; reaped at a later link or
// unlink once they ended, so that none stays a zombie.
LateChildren g_lateRegistrations;

void Report(const std::string& what, HRESULT hr)
{
    std::fprintf(stderr, "mixcore: %s (0x%08x)\n", what.c_str(), static_cast<unsigned>(hr));
}

// A library of the install folder, loaded and registered through its
// DllRegisterServer, and kept loaded while the link runs: the link's COM
// creations then find it loaded instead of loading and relocating it anew.
// ok() is false when the library or its export is missing. A failing
// registration is reported; the link goes on, and a class that is then
// missing fails the link where it is created.
class RegisteredLibrary {
  public:
    explicit RegisteredLibrary(const char* name) : module_(LoadLibrary(name))
    {
        if (!module_) {
            std::fprintf(stderr, "mixcore: %s cannot be loaded: %s\n", name, LastLoadErrorText().c_str());
            return;
        }
        auto registerServer =
            reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module_, "DllRegisterServer"));
        if (!registerServer) {
            std::fprintf(stderr, "mixcore: %s has no DllRegisterServer\n", name);
            FreeLibrary(module_);
            module_ = nullptr;
            return;
        }
        const HRESULT hr = registerServer();
        if (FAILED(hr)) Report(std::string(name) + ": DllRegisterServer failed", hr);
    }
    ~RegisteredLibrary()
    {
        if (module_) FreeLibrary(module_);
    }
    RegisteredLibrary(const RegisteredLibrary&) = delete;
    RegisteredLibrary& operator=(const RegisteredLibrary&) = delete;

    bool ok() const { return module_ != nullptr; }

  private:
    HMODULE module_;
};

// Starts "fxhostsvr -RegServer" without a console; its pid, or 0 when it
// could not be started (reported; the interface library registers the host
// class as well).
int StartHostRegistration(const char* program)
{
    ProcessOptions options;
    options.hidden = true;
    const ProcessResult started = StartProcess({program, "-RegServer"}, options);
    if (!started.started) {
        std::fprintf(stderr, "mixcore: the host registration could not be started: %s\n",
                     started.error.c_str());
        return 0;
    }
    return started.pid;
}

// Waits, with a bound, for the registration program so that the host object
// is created after its registration is written.
void AwaitHostRegistration(int pid, DWORD waitMs)
{
    if (!pid) return;
    int exitCode = -1;
    if (!WaitProcess(pid, waitMs, &exitCode)) {
        std::fprintf(stderr, "mixcore: the host registration did not end within %u ms\n",
                     static_cast<unsigned>(waitMs));
        g_lateRegistrations.Track(pid);
        return;
    }
    if (exitCode != 0)
        std::fprintf(stderr, "mixcore: the host registration ended with status %d\n", exitCode);
}

std::string InstanceName(WORD instance)
{
    const char16_t* progId = Engine().appletProgIds[instance];
    return "applet instance " + std::to_string(instance) + " (" +
           (progId ? WideToUtf8(WStringView(progId)) : std::string("no ProgID")) + ")";
}

// Stops, unloads (both only when the card can be reached) and releases every
// instance in table order, and clears the table. Results are not looked at:
// an instance that never loaded answers Stop and Unload with E_FAIL.
void TakeDownInstances(bool stopAndUnload)
{
    for (IFxApplet*& applet : Engine().appletInstances) {
        if (!applet) continue;
        if (stopAndUnload) {
            applet->Stop();
            applet->Unload();
        }
        applet->Release();
        applet = nullptr;
    }
}

// Creates instance i and brings it to running. The object enters the table as
// soon as it exists, so that a take-down after a failure reaches it too.
bool StartInstance(WORD i, IFxHost* host)
{
    EngineSharedState& engine = Engine();
    CLSID clsid{};
    const char16_t* progId = engine.appletProgIds[i];
    HRESULT hr = progId ? CLSIDFromProgID(progId, &clsid) : CO_E_CLASSSTRING;
    if (FAILED(hr)) {
        Report(InstanceName(i) + ": the ProgID does not resolve", hr);
        return false;
    }
    void* created = nullptr;
    hr = CoCreateInstance(clsid, nullptr, kLinkContext, IFxApplet::iid, &created);
    if (FAILED(hr) || !created) {
        Report(InstanceName(i) + ": cannot be created", FAILED(hr) ? hr : E_POINTER);
        return false;
    }
    IFxApplet* applet = static_cast<IFxApplet*>(created);
    engine.appletInstances[i] = applet;
    if (FAILED(hr = applet->Initialize(host))) {
        Report(InstanceName(i) + ": Initialize failed", hr);
        return false;
    }
    if (FAILED(hr = applet->Load())) {
        Report(InstanceName(i) + ": Load failed", hr);
        return false;
    }
    if (FAILED(hr = applet->Start())) {
        Report(InstanceName(i) + ": Start failed", hr);
        return false;
    }
    return true;
}

void ReleaseHost()
{
    EngineSharedState& engine = Engine();
    if (IFxHost* host = engine.effectsHost) {
        engine.effectsHost = nullptr;
        host->Release();
    }
}

} // namespace

int LinkEffectsHost()
{
    return LinkEffectsHostFrom(EffectsHostParts{});
}

int LinkEffectsHostFrom(const EffectsHostParts& parts)
{
    if (IsEffectsHostLinked()) return 1;
    Engine().effectsLoaded = FALSE;
    g_lateRegistrations.ReapEnded();

    const RegisteredLibrary applets(parts.appletLibrary);
    if (!applets.ok()) return 0;
    const int registration = parts.hostRegistrationCurrent() ? 0 : StartHostRegistration(parts.hostProgram);
    const RegisteredLibrary hostInterface(parts.interfaceLibrary);
    AwaitHostRegistration(registration, parts.registrationWaitMs);
    if (!hostInterface.ok()) return 0;

    CoInitialize(nullptr);
    ComPtr<IFxHost> host;
    const HRESULT hr =
        CoCreateInstance(CLSID_FxHost, nullptr, kLinkContext, IFxHost::iid, host.ReceiveVoid());
    int linked = 0;
    if (FAILED(hr) || !host)
        Report("the effects host cannot be created", FAILED(hr) ? hr : E_POINTER);
    else
        linked = LinkAppletInstances(host.Get());
    host = nullptr;
    // The instance link holds its own COM initialisation while it stands.
    CoUninitialize();
    return linked;
}

int LinkAppletInstances(IFxHost* host)
{
    EngineSharedState& engine = Engine();
    if (!host || IsEffectsHostLinked()) return 0;

    CoInitialize(nullptr);
    host->AddRef();
    engine.effectsHost = host;
    for (WORD i = 0; i < kAppletInstanceCount; ++i) {
        if (!StartInstance(i, host)) {
            TakeDownInstances(true);
            ReleaseHost();
            CoUninitialize();
            engine.effectsLoaded = FALSE;
            return 0;
        }
    }
    engine.effectsLoaded = TRUE;
    return 1;
}

void UnlinkEffectsHost(bool cardEnabled)
{
    EngineSharedState& engine = Engine();
    g_lateRegistrations.ReapEnded();
    if (!IsEffectsHostLinked()) return;
    // Parameter and port pointers go before their applets, which force the
    // final release of their parameters and ports.
    DropBoundParameters();
    TakeDownInstances(cardEnabled);
    ReleaseHost();
    engine.effectsLoaded = FALSE;
    CoUninitialize();
}

void ReleaseEffectsHost()
{
    UnlinkEffectsHost(false);
}

bool IsEffectsHostLinked()
{
    return Engine().effectsHost != nullptr;
}

IFxApplet* GetAppletInstance(WORD instance)
{
    return instance < kAppletInstanceCount ? Engine().appletInstances[instance] : nullptr;
}
