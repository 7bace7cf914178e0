// Finding the proxy/stub factory of an interface through the registry.

#include "platform/com/com.h"
#include "platform/com/rpc/rpc.h"

#include "platform/registry/registry.h"

HRESULT GetProxyStubFactory(REFIID riid, IProxyStubFactory** factory)
{
    // The out pointer is cleared before any lookup, so each later failure leaves it null.
    if (!factory) return E_POINTER;
    *factory = nullptr;
    std::string key = "Interface\\" + GuidToString(riid) + "\\ProxyStubClsid32";
    std::optional<std::string> text = RegGetString(HKEY_CLASSES_ROOT, key.c_str(), nullptr);
    if (!text) return REGDB_E_IIDNOTREG;
    std::optional<GUID> clsid = GuidFromString(*text);
    // A value that does not parse as a GUID answers the same as a missing one.
    if (!clsid) return REGDB_E_IIDNOTREG;
    // CoGetClassObject's result is passed back unchanged.
    return CoGetClassObject(*clsid, CLSCTX_INPROC_SERVER, nullptr, IProxyStubFactory::iid,
                            reinterpret_cast<void**>(factory));
}
