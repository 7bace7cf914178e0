// Mixcoreps (libmixcoreps.so): the proxy/stub library of IZarnVarimix. Its one
// class, whose CLSID is the interface's IID, is the proxy/stub factory that
// the COM layer's transport finds through HKCR\Interface\{IID}.

#include "server/mixcoreps/varimix_proxy.h"
#include "server/mixcoreps/varimix_stub.h"

#include "platform/com/module.h"
#include "platform/com/registrar.h"

namespace {

// Exports the proxy/stub factory of IZarnVarimix, under a CLSID equal to the interface's IID.
// DllGetClassObject hands out a CMixcorePSFactory only for that CLSID. The factory builds a
// CVarimixProxy over a channel for the client side, or a CVarimixStub bound to a server object.
// DllRegisterServer applies one registrar script that points the Interface key at that CLSID and
// names this module as its InprocServer32. DllUnregisterServer removes the same script.
constexpr CLSID kProxyStubClsid = IID_IZarnVarimix;

class CMixcorePSFactory : public IProxyStubFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IProxyStubFactory>;

    HRESULT CreateProxy(IRpcChannel* channel, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (!channel) return E_POINTER;
        // The proxy accepts IUnknown as well as IZarnVarimix, while CreateStub accepts only
        // IZarnVarimix.
        if (riid != IID_IZarnVarimix && riid != IID_IUnknown) return E_NOINTERFACE;
        varimix::CVarimixProxy* proxy = nullptr;
        RETURN_IF_FAILED(CreateComInstance(&proxy));
        proxy->Init(channel);
        HRESULT hr = proxy->QueryInterface(riid, ppv);
        // Drops the creation reference, leaving only the one QueryInterface gave the caller, if
        // any.
        proxy->Release();
        return hr;
    }

    HRESULT CreateStub(REFIID riid, IUnknown* server, IRpcStub** stub) override
    {
        if (!stub) return E_POINTER;
        *stub = nullptr;
        if (riid != IID_IZarnVarimix) return E_NOINTERFACE;
        varimix::CVarimixStub* raw = nullptr;
        RETURN_IF_FAILED(CreateComInstance(&raw));
        // A stub that fails to bind to the server is released and not returned.
        HRESULT hr = raw->Init(server);
        if (FAILED(hr)) {
            raw->Release();
            return hr;
        }
        *stub = raw;
        return S_OK;
    }
};

const RegistrarScript& ProxyStubScript()
{
    static const std::string iid = GuidToString(IID_IZarnVarimix);
    static const std::string clsid = GuidToString(kProxyStubClsid);
    // NumMethods counts the three IUnknown methods before the kSlotCount slots of the method
    // table.
    static const RegistrarScript script{
        {"Interface", std::nullopt, {}, true},
        {"Interface\\" + iid, "IZarnVarimix", {}, false},
        {"Interface\\" + iid + "\\ProxyStubClsid32", clsid, {}, false},
        {"Interface\\" + iid + "\\NumMethods", std::to_string(3 + varimix::kSlotCount), {}, false},
        {"CLSID", std::nullopt, {}, true},
        {"CLSID\\" + clsid, "PSFactoryBuffer", {}, false},
        {"CLSID\\" + clsid + "\\InprocServer32", "%MODULE%", {{"ThreadingModel", "Both"}}, false},
    };
    return script;
}

} // namespace

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Any other class is refused, since the library serves only this one factory.
    if (clsid != kProxyStubClsid) return CLASS_E_CLASSNOTAVAILABLE;
    CMixcorePSFactory* factory = nullptr;
    RETURN_IF_FAILED(CreateComInstance(&factory));
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

extern "C" HRESULT DllCanUnloadNow()
{
    return ModuleCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer()
{
    // %MODULE% in the script is replaced by this library's own path.
    return RegistrarApply(ProxyStubScript(), {{"%MODULE%", ThisModulePath()}});
}

extern "C" HRESULT DllUnregisterServer()
{
    return RegistrarRemove(ProxyStubScript(), {});
}
