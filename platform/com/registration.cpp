// The registration writer of ComModule: the keys of every class of an object
// map under HKEY_CLASSES_ROOT, and their removal.

#include "platform/com/module.h"

#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <string_view>

namespace {

// A ProgID names one key right below HKEY_CLASSES_ROOT: a backslash in it would
// name a key somewhere else.
bool IsValidProgId(std::string_view progId)
{
    // An empty ProgID is refused here too, so callers check for empty first because they use it to
    // mean "no ProgID".
    return !progId.empty() && progId.find('\\') == std::string_view::npos;
}

std::string ClassKeyPath(REFCLSID clsid) { return "CLSID\\" + GuidToString(clsid); }

HRESULT SetDefault(const std::string& keyPath, std::string_view value)
{
    return HRESULT_FROM_WIN32(RegSetString(HKEY_CLASSES_ROOT, keyPath.c_str(), nullptr, value));
}

// The key's default value is the class description, CLSID names the class, and CurVer is written
// only when the caller passes the versioned ProgID.
HRESULT WriteProgIdKey(const std::string& progId, const ComClassEntry& entry, const char* curVer)
{
    RETURN_IF_FAILED(SetDefault(progId, entry.description));
    RETURN_IF_FAILED(SetDefault(progId + "\\CLSID", GuidToString(entry.clsid)));
    if (curVer) RETURN_IF_FAILED(SetDefault(progId + "\\CurVer", curVer));
    return S_OK;
}

// Deletes a ProgID key unless it now belongs to another class (a later
// registration of the same ProgID by another server stays untouched).
HRESULT DeleteProgIdKey(const std::string& progId, REFCLSID clsid)
{
    if (progId.empty()) return S_OK;
    // Nothing is read or deleted for a ProgID that would point outside its own key.
    if (!IsValidProgId(progId)) return E_INVALIDARG;
    std::optional<std::string> owner = RegGetString(HKEY_CLASSES_ROOT, (progId + "\\CLSID").c_str(), nullptr);
    if (owner) {
        std::optional<GUID> ownerClsid = GuidFromString(*owner);
        // Only a readable CLSID that differs spares the key; a missing or unparsable CLSID value
        // still lets it be deleted.
        if (ownerClsid && *ownerClsid != clsid) return S_OK;
    }
    LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, progId.c_str());
    // A key that is already gone counts as removed.
    return error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
}

}  // namespace

// Returns the file path of the loaded module that contains address.
std::string ComModulePathOfAddress(const void* address) { return ModulePathOfAddress(address).string(); }

HRESULT ComModule::RegisterClass(const ComClassEntry& entry, const std::string& serverPath)
{
    // The server path must be absolute, starting with '/': "" or "lib.so" is refused before
    // anything is written.
    if (serverPath.empty() || serverPath.front() != '/') return E_INVALIDARG;
    // Both ProgIDs are checked before the first write, so an invalid entry leaves no key behind.
    if (!entry.progId.empty() && !IsValidProgId(entry.progId)) return E_INVALIDARG;
    if (!entry.versionIndependentProgId.empty() && !IsValidProgId(entry.versionIndependentProgId))
        return E_INVALIDARG;

    // Writes go straight to the registry and a failure returns midway; only the caller's batch can
    // keep that from being partial.
    if (!entry.progId.empty()) RETURN_IF_FAILED(WriteProgIdKey(entry.progId, entry, nullptr));
    if (!entry.versionIndependentProgId.empty()) {
        // For example, progId "App.Doc.1" and versionIndependentProgId "App.Doc" with writeCurVer
        // set write App.Doc\CurVer = "App.Doc.1"; without a versioned ProgID no CurVer is written.
        const char* curVer = entry.writeCurVer && !entry.progId.empty() ? entry.progId.c_str() : nullptr;
        RETURN_IF_FAILED(WriteProgIdKey(entry.versionIndependentProgId, entry, curVer));
    }

    const std::string classKey = ClassKeyPath(entry.clsid);
    RETURN_IF_FAILED(SetDefault(classKey, entry.description));
    if (!entry.progId.empty()) RETURN_IF_FAILED(SetDefault(classKey + "\\ProgID", entry.progId));
    if (!entry.versionIndependentProgId.empty())
        RETURN_IF_FAILED(SetDefault(classKey + "\\VersionIndependentProgID", entry.versionIndependentProgId));
    const std::string serverKey = classKey + "\\InprocServer32";
    RETURN_IF_FAILED(SetDefault(serverKey, serverPath));
    if (!entry.threadingModel.empty()) {
        RETURN_IF_FAILED(HRESULT_FROM_WIN32(
            RegSetString(HKEY_CLASSES_ROOT, serverKey.c_str(), "ThreadingModel", entry.threadingModel)));
    }
    return S_OK;
}

bool ComModule::IsClassRegistered(const ComClassEntry& entry, const std::string& serverPath)
{
    RegReadScope oneLook;
    auto holds = [](const std::string& keyPath, const char* name, std::string_view expected) {
        // RegGetString yields an optional, and a missing value compares unequal to any expected
        // text, so an absent key makes the check false.
        return RegGetString(HKEY_CLASSES_ROOT, keyPath.c_str(), name) == expected;
    };
    const std::string clsid = GuidToString(entry.clsid);
    auto progIdHolds = [&](const std::string& progId, const char* curVer) {
        return holds(progId, nullptr, entry.description) && holds(progId + "\\CLSID", nullptr, clsid) &&
               (!curVer || holds(progId + "\\CurVer", nullptr, curVer));
    };
    // The checks mirror RegisterClass value for value, including the CurVer rule. Extra values in
    // the keys are not looked at, only missing or different ones.
    if (!entry.progId.empty() && !progIdHolds(entry.progId, nullptr)) return false;
    if (!entry.versionIndependentProgId.empty() &&
        !progIdHolds(entry.versionIndependentProgId,
                     entry.writeCurVer && !entry.progId.empty() ? entry.progId.c_str() : nullptr))
        return false;
    const std::string classKey = ClassKeyPath(entry.clsid);
    const std::string serverKey = classKey + "\\InprocServer32";
    return holds(classKey, nullptr, entry.description) &&
           (entry.progId.empty() || holds(classKey + "\\ProgID", nullptr, entry.progId)) &&
           (entry.versionIndependentProgId.empty() ||
            holds(classKey + "\\VersionIndependentProgID", nullptr, entry.versionIndependentProgId)) &&
           holds(serverKey, nullptr, serverPath) &&
           (entry.threadingModel.empty() || holds(serverKey, "ThreadingModel", entry.threadingModel));
}

HRESULT ComModule::UnregisterClass(const ComClassEntry& entry)
{
    // Both ProgIDs and the class key are deleted before any result is checked, so one failure does
    // not keep the other keys. Errors are reported in the order versioned ProgID,
    // version-independent ProgID, class key.
    HRESULT progIdResult = DeleteProgIdKey(entry.progId, entry.clsid);
    HRESULT independentResult = DeleteProgIdKey(entry.versionIndependentProgId, entry.clsid);
    LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, ClassKeyPath(entry.clsid).c_str());
    RETURN_IF_FAILED(progIdResult);
    RETURN_IF_FAILED(independentResult);
    return error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
}

HRESULT ComModule::RegisterServer(const std::string& serverPath) const
{
    // One write for the whole map: all classes are registered, or none.
    RegBatch batch;
    // The first failing class returns before Commit, so no class of the map is committed.
    for (const ComClassEntry& entry : objectMap_) RETURN_IF_FAILED(RegisterClass(entry, serverPath));
    return HRESULT_FROM_WIN32(batch.Commit());
}

HRESULT ComModule::UnregisterServer() const
{
    // Every class is tried, so one failure leaves as little behind as possible.
    // What could be removed is removed, in one write.
    RegBatch batch;
    HRESULT result = S_OK;
    for (const ComClassEntry& entry : objectMap_) {
        HRESULT hr = UnregisterClass(entry);
        // Only the first failure is kept, and the loop goes on to the remaining classes.
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    HRESULT written = HRESULT_FROM_WIN32(batch.Commit());
    // An unregistering error outranks a commit error.
    return FAILED(result) ? result : written;
}
