// Asiodrv (libasiodrv.so): the ASIO driver as an in-process COM server. Its
// class is registered by the driver's installation (asio_install.h), never
// by the library itself; the library opens the card driver device when it
// is loaded into a process and closes it when it is unloaded.

#include "asio/asio_class_factory.h"
#include "asio/asio_qor.h"
#include "platform/os/console.h"
#include "platform/resources/module_resources.h"

#define ASIODRV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// An object of the library: its address names the module whose string table
// holds the device's name.
const char kModuleAnchor = 0;

__attribute__((constructor)) void OnProcessAttach()
{
    OutputDebugString("Entered DLL");
    AsioQor::OpenDeviceDriver(ModuleHandleOfAddress(&kModuleAnchor));
}

__attribute__((destructor)) void OnProcessDetach()
{
    OutputDebugString("Entered DLL");
    AsioQor::CloseDeviceDriver();
}

} // namespace

ComModule& ThisModule()
{
    static ComModule module; // no object map: the installation registers the class
    return module;
}

ASIODRV_EXPORT HRESULT DllCanUnloadNow()
{
    return ModuleCanUnloadNow();
}

ASIODRV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return AsioGetClassObject(clsid, riid, ppv);
}

// The installation writes the class's registration and the ASIO key; the
// library writes nothing.
ASIODRV_EXPORT HRESULT DllRegisterServer()
{
    return S_OK;
}

ASIODRV_EXPORT HRESULT DllUnregisterServer()
{
    return S_OK;
}
