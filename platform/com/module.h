#pragma once
// The module object of a binary that serves COM classes: its object map, the
// lock count that every live object and every LockServer hold up by one, and
// the helpers behind the four entry points of an in-process server
// (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer).
//
// Every binary (library or program) that creates COM objects defines its
// module once, in one source file:
//
//     ComModule& ThisModule()
//     {
//         static ComModule module({
//             {CLSID_Widget, "Zarn.Widget.1", "Zarn.Widget", "Zarn Widget", "Apartment",
//              /*writeCurVer*/ false, &CreateComObject<CWidget>},
//         });
//         return module;
//     }
//
// ThisModule() is hidden inside each binary, so every library counts its own
// objects even though they all share the one COM layer library. A program
// without classes of its own writes `static ComModule module;`.
//
// An in-process server exports the entry points by forwarding to the inline
// helpers at the end of this file:
//
//     extern "C" HRESULT DllGetClassObject(REFCLSID c, REFIID i, void** p)
//     {
//         return ModuleGetClassObject(c, i, p);
//     }
//     extern "C" HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }
//     extern "C" HRESULT DllRegisterServer() { return ModuleRegisterServer(); }
//     extern "C" HRESULT DllUnregisterServer() { return ModuleUnregisterServer(); }

#include "platform/base/unknown.h"

#include <atomic>
#include <string>
#include <vector>

// Objects and entry points that must stay inside their own binary (one copy
// per library, never resolved to another library's copy).
#define ZARN_MODULE_LOCAL __attribute__((visibility("hidden")))

// Creates an instance of a class: outer (null unless aggregated), the IID
// asked for, the out pointer. CreateComObject<T> has this shape.
using ComCreateFunction = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

// One class of a module's object map.
struct ComClassEntry {
    CLSID clsid;
    std::string progId;                   // "FXApplet.ZarnMixer.1"; empty: no ProgID keys
    std::string versionIndependentProgId; // "FXApplet.ZarnMixer"; empty: none
    std::string description;              // default value of the ProgID keys and of the class key
    std::string threadingModel;           // "Apartment", "Free", "Both"; empty: value not written
    bool writeCurVer = false;             // CurVer under the version-independent ProgID
    ComCreateFunction create = nullptr;
};

class ComModule {
public:
    ComModule() = default;
    explicit ComModule(std::vector<ComClassEntry> objectMap);
    ComModule(const ComModule&) = delete;
    ComModule& operator=(const ComModule&) = delete;

    // Lock count (interlocked): one per live object of the binary and one per
    // LockServer(TRUE). Lock and Unlock return the new count.
    LONG Lock();
    LONG Unlock();
    LONG LockCount() const { return lockCount_.load(); }

    // LockServer of this module's class factories. Unlocking more often than
    // locking is refused with E_UNEXPECTED (the count of live objects must
    // never be eaten by a client's unbalanced call).
    HRESULT LockServer(bool lock);

    // DllGetClassObject: a class factory for a class of the object map.
    // CLASS_E_CLASSNOTAVAILABLE for other CLSIDs, E_POINTER for a null ppv.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);

    // DllCanUnloadNow: S_OK when the lock count is 0, else S_FALSE.
    HRESULT CanUnloadNow() const;

    // Writes every class of the object map under HKEY_CLASSES_ROOT with
    // InprocServer32 = serverPath (absolute). The first failing write ends the
    // call with its HRESULT; classes written before stay registered.
    HRESULT RegisterServer(const std::string& serverPath) const;

    // Removes the ProgID keys (unless another class has taken them over since)
    // and the whole class key of every class, categories included. Keys
    // already missing are not an error; every class is tried and the first
    // failure is returned.
    HRESULT UnregisterServer() const;

    // The same for one class.
    static HRESULT RegisterClass(const ComClassEntry& entry, const std::string& serverPath);
    static HRESULT UnregisterClass(const ComClassEntry& entry);
    // True when the registry holds every key and value RegisterClass(entry,
    // serverPath) writes, each with the text it writes (one look at the hive):
    // writing it again would change nothing.
    static bool IsClassRegistered(const ComClassEntry& entry, const std::string& serverPath);

    const std::vector<ComClassEntry>& ObjectMap() const { return objectMap_; }
    const ComClassEntry* FindClass(REFCLSID clsid) const;

private:
    std::vector<ComClassEntry> objectMap_;
    std::atomic<LONG> lockCount_{0};
    std::atomic<LONG> serverLocks_{0};
};

// The module of the binary this code is compiled into. Each binary that
// creates COM objects defines it (see above).
ZARN_MODULE_LOCAL ComModule& ThisModule();

// The absolute path of the binary that contains an address; empty when none.
std::string ComModulePathOfAddress(const void* address);

// The absolute path of the binary this code is compiled into.
ZARN_MODULE_LOCAL inline std::string ThisModulePath()
{
    return ComModulePathOfAddress(reinterpret_cast<const void*>(&ThisModule));
}

ZARN_MODULE_LOCAL inline HRESULT ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ThisModule().GetClassObject(clsid, riid, ppv);
}
ZARN_MODULE_LOCAL inline HRESULT ModuleCanUnloadNow() { return ThisModule().CanUnloadNow(); }
ZARN_MODULE_LOCAL inline HRESULT ModuleRegisterServer()
{
    return ThisModule().RegisterServer(ThisModulePath());
}
ZARN_MODULE_LOCAL inline HRESULT ModuleUnregisterServer() { return ThisModule().UnregisterServer(); }

// Entry points of an in-process server, as the COM layer finds them by name.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
