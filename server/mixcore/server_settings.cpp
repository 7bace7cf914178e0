/*
 * Reads and writes the server's values under HKEY_LOCAL_MACHINE, and starts the mixer or the bank
 * manager from the command line stored there. WriteProgramPaths sends both path writes through one
 * RegBatch and commits it at the end. StartConfiguredProgram reads the stored value, turns it into
 * arguments and launches a detached process.
 */
#include "server/mixcore/server_settings.h"

#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/registry/registry.h"

#include <cstdio>
#include <utility>

namespace mixcore {

std::optional<DWORD> ReadSplashSetting() { return RegGetDword(HKEY_LOCAL_MACHINE, kServerKey, kSplashValue); }

bool WriteSplashSetting(DWORD show)
{
    return RegSetDword(HKEY_LOCAL_MACHINE, kServerKey, kSplashValue, show) == ERROR_SUCCESS;
}

LONG WriteProgramPaths()
{
    // A failed write returns its error before Commit is reached.
    RegBatch batch; // both values in one write
    for (const auto& [value, file] :
         {std::pair{kMixerPathValue, "mixdesk"}, std::pair{kBankManagerPathValue, "bankdesk"}})
        if (const LONG written =
                RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, value, (places::InstallDir() / file).string());
            written != ERROR_SUCCESS)
            return written;
    return batch.Commit();
}

std::optional<int> StartConfiguredProgram(Program program, std::string* why)
{
    const char* value = program == Program::Mixer ? kMixerPathValue : kBankManagerPathValue;
    const auto refuse = [why](std::string reason) -> std::optional<int> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::optional<std::string> commandLine = RegGetString(HKEY_LOCAL_MACHINE, kMixerKey, value);
    if (commandLine && commandLine->size() > 259)
        commandLine->resize(259); // the programs store at most 260 bytes
    // The suite stores the program's bare path, whose folder may hold blanks;
    // a value that names no program file as a whole is a command line.
    std::vector<std::string> argv;
    // A missing value leaves argv empty, and the check below refuses an empty argv with its
    // reason.
    if (commandLine) {
        if (auto program = StoredProgramArgv(*commandLine))
            argv = std::move(*program);
        else
            argv = SplitCommandLine(*commandLine);
    }
    if (argv.empty()) return refuse(std::string("no program is registered as \"") + value + "\"");
    ProcessOptions options;
    options.detach = true;
    // The registry value may name a program outside the install folder, and this option permits
    // that.
    options.allowOutsideInstallDir = true;
    ProcessResult started = StartProcess(argv, options);
    if (!started.started) {
        // The failure goes to standard error as well as into *why. The tray's double click passes
        // no why, so without this it would report nothing.
        std::fprintf(stderr, "mixcore: cannot start \"%s\": %s\n", argv[0].c_str(), started.error.c_str());
        return refuse("\"" + argv[0] + "\" cannot be started: " + started.error);
    }
    // Only the pid is returned, and nothing here waits on the process.
    return started.pid;
}

} // namespace mixcore
