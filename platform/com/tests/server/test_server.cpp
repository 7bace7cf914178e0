/*
 * Implements the two classes of the in-process test server and the module table that registers
 * them, and hands the four standard DLL exports to the Module* functions. CCounter answers
 * ICounter and INamed from one object and guards its count with the object lock. CPlain answers
 * only INamed and is made through a function that rejects an outer unknown. ThisModule builds its
 * table once, on its first call.
 */
#include "platform/com/tests/server/test_server.h"

#include "platform/com/classfactory.h"
#include "platform/com/object.h"

namespace {

class CCounter : public ICounter, public INamed, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<ICounter, INamed>;

    // The lock makes concurrent calls each get a distinct value; the first call on a new object
    // yields 1.
    HRESULT Increment(LONG* value) override
    {
        if (!value) return E_POINTER;
        auto hold = LockObject();
        *value = ++count_;
        return S_OK;
    }
    // Returns the address of ThisModule, a function defined in this library, so a caller can tell
    // which binary runs the object.
    HRESULT CodeAddress(const void** address) override
    {
        if (!address) return E_POINTER;
        *address = reinterpret_cast<const void*>(&ThisModule);
        return S_OK;
    }
    HRESULT Name(const char** name) override
    {
        if (!name) return E_POINTER;
        *name = "counter";
        return S_OK;
    }

private:
    LONG count_ = 0;
};

// A class without ProgIDs that refuses aggregation.
class CPlain : public INamed, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<INamed>;
    HRESULT Name(const char** name) override
    {
        if (!name) return E_POINTER;
        *name = "plain";
        return S_OK;
    }
};

// With an outer unknown, it clears *ppv when given and fails before anything is created.
HRESULT CreatePlain(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer) {
        if (ppv) *ppv = nullptr;
        return CLASS_E_NOAGGREGATION;
    }
    return CreateComObject<CPlain>(nullptr, riid, ppv);
}

}  // namespace

ComModule& ThisModule()
{
    // A function-local static, built on the first call. The counter's entry carries its ProgIDs
    // and the "Apartment" model, while the plain entry has empty ProgIDs and no threading model.
    static ComModule module({
        {CLSID_TestCounter, kTestCounterProgId, kTestCounterIndependentProgId, kTestCounterDescription,
         "Apartment", true, &CreateComObject<CCounter>},
        {CLSID_TestPlain, "", "", "Zarn Test Plain", "", false, &CreatePlain},
    });
    return module;
}

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ModuleGetClassObject(clsid, riid, ppv);
}
extern "C" HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }
extern "C" HRESULT DllRegisterServer() { return ModuleRegisterServer(); }
extern "C" HRESULT DllUnregisterServer() { return ModuleUnregisterServer(); }
