// Fxhostsvr: the effects host's registration program. The host itself lives
// in-process (Fxhostif), so the program serves no class; it only writes or
// removes the FxHost class registration that points at the Fxhostif library
// of the install folder.
//   fxhostsvr -RegServer     registers FxHost (InprocServer32 = <install>/libfxhostif.so)
//   fxhostsvr -UnregServer   removes that registration
// Both may be repeated. Exit status 0 on success, 1 on failure (with its
// reason), 2 for a command line it does not know (tool_convention.h).

#include "platform/base/message_text.h"
#include "platform/card/fxhost_object.h"
#include "platform/os/module.h"
#include "platform/os/tool_convention.h"
#include "platform/registry/registry.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <strings.h>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

constexpr std::string_view kTool = "fxhostsvr";
constexpr std::string_view kUsage =
    "usage: fxhostsvr -RegServer | -UnregServer\n"
    "Registers the DSP effects host class FxHost to libfxhostif.so of the install folder\n"
    "(-RegServer) or removes that registration (-UnregServer).\n";

// "registering FxHost failed (0x80070005): <the registry's reason>".
int Failed(const char* what, HRESULT hr)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    std::string reason = std::string(what) + " failed (" + code + ")";
    if (const char* why = RegLastErrorText(); why && *why) reason += std::string(": ") + why;
    return ToolFailure(kTool, reason);
}

// "-RegServer", "/RegServer" and any letter case, as the system's own switches.
bool IsSwitch(const char* arg, const char* name)
{
    return (arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, name) == 0;
}

int Register()
{
    std::optional<std::filesystem::path> library = FxHostServerLibrary();
    if (!library) return ToolFailure(kTool, "libfxhostif.so is missing from the install folder");
    HRESULT hr = ComModule::RegisterClass(FxHostClassEntry(nullptr), library->string());
    return FAILED(hr) ? Failed("registering FxHost", hr) : kToolOk;
}

int Unregister()
{
    HRESULT hr = ComModule::UnregisterClass(FxHostClassEntry(nullptr));
    return FAILED(hr) ? Failed("removing FxHost", hr) : kToolOk;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 2) return ToolUsageError(kTool, "expected one switch", kUsage);
    const bool registers = IsSwitch(argv[1], "RegServer");
    if (!registers && !IsSwitch(argv[1], "UnregServer"))
        return ToolUsageError(kTool, "unknown switch " + QuotedForMessage(argv[1]), kUsage);
    if (const std::optional<int> refused = RefuseUnusableFolders(kTool)) return *refused;
    return registers ? Register() : Unregister();
}
