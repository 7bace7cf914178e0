/*
 * Reference counting and destruction of the root shared by every COM object.
 */
#include "platform/com/object.h"

ULONG ComObjectRoot::InternalAddRef()
{
    return static_cast<ULONG>(refCount_.fetch_add(1, std::memory_order_relaxed) + 1);
}

ULONG ComObjectRoot::InternalRelease()
{
    LONG count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) {
        // The high mark keeps AddRef/Release pairs made during destruction far above 0, so they
        // never delete the object a second time.
        refCount_.store(kDestroying, std::memory_order_relaxed);
        delete this;
    }
    return count > 0 ? static_cast<ULONG>(count) : 0;
}

HRESULT ForceFinalRelease(ComObjectRoot* object)
{
    if (!object) return E_POINTER;
    if (object->IsAggregated()) return E_UNEXPECTED;
    object->refCount_.store(ComObjectRoot::kDestroying, std::memory_order_relaxed);
    delete object;
    return S_OK;
}
