// Activation: CoGetClassObject and CoCreateInstance through the registry and
// the module loader, the class objects of this process, the COM layer's own
// classes and the local-server activator; CLSIDFromProgID; the table of
// libraries loaded for classes.

#include "platform/com/class_table.h"
#include "platform/com/com.h"
#include "platform/com/rpc/local_client.h"

#include "platform/os/errors.h"
#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <mutex>
#include <string_view>
#include <vector>

namespace {

struct LoadedServer {
    HMODULE module;
    DllGetClassObjectFunction getClassObject;
    DllCanUnloadNowFunction canUnloadNow; // null: never unloaded
};

struct ServerTable {
    // Recursive: a DllGetClassObject may itself activate another class.
    std::recursive_mutex mutex;
    std::vector<LoadedServer> servers;
};

ServerTable& Servers()
{
    static ServerTable table;
    return table;
}

std::mutex g_activatorMutex;
LocalServerActivator g_localActivator;

HRESULT LastErrorOr(HRESULT fallback)
{
    DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(static_cast<LONG>(error)) : fallback;
}

// Loads (or finds loaded) the library at `path` and asks its DllGetClassObject.
// The table lock is held across the call so the library cannot be freed under it.
HRESULT ClassObjectFromLibrary(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv)
{
    ServerTable& table = Servers();
    std::lock_guard hold(table.mutex);
    HMODULE module = LoadLibrary(path.c_str());
    if (!module) return LastErrorOr(CO_E_DLLNOTFOUND);
    LoadedServer* server = nullptr;
    for (LoadedServer& s : table.servers) {
        if (s.module == module) server = &s;
    }
    if (server) {
        FreeLibrary(module); // the table already holds its one reference
    } else {
        auto getClassObject =
            reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
        if (!getClassObject) {
            FreeLibrary(module);
            return CO_E_ERRORINDLL;
        }
        auto canUnloadNow =
            reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(module, "DllCanUnloadNow"));
        try {
            table.servers.push_back({module, getClassObject, canUnloadNow});
        } catch (...) {
            FreeLibrary(module);
            return E_OUTOFMEMORY;
        }
        server = &table.servers.back();
    }
    return server->getClassObject(clsid, riid, ppv);
}

// The library path registered under HKCR\CLSID\{clsid}\<keyName>, or the
// failure: REGDB_E_CLASSNOTREG without such a key, CO_E_DLLNOTFOUND without a path.
HRESULT RegisteredLibrary(REFCLSID clsid, const char* keyName, std::string* path)
{
    const std::string keyPath = "CLSID\\" + GuidToString(clsid) + "\\" + keyName;
    RegReadScope oneLook; // the file is looked at once for the open and the read
    HKEY key = nullptr;
    LONG error = RegOpenKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key);
    if (error == ERROR_FILE_NOT_FOUND) return REGDB_E_CLASSNOTREG;
    if (error != ERROR_SUCCESS) return REGDB_E_READREGDB;
    char buffer[4096];
    DWORD size = sizeof buffer - 1;
    DWORD type = REG_NONE;
    error = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (error == ERROR_FILE_NOT_FOUND) return CO_E_DLLNOTFOUND;
    if (error != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return REGDB_E_READREGDB;
    buffer[size] = '\0';
    *path = buffer; // up to the first NUL
    return path->empty() ? CO_E_DLLNOTFOUND : S_OK;
}

// The class's library under HKCR\CLSID\{clsid}\<keyName>. REGDB_E_CLASSNOTREG
// when the class has no such key.
HRESULT ClassObjectFromRegistry(REFCLSID clsid, const char* keyName, REFIID riid, void** ppv)
{
    std::string path;
    // The library is loaded outside the read scope: its start may use the registry from other threads.
    const HRESULT found = RegisteredLibrary(clsid, keyName, &path);
    if (FAILED(found)) return found;
    return ClassObjectFromLibrary(path, clsid, riid, ppv);
}

HRESULT ClassObjectFromActivator(REFCLSID clsid, REFIID riid, void** ppv, const IID* instanceIid)
{
    LocalServerActivator activator;
    {
        std::lock_guard hold(g_activatorMutex);
        activator = g_localActivator;
    }
    if (!activator) return local_client::GetClassObject(clsid, riid, ppv, instanceIid);
    return activator(clsid, riid, ppv);
}

bool IsValidProgId(std::string_view progId)
{
    return !progId.empty() && progId.find('\\') == std::string_view::npos;
}

} // namespace

HRESULT CLSIDFromProgID(const char* progId, CLSID* clsid)
{
    if (!progId || !clsid) return E_POINTER;
    *clsid = GUID_NULL;
    // A version-independent ProgID without a CLSID of its own names its current
    // version through CurVer; the chain is short by design, a longer one is a loop.
    std::string name = progId;
    RegReadScope oneLook; // the file is looked at once for the whole chain
    for (int depth = 0; depth < 4; ++depth) {
        if (!IsValidProgId(name)) return CO_E_CLASSSTRING;
        if (std::optional<std::string> text =
                RegGetString(HKEY_CLASSES_ROOT, (name + "\\CLSID").c_str(), nullptr)) {
            std::optional<GUID> parsed = GuidFromString(*text);
            if (!parsed) return CO_E_CLASSSTRING;
            *clsid = *parsed;
            return S_OK;
        }
        std::optional<std::string> current =
            RegGetString(HKEY_CLASSES_ROOT, (name + "\\CurVer").c_str(), nullptr);
        if (!current) return CO_E_CLASSSTRING;
        name = *current;
    }
    return CO_E_CLASSSTRING;
}

HRESULT CLSIDFromProgID(const WCHAR* progId, CLSID* clsid)
{
    if (!progId || !clsid) return E_POINTER;
    std::string name = WideToUtf8(WStringView(progId, WideLength(progId)));
    return CLSIDFromProgID(name.c_str(), clsid);
}

namespace {

// CoGetClassObject; instanceIid (may be null) names the interface the caller
// will create an object for, so that a local server's client can ready it.
HRESULT GetClassObjectFor(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid, void** ppv,
                          const IID* instanceIid)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (serverInfo) return E_INVALIDARG;
    if ((context & CLSCTX_ALL) == 0) return E_INVALIDARG;
    if (!CoIsInitialized()) return CO_E_NOTINITIALIZED;

    // Each way answers REGDB_E_CLASSNOTREG when it does not know the class;
    // the first other failure is what the caller hears when no way succeeds.
    HRESULT failure = REGDB_E_CLASSNOTREG;
    auto attempt = [&](HRESULT hr) {
        if (FAILED(hr) && hr != REGDB_E_CLASSNOTREG && failure == REGDB_E_CLASSNOTREG) failure = hr;
        return SUCCEEDED(hr);
    };

    if ((context & CLSCTX_INPROC_SERVER) &&
        attempt(ClassObjectFromRegistry(clsid, "InprocServer32", riid, ppv)))
        return S_OK;
    if ((context & CLSCTX_INPROC_HANDLER) &&
        attempt(ClassObjectFromRegistry(clsid, "InprocHandler32", riid, ppv)))
        return S_OK;
    if (attempt(class_table::Find(clsid, context, riid, ppv))) return S_OK;
    if (context & CLSCTX_INPROC_SERVER) {
        HRESULT hr = ThisModule().GetClassObject(clsid, riid, ppv);
        if (attempt(hr == CLASS_E_CLASSNOTAVAILABLE ? REGDB_E_CLASSNOTREG : hr)) return S_OK;
    }
    if ((context & CLSCTX_LOCAL_SERVER) && attempt(ClassObjectFromActivator(clsid, riid, ppv, instanceIid)))
        return S_OK;
    *ppv = nullptr;
    return failure;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid, void** ppv)
{
    return GetClassObjectFor(clsid, context, serverInfo, riid, ppv, nullptr);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    ComPtr<IClassFactory> factory;
    RETURN_IF_FAILED(
        GetClassObjectFor(clsid, context, nullptr, IID_IClassFactory, factory.ReceiveVoid(), &riid));
    if (!factory) return E_UNEXPECTED;
    return factory->CreateInstance(outer, riid, ppv);
}

void CoFreeUnusedLibraries()
{
    ServerTable& table = Servers();
    std::lock_guard hold(table.mutex);
    for (auto it = table.servers.begin(); it != table.servers.end();) {
        if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
            FreeLibrary(it->module);
            it = table.servers.erase(it);
        } else {
            ++it;
        }
    }
}

void SetLocalServerActivator(LocalServerActivator activator)
{
    std::lock_guard hold(g_activatorMutex);
    g_localActivator = std::move(activator);
}
