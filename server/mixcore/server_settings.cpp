#include "server/mixcore/server_settings.h"

#include "platform/os/process.h"
#include "platform/registry/registry.h"

#include <cstdio>

namespace mixcore {

std::optional<DWORD> ReadSplashSetting() { return RegGetDword(HKEY_LOCAL_MACHINE, kServerKey, kSplashValue); }

bool WriteSplashSetting(DWORD show)
{
    return RegSetDword(HKEY_LOCAL_MACHINE, kServerKey, kSplashValue, show) == ERROR_SUCCESS;
}

std::optional<int> StartConfiguredProgram(Program program)
{
    const char* value = program == Program::Mixer ? kMixerPathValue : kBankManagerPathValue;
    std::optional<std::string> commandLine = RegGetString(HKEY_LOCAL_MACHINE, kMixerKey, value);
    if (!commandLine) return std::nullopt;
    if (commandLine->size() > 259) commandLine->resize(259); // the programs store at most 260 bytes
    std::vector<std::string> argv = SplitCommandLine(*commandLine);
    if (argv.empty()) return std::nullopt;
    ProcessOptions options;
    options.detach = true;
    options.allowOutsideInstallDir = true;
    ProcessResult started = StartProcess(argv, options);
    if (!started.started) {
        std::fprintf(stderr, "mixcore: cannot start \"%s\": %s\n", argv[0].c_str(), started.error.c_str());
        return std::nullopt;
    }
    return started.pid;
}

} // namespace mixcore
