/*
 * Loads the resource library and checks its resource image, then that its skin picture exists and
 * is 8-bit; on failure it frees the module and writes the reason into *why. LoadMixtextLibrary
 * wraps this with a fixed error box.
 */
#include "mixer/mixtext/mixtext_library.h"

#include "mixer/mixtext/mixtext_resource_ids.h"
#include "platform/os/module.h"
#include "platform/resources/dib.h"
#include "platform/win/dialogs/dialogs.h"

HMODULE OpenMixtextLibrary(const char* moduleName, std::string* why)
{
    HMODULE module = LoadLibrary(moduleName);
    if (!module) {
        *why = std::string(moduleName) + ": " + LastLoadErrorText();
        return nullptr;
    }
    std::string fault;
    // The checks run in order and the first failure sets fault, so an empty fault means all three
    // passed.
    if (!ModuleResourceImage(module)) {
        fault = LastResourceErrorText();
    } else if (auto skin = LoadDibResource(module, IDB_SKIN); !skin) {
        fault = "no skin picture: " + LastResourceErrorText();
    } else if (skin->header.biBitCount != 8) {
        fault = "the skin picture has " + std::to_string(skin->header.biBitCount) + " bits per pixel, not 8";
    }
    if (fault.empty()) return module;
    FreeLibrary(module);
    *why = std::string(moduleName) + ": " + fault;
    return nullptr;
}

HMODULE LoadMixtextLibrary(const char* moduleName)
{
    std::string why;
    HMODULE module = OpenMixtextLibrary(moduleName, &why);
    // The reason is dropped here; the box uses literal text because the failed library can supply
    // none.
    if (!module) MessageBox(nullptr, kMixtextMissingText, kMixtextMissingCaption, MB_ICONERROR);
    return module;
}
