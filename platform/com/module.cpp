/*
 * Lock counting, server-lock balancing and class-factory creation for CLSIDs found in the object
 * map.
 */
#include "platform/com/module.h"

#include "platform/com/classfactory.h"

ComModule::ComModule(std::vector<ComClassEntry> objectMap) : objectMap_(std::move(objectMap)) {}

LONG ComModule::Lock() { return lockCount_.fetch_add(1) + 1; }

LONG ComModule::Unlock() { return lockCount_.fetch_sub(1) - 1; }

HRESULT ComModule::LockServer(bool lock)
{
    if (lock) {
        serverLocks_.fetch_add(1);
        Lock();
        return S_OK;
    }
    // compare_exchange_weak reloads held on failure, so the zero check reruns on the current value
    // and racing unlocks cannot go below 0.
    LONG held = serverLocks_.load();
    do {
        if (held <= 0) return E_UNEXPECTED;
    } while (!serverLocks_.compare_exchange_weak(held, held - 1));
    Unlock();
    return S_OK;
}

const ComClassEntry* ComModule::FindClass(REFCLSID clsid) const
{
    for (const ComClassEntry& entry : objectMap_) {
        if (entry.clsid == clsid) return &entry;
    }
    return nullptr;
}

HRESULT ComModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const ComClassEntry* entry = FindClass(clsid);
    if (!entry || !entry->create) return CLASS_E_CLASSNOTAVAILABLE;
    CComClassFactory* factory = nullptr;
    RETURN_IF_FAILED(CreateComInstance(&factory, entry->create, *this));
    // The factory starts with one reference; QueryInterface adds the caller's and Release drops
    // the creation one, so on failure the factory is destroyed.
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

HRESULT ComModule::CanUnloadNow() const { return LockCount() == 0 ? S_OK : S_FALSE; }
