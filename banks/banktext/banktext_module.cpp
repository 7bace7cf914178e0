// Banktext (libbanktext.so, "Banktext.DLL"): the bank manager's resource
// library. It holds no program logic: its entry point makes it an extension
// module of the framework when it is loaded, so that its resources join the
// resource chain, and takes them off the chain again when it is freed. It
// exports nothing else.

#include "platform/afx/extension_module.h"
#include "platform/os/module.h"

#include <memory>

namespace {

AFX_EXTENSION_MODULE g_banktextModule;
// The library's place on the resource chain while it is loaded.
std::unique_ptr<CDynLinkLibrary> g_resourceLink;

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HMODULE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_banktextModule, module)) return FALSE;
        g_resourceLink = std::make_unique<CDynLinkLibrary>(g_banktextModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        g_resourceLink.reset();
        AfxTermExtensionModule(g_banktextModule);
    }
    return TRUE;
}
