/*
 * Hands out the driver's COM class: AsioGetClassObject checks the interface before the class and
 * returns a new factory, whose CreateInstance makes an AsioQor while LockServer passes locks to
 * the module's count.
 */
#include "asio/asio_class_factory.h"

#include "asio/asio_qor.h"
#include "platform/os/console.h"

HRESULT CAsioClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // With an outer object, COM aggregation allows only IUnknown to be asked for.
    if (outer && riid != IID_IUnknown) return E_NOINTERFACE;
    return CreateComObject<AsioQor>(outer, riid, ppv);
}

HRESULT CAsioClassFactory::LockServer(BOOL lock)
{
    return ThisModule().LockServer(lock != FALSE);
}

HRESULT AsioGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    OutputDebugString("AsioQor DllGetClassObject");
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    if (clsid != CLSID_AsioQor) return CLASS_E_CLASSNOTAVAILABLE;
    OutputDebugString("DllGetClassObject instantiating object");
    CAsioClassFactory* factory = nullptr;
    if (FAILED(CreateComInstance(&factory))) return E_OUTOFMEMORY;
    *ppv = static_cast<IClassFactory*>(factory);
    return S_OK;
}
