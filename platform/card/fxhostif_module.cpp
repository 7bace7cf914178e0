// Fxhostif (libfxhostif.so): the in-process server of FxHost, with the four
// entry points the COM layer finds by name. Its DllRegisterServer writes the
// class (InprocServer32 = this library) and the keys of IFxHost and IFxProgram.

#include "platform/card/fxhost_object.h"
#include "platform/registry/registry.h"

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
    RegBatch batch;  // the interfaces and the class in one write, or nothing
    RETURN_IF_FAILED(RegisterFxHostInterfaces());
    RETURN_IF_FAILED(ModuleRegisterServer());
    const LONG written = batch.Commit();
    return written == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(written);
}

// Removes the class and the interface keys; every step is tried, the first failure returned.
FXHOSTIF_EXPORT HRESULT DllUnregisterServer()
{
    RegBatch batch;
    const HRESULT classResult = ModuleUnregisterServer();
    const HRESULT interfaceResult = UnregisterFxHostInterfaces();
    const LONG written = batch.Commit();
    if (FAILED(classResult)) return classResult;
    if (FAILED(interfaceResult)) return interfaceResult;
    return written == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(written);
}
