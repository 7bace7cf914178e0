// Fxhostsvr: the effects host's registration program. The host itself lives
// in-process (Fxhostif), so the program serves no class; it only writes or
// removes the FxHost class registration that points at the Fxhostif library
// of the install folder.
//   fxhostsvr -RegServer     registers FxHost (InprocServer32 = <install>/libfxhostif.so)
//   fxhostsvr -UnregServer   removes that registration
// Both may be repeated. Exit status 0 on success, 1 on failure, 2 for a
// command line it does not know.

#include "platform/card/fxhost_object.h"
#include "platform/os/module.h"

#include <cstdio>
#include <strings.h>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

// "-RegServer", "/RegServer" and any letter case, as the system's own switches.
bool IsSwitch(const char* arg, const char* name)
{
    return (arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, name) == 0;
}

int Register()
{
    std::optional<std::filesystem::path> library = FxHostServerLibrary();
    if (!library) {
        std::fprintf(stderr, "fxhostsvr: libfxhostif.so is missing from the install folder\n");
        return 1;
    }
    HRESULT hr = ComModule::RegisterClass(FxHostClassEntry(nullptr), library->string());
    if (FAILED(hr)) {
        std::fprintf(stderr, "fxhostsvr: registering FxHost failed (0x%08x)\n", static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}

int Unregister()
{
    HRESULT hr = ComModule::UnregisterClass(FxHostClassEntry(nullptr));
    if (FAILED(hr)) {
        std::fprintf(stderr, "fxhostsvr: removing FxHost failed (0x%08x)\n", static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsSwitch(argv[1], "RegServer")) return Register();
    if (argc == 2 && IsSwitch(argv[1], "UnregServer")) return Unregister();
    std::fprintf(stderr, "usage: fxhostsvr -RegServer | -UnregServer\n");
    return 2;
}
