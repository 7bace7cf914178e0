/*
 * Writes and removes component-category registrations under HKEY_CLASSES_ROOT for the ICatRegister
 * manager. The four per-class methods share AddClassCategories and RemoveClassCategories,
 * differing only in the subkey name they pass. Adding creates one empty key per CATID. Removing
 * deletes those keys and then the class's category key once nothing is left in it.
 * CreateComponentCategoriesMgr is the create function the module uses to build the manager.
 */
#include "platform/com/categories.h"

#include "platform/com/object.h"
#include "platform/registry/registry.h"

#include <cstdio>

namespace {

// Builds the relative path CLSID\{clsid}\<kind>, where kind is the subkey name chosen by the
// caller.
std::string ClassCategoryKey(REFCLSID clsid, const char* kind)
{
    return "CLSID\\" + GuidToString(clsid) + "\\" + kind;
}

HRESULT AddClassCategories(REFCLSID clsid, const char* kind, ULONG count, const CATID* catids)
{
    if (count && !catids) return E_POINTER;
    const std::string base = ClassCategoryKey(clsid, kind);
    RegBatch batch;
    for (ULONG i = 0; i < count; ++i) {
        HKEY key = nullptr;
        std::string path = base + "\\" + GuidToString(catids[i]);
        // The key is created only so that it exists; it carries no values, so the handle is closed
        // at once.
        LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_WRITE, nullptr, &key, nullptr);
        RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
        RegCloseKey(key);
    }
    return HRESULT_FROM_WIN32(batch.Commit());
}

HRESULT RemoveClassCategories(REFCLSID clsid, const char* kind, ULONG count, const CATID* catids)
{
    if (count && !catids) return E_POINTER;
    const std::string base = ClassCategoryKey(clsid, kind);
    for (ULONG i = 0; i < count; ++i) {
        // A category key that is already gone is not an error, so removing the same CATID twice
        // succeeds.
        LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, (base + "\\" + GuidToString(catids[i])).c_str());
        if (error != ERROR_FILE_NOT_FOUND) RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
    }
    HKEY key = nullptr;
    // When the category key cannot be opened there is nothing left to tidy, and the removal still
    // succeeds.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, base.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return S_OK;
    DWORD subKeys = 0, values = 0;
    LONG error = RegQueryInfoKey(key, &subKeys, nullptr, &values, nullptr, nullptr);
    // The handle is closed before the query result is checked, so neither path leaks it.
    RegCloseKey(key);
    RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
    // Example: a class with categories A and B keeps its key after A is removed, because B is
    // still a subkey; removing B leaves the key empty, so it is deleted.
    if (subKeys == 0 && values == 0) {
        error = RegDeleteKey(HKEY_CLASSES_ROOT, base.c_str());
        if (error != ERROR_FILE_NOT_FOUND) RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
    }
    return S_OK;
}

class CComponentCategoriesMgr : public ICatRegister, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<ICatRegister>;

    HRESULT RegisterCategories(ULONG count, CATEGORYINFO categories[]) override
    {
        if (count && !categories) return E_POINTER;
        RegBatch batch;
        for (ULONG i = 0; i < count; ++i) {
            const CATEGORYINFO& info = categories[i];
            std::size_t length = 0;
            while (length < std::size(info.szDescription) && info.szDescription[length]) ++length;
            if (length == std::size(info.szDescription)) return E_INVALIDARG;
            char locale[16];
            // The value name is the locale id in lowercase hex without prefix, e.g. lcid 0x409
            // gives "409", so each locale of one category gets its own value.
            std::snprintf(locale, sizeof locale, "%x", static_cast<unsigned>(info.lcid));
            std::string path = "Component Categories\\" + GuidToString(info.catid);
            std::string description = WideToUtf8(WStringView(info.szDescription, length));
            RETURN_IF_FAILED(HRESULT_FROM_WIN32(RegSetString(HKEY_CLASSES_ROOT, path.c_str(), locale, description)));
        }
        return HRESULT_FROM_WIN32(batch.Commit());
    }

    HRESULT UnRegisterCategories(ULONG count, CATID catids[]) override
    {
        if (count && !catids) return E_POINTER;
        for (ULONG i = 0; i < count; ++i) {
            std::string path = "Component Categories\\" + GuidToString(catids[i]);
            // Only the category's own key is deleted; class keys that still list this CATID are
            // left as they are.
            LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, path.c_str());
            if (error != ERROR_FILE_NOT_FOUND) RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
        }
        return S_OK;
    }

    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) override
    {
        return AddClassCategories(clsid, "Implemented Categories", count, catids);
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) override
    {
        return RemoveClassCategories(clsid, "Implemented Categories", count, catids);
    }
    HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID catids[]) override
    {
        return AddClassCategories(clsid, "Required Categories", count, catids);
    }
    HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID catids[]) override
    {
        return RemoveClassCategories(clsid, "Required Categories", count, catids);
    }
};

}  // namespace

HRESULT CreateComponentCategoriesMgr(IUnknown* outer, REFIID riid, void** ppv)
{
    return CreateComObject<CComponentCategoriesMgr>(outer, riid, ppv);
}
