// Fxhostif (libfxhostif.so): the in-process server of FxHost, with the four
// entry points the COM layer finds by name. Its DllRegisterServer writes the
// class (InprocServer32 = this library) and the keys of IFxHost and IFxProgram.

#include "platform/card/fxhost_object.h"

#define FXHOSTIF_EXPORT extern "C" __attribute__((visibility("default")))

ComModule& ThisModule()
{
    static ComModule module({FxHostClassEntry(&CreateComObject<FxHost>)});
    return module;
}

FXHOSTIF_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ModuleGetClassObject(clsid, riid, ppv);
}

FXHOSTIF_EXPORT HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }

FXHOSTIF_EXPORT HRESULT DllRegisterServer()
{
    RETURN_IF_FAILED(RegisterFxHostInterfaces());
    return ModuleRegisterServer();
}

// Removes the class and the interface keys; every step is tried, the first failure returned.
FXHOSTIF_EXPORT HRESULT DllUnregisterServer()
{
    const HRESULT classResult = ModuleUnregisterServer();
    const HRESULT interfaceResult = UnregisterFxHostInterfaces();
    return FAILED(classResult) ? classResult : interfaceResult;
}
