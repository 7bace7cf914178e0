/*
 * Builds FxHost's class registry entry and checks it against the resolved in-process server
 * library, so a caller can tell whether to register again.
 */
#include "platform/card/fxhost_registration.h"

#include "platform/card/fxhost.h"
#include "platform/os/module.h"

ComClassEntry FxHostClassEntry(ComCreateFunction create)
{
    return {CLSID_FxHost, "", "", "Zarn DSP effects host", "Apartment", false, create};
}

std::optional<std::filesystem::path> FxHostServerLibrary()
{
    return ResolveModulePath("Fxhostif.dll");
}

bool IsFxHostRegistrationCurrent()
{
    const std::optional<std::filesystem::path> library = FxHostServerLibrary();
    // With no library found, false is returned without reading the registry.
    return library && ComModule::IsClassRegistered(FxHostClassEntry(nullptr), library->string());
}
