/*
 * Owns the one ZarnVarimix object and its factory, and registers the factory with COM on request.
 * On destruction it revokes the registration and disconnects the clients from the object.
 */
#include "server/object/varimix_host.h"

#include "platform/com/com.h"

namespace varimix {

VarimixHost::VarimixHost(EngineTable engine) : object_(engine)
{
    // If creation fails, factory_ stays empty and RegisterClassObject answers E_OUTOFMEMORY.
    CZarnVarimixFactory* raw = nullptr;
    if (SUCCEEDED(CreateComInstance(&raw))) {
        raw->Init(&object_);
        factory_ = ComPtr<IClassFactory>::Adopt(raw);
    }
}

VarimixHost::~VarimixHost()
{
    RevokeClassObject();
    // Clients still connected lose the object with the host.
    CoDisconnectObject(static_cast<IZarnVarimix*>(&object_), 0);
}

HRESULT VarimixHost::RegisterClassObject()
{
    if (!factory_) return E_OUTOFMEMORY;
    // A second registration keeps the first cookie and answers S_FALSE.
    if (cookie_) return S_FALSE;
    return CoRegisterClassObject(CLSID_ZarnVarimix, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                 &cookie_);
}

void VarimixHost::RevokeClassObject()
{
    if (!cookie_) return;
    CoRevokeClassObject(cookie_);
    cookie_ = 0;
}

} // namespace varimix
