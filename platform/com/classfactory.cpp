/*
 * Implements the standard class factory: each instance holds one module lock for its lifetime and
 * forwards creation to the entry's create function.
 */
#include "platform/com/classfactory.h"

CComClassFactory::CComClassFactory(ComCreateFunction create, ComModule& module)
    : create_(create), module_(module)
{
    module_.Lock();
}

CComClassFactory::~CComClassFactory() { module_.Unlock(); }

HRESULT CComClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return create_(outer, riid, ppv);
}

HRESULT CComClassFactory::LockServer(BOOL lock) { return module_.LockServer(lock != FALSE); }
