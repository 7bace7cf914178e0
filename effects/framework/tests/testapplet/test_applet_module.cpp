// libfxtestapplets.so: an in-process server of the framework's test applets,
// registered and loaded the way Algolib is.

#include "effects/framework/fxregistration.h"
#include "effects/framework/tests/testapplet/test_applet.h"

ComModule& ThisModule()
{
    static ComModule module({
        {CLSID_FxTestApplet, kFxTestAppletProgId, kFxTestAppletIndependentProgId, kFxTestAppletDescription,
         "Apartment", false, &CreateComObject<CTestApplet>},
        {CLSID_FxTestWire, kFxTestWireProgId, kFxTestWireIndependentProgId, kFxTestWireDescription, "Apartment",
         false, &CreateComObject<CTestWireApplet>},
    });
    return module;
}

namespace {
// Categories in the opposite order of the map, as Algolib's differs from its map.
constexpr CLSID kCategoryOrder[] = {CLSID_FxTestWire, CLSID_FxTestApplet};
} // namespace

extern "C" ZARN_FX_EXPORT HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }

extern "C" ZARN_FX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ModuleGetClassObject(clsid, riid, ppv);
}

extern "C" ZARN_FX_EXPORT HRESULT DllRegisterServer()
{
    return RegisterFxAppletServer(ThisModule(), ThisModulePath(), kCategoryOrder);
}

extern "C" ZARN_FX_EXPORT HRESULT DllUnregisterServer() { return ModuleUnregisterServer(); }
