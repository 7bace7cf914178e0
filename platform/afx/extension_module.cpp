/*
 * Keeps an extension library's resources on the resource chain. AfxInitExtensionModule fills the
 * record, and a CDynLinkLibrary made from it joins the chain unless the module is already there;
 * its destructor leaves again. AfxTermExtensionModule removes the module and resets the record.
 * Initialisation must come before the CDynLinkLibrary, or the object adds nothing.
 */
#include "platform/afx/extension_module.h"

#include "platform/resources/resource_chain.h"

#include <algorithm>

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module)
{
    if (!module) return FALSE;
    // A second call keeps the first module even when a different one is passed.
    if (state.bInitialized) return TRUE;
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state)
{
    if (!state.bInitialized) return;
    RemoveResourceLibrary(state.hResource);
    // Reset to the defaults, so the module can be initialised again.
    state = AFX_EXTENSION_MODULE{};
}

const CRuntimeClass* CDynLinkLibrary::Class()
{
    static const CRuntimeClass cls("CDynLinkLibrary", &CCmdTarget::Class, nullptr);
    return &cls;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state)
{
    if (!state.bInitialized || !state.hResource) return;
    module_ = state.hModule;
    resource_ = state.hResource;
    // When the module is already on the chain, resource_ becomes null, so this object's destructor
    // does not remove an entry it did not add.
    std::vector<HINSTANCE> chain = ResourceChain();
    // A module already on the chain keeps its place.
    if (std::find(chain.begin(), chain.end(), resource_) == chain.end())
        AddResourceLibrary(resource_);
    else
        resource_ = nullptr;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    if (resource_) RemoveResourceLibrary(resource_);
}
