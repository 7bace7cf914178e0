#pragma once
// The COM face of Asiodrv: the class factory of CLSID_AsioQor and the rules
// of DllGetClassObject. Every binary that uses them defines ThisModule()
// (platform/com/module.h); the module's lock count then holds one lock per
// live driver object, per live class factory and per LockServer(TRUE), which
// is what DllCanUnloadNow answers from.

#include "platform/com/classfactory.h"

class CAsioClassFactory : public IClassFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IClassFactory>;

    // A new AsioQor answering riid. E_POINTER for a null ppv; with an outer
    // object, E_NOINTERFACE for any riid but IID_IUnknown (nothing is made),
    // else the aggregated object's non-delegating IUnknown; E_OUTOFMEMORY;
    // E_NOINTERFACE for an interface the driver has not.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    // Counts on the module; an unlock without a lock is refused with E_UNEXPECTED.
    HRESULT LockServer(BOOL lock) override;
};

// DllGetClassObject: E_POINTER for a null ppv; E_NOINTERFACE for a riid
// other than IID_IUnknown and IID_IClassFactory (whatever the class);
// CLASS_E_CLASSNOTAVAILABLE for a class other than CLSID_AsioQor; else a new
// class factory with one reference, S_OK (E_OUTOFMEMORY when none can be made).
HRESULT AsioGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
