#pragma once
// Component categories: the standard manager class, created through
// CoCreateInstance(CLSID_StdComponentCategoriesMgr, ..., ICatRegister), which
// writes category registrations under HKEY_CLASSES_ROOT:
//   Component Categories\{CATID}              value "<lcid hex>" = description
//   CLSID\{clsid}\Implemented Categories\{CATID}
//   CLSID\{clsid}\Required Categories\{CATID}
// Removing a class's last category entry removes the "Implemented
// Categories" (or "Required Categories") key with it.

#include "platform/com/dispatch.h"

inline constexpr CLSID CLSID_StdComponentCategoriesMgr = MakeGuid("{0002E005-0000-0000-C000-000000000046}");

struct CATEGORYINFO {
    CATID catid;
    LCID lcid;
    OLECHAR szDescription[128];
};

// Every method: E_POINTER for a null array with a non-zero count;
// E_INVALIDARG for a description that is not NUL-terminated within its
// field; a failing registry write as HRESULT_FROM_WIN32 (entries written
// before stay). Removing entries that do not exist succeeds.
struct ICatRegister : IUnknown {
    static constexpr IID iid = MakeGuid("{0002E012-0000-0000-C000-000000000046}");
    virtual HRESULT RegisterCategories(ULONG count, CATEGORYINFO categories[]) = 0;
    virtual HRESULT UnRegisterCategories(ULONG count, CATID catids[]) = 0;
    virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) = 0;
    virtual HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID catids[]) = 0;
    virtual HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID catids[]) = 0;

protected:
    ~ICatRegister() = default;
};

inline constexpr IID IID_ICatRegister = ICatRegister::iid;
