#include "effects/framework/fxregistration.h"

#include "effects/framework/fxinterfaces.h"
#include "platform/com/categories.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"

#include <algorithm>
#include <vector>

HRESULT RegisterFxAppletCategory(REFCLSID clsid)
{
    // COM is initialised around each call: registration may run on a thread
    // that has not initialised it (the engine calls DllRegisterServer at start-up).
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) return hr;
    ComPtr<ICatRegister> categories;
    hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                          ICatRegister::iid, categories.ReceiveVoid());
    if (SUCCEEDED(hr)) {
        CATID catid = CATID_FxApplets;
        hr = categories->RegisterClassImplCategories(clsid, 1, &catid);
    }
    categories = nullptr;
    CoUninitialize();
    return hr;
}

HRESULT RegisterFxAppletServer(const ComModule& module, const std::string& serverPath,
                               std::span<const CLSID> categoryOrder)
{
    RegBatch batch;  // the classes and their categories in one write, or nothing
    RETURN_IF_FAILED(module.RegisterServer(serverPath));

    std::vector<CLSID> order;
    try {
        for (const CLSID& clsid : categoryOrder)
            if (module.FindClass(clsid)) order.push_back(clsid);
        for (const ComClassEntry& entry : module.ObjectMap())
            if (std::find(order.begin(), order.end(), entry.clsid) == order.end()) order.push_back(entry.clsid);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (const CLSID& clsid : order) RETURN_IF_FAILED(RegisterFxAppletCategory(clsid));
    return batch.Commit() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(ERROR_CANTWRITE);
}
