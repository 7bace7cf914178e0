/*
 * Implements the server object's IUnknown, whose counts lock and unlock the module, and its
 * factory, which hands out that single object. It also refuses relative paths. At compile time it
 * checks that every slot names the engine export of the same position.
 */
#include "server/object/zarn_varimix.h"

#include "platform/base/message_text.h"

#include <cstdio>
#include <string_view>

namespace varimix {

// The interface table and the engine's export list name the same functions
// in the same order.
static_assert(kSlotCount == kVarimixMethodCount);
// A name mismatch in any slot stops the build, so slot N calls the engine function named for
// method N.
static_assert(
    [] {
        for (std::size_t slot = 0; slot < kSlotCount; ++slot)
            if (std::string_view(kMethodNames[slot]) != kVarimixMethodNames[slot]) return false;
        return true;
    }(),
    "the interface table and engine/varimix_exports.h disagree");

HRESULT RefuseRelativePath(const char* path)
{
    std::fprintf(stderr, "mixcore: refused the path %s: a file is named by its absolute path\n",
                 QuotedForMessage(path).c_str());
    return E_INVALIDARG;
}

HRESULT CZarnVarimix::QueryInterface(REFIID riid, void** ppv)
{
    // A null ppv is refused without writing anything.
    if (!ppv) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IZarnVarimix) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IZarnVarimix*>(this);
    AddRef();
    return S_OK;
}

ULONG CZarnVarimix::AddRef()
{
    // The returned number is the module's lock count, not a count of this object, which these
    // calls never delete.
    return static_cast<ULONG>(ThisModule().Lock());
}

ULONG CZarnVarimix::Release()
{
    return static_cast<ULONG>(ThisModule().Unlock());
}

HRESULT CZarnVarimixFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    // Without Init the factory answers E_UNEXPECTED, with *ppv already null.
    if (!object_) return E_UNEXPECTED;
    return object_->QueryInterface(riid, ppv);
}

HRESULT CZarnVarimixFactory::LockServer(BOOL lock)
{
    return ThisModule().LockServer(lock != FALSE);
}

} // namespace varimix
