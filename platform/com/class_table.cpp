/*
 * Keeps the process-wide list of registered class objects behind one mutex, hands out cookies from
 * a counter, and answers lookups from the activation path. Registration adds the entry under the
 * lock and only then starts local-server listening, revoking the entry if that fails. Revocation
 * removes the entry and stops listening. The object's reference is dropped only after the lock is
 * released.
 */
#include "platform/com/class_table.h"

#include "platform/com/com.h"
#include "platform/com/rpc/local_server.h"

#include <mutex>
#include <vector>

namespace {

struct Registration {
    DWORD cookie;
    CLSID clsid;
    ComPtr<IUnknown> object;
    DWORD contexts;  // after widening multiple-use local servers to in-process
    DWORD flags;
    // Set by Find on each hand-out; only single-use registrations consult it.
    bool handedOut = false;
};

struct ClassTable {
    std::mutex mutex;
    std::vector<Registration> registrations;
    DWORD nextCookie = 1;
};

ClassTable& Table()
{
    static ClassTable table;
    return table;
}

constexpr DWORD kKnownContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie)
{
    // Zeroed first so the caller sees 0 on every failure path below.
    if (cookie) *cookie = 0;
    if (!classObject || !cookie) return E_POINTER;
    if (flags > REGCLS_MULTI_SEPARATE) return E_INVALIDARG;
    // At least one known context and nothing else: 0x5 passes, while CLSCTX_REMOTE_SERVER (0x10)
    // alone fails.
    if ((context & kKnownContexts) == 0 || (context & ~kKnownContexts) != 0) return E_INVALIDARG;
    if (!CoIsInitialized()) return CO_E_NOTINITIALIZED;

    DWORD contexts = context;
    if (flags == REGCLS_MULTIPLEUSE && (context & CLSCTX_LOCAL_SERVER)) contexts |= CLSCTX_INPROC_SERVER;

    DWORD registered = 0;
    {
        ClassTable& table = Table();
        std::lock_guard hold(table.mutex);
        // After cookie 0xFFFFFFFF the increment wraps to 0, which blocks every further
        // registration.
        if (table.nextCookie == 0) return E_OUTOFMEMORY;  // cookies are never reused
        try {
            table.registrations.push_back(
                {table.nextCookie, clsid, ComPtr<IUnknown>::Share(classObject), contexts, flags, false});
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        // The counter advances only after the push succeeded, so a failed insert spends no cookie.
        registered = table.nextCookie++;
    }
    // A local server also serves other processes, from this thread's loop.
    if (context & CLSCTX_LOCAL_SERVER) {
        HRESULT hr = local_server::Listen(registered, clsid);
        if (FAILED(hr)) {
            CoRevokeClassObject(registered);
            return hr;
        }
    }
    *cookie = registered;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    ComPtr<IUnknown> released;
    {
        ClassTable& table = Table();
        std::lock_guard hold(table.mutex);
        auto it = table.registrations.begin();
        while (it != table.registrations.end() && it->cookie != cookie) ++it;
        if (it == table.registrations.end()) return CO_E_OBJNOTREG;
        released = std::move(it->object);
        table.registrations.erase(it);
    }
    local_server::StopListening(cookie);
    // `released` goes here, outside the lock: the object's destructor may call back.
    return S_OK;
}

HRESULT class_table::Find(REFCLSID clsid, DWORD context, REFIID riid, void** ppv)
{
    ComPtr<IUnknown> object;
    {
        ClassTable& table = Table();
        std::lock_guard hold(table.mutex);
        for (Registration& r : table.registrations) {
            if (r.clsid != clsid || (r.contexts & context) == 0) continue;
            // The entry is marked before QueryInterface runs, so a single-use object is spent even
            // when the query fails.
            if (r.flags == REGCLS_SINGLEUSE && r.handedOut) continue;
            r.handedOut = true;
            object = r.object;
            break;
        }
    }
    if (!object) return REGDB_E_CLASSNOTREG;
    return object->QueryInterface(riid, ppv);
}

HRESULT CoDisconnectObject(IUnknown* object, DWORD)
{
    if (!object) return E_INVALIDARG;
    local_server::DisconnectObject(object);
    return S_OK;
}
