#pragma once
// Framework extension modules: libraries whose resources (texts, menus,
// dialogs, bitmaps) the framework finds as it finds the program's. The
// library, once loaded, records itself (AfxInitExtensionModule) and joins
// the process's resource chain with a CDynLinkLibrary (resource_chain.h:
// after the current resource module and the program, in the order joined);
// the chain forgets it when that object goes or AfxTermExtensionModule runs.
// Everything runs on the UI thread.

#include "platform/afx/cmd_target.h"
#include "platform/resources/resources.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr; // where its resources are: the module itself
};

// Records the module (its resources are its own); FALSE for a null module.
// A second call for the same state changes nothing and answers TRUE.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Takes the module's resources out of the chain and forgets the record.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state);

class CDynLinkLibrary : public CCmdTarget {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // Puts the module's resources on the chain; nothing for a state that
    // was never initialised.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
    // Takes them off again.
    ~CDynLinkLibrary() override;
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE ModuleHandle() const { return module_; }
    HMODULE ResourceHandle() const { return resource_; }

  private:
    HMODULE module_ = nullptr;
    HMODULE resource_ = nullptr;
};
