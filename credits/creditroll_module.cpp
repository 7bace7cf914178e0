// Creditroll (libcreditroll.so, "Creditroll.DLL"): the suite's About box.
// The programs load it by name and call its two exports with C linkage.

#include "credits/credit_fonts.h"
#include "credits/credits_session.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/resources/module_resources.h"

#define CREDITROLL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// An object of the library: its address names the library's module.
const char kModuleAnchor = 0;

HINSTANCE ThisLibrary()
{
    return ModuleHandleOfAddress(&kModuleAnchor);
}

// Whether this process initialised OLE for the credits (EndCredits ends it).
bool g_oleStarted = false;

__attribute__((destructor)) void OnProcessDetach()
{
    CloseCredits();
    DestroyCreditFonts();
}

} // namespace

// 1 when it opened the credits dialog, 0 when one was open already anywhere
// in the session (its owner comes to the front).
CREDITROLL_EXPORT int ShowCredits()
{
    if (ActivateOpenCredits()) return 0;
    if (SUCCEEDED(OleInitialize(nullptr))) g_oleStarted = true;
    ComPtr<IZarnVarimix> engine;
    if (FAILED(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_ALL, IID_IZarnVarimix, engine.ReceiveVoid())))
        engine = nullptr;
    const std::filesystem::path folder = ModulePathOfAddress(&kModuleAnchor).parent_path();
    return OpenCredits(ThisLibrary(), folder, std::move(engine));
}

// Closes this process's credits dialog and its engine connection; 1.
CREDITROLL_EXPORT int EndCredits()
{
    CloseCredits();
    if (g_oleStarted) OleUninitialize();
    g_oleStarted = false;
    return 1;
}
