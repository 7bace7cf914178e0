// mixcore: the engine server program (mixcore --help says how it is run).

#include "server/mixcore/server_program.h"

#include "platform/com/module.h"
#include "platform/display/display.h"
#include "platform/os/tool_convention.h"

#include <filesystem>
#include <string>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

int main(int argc, char** argv)
{
    // --help and a wrong command line are answered before anything starts.
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (const std::optional<int> answer =
            AnswerCommandLine("mixcore", mixcore::kUsage, arguments, mixcore::CommandLineComplaint))
        return *answer;
    // Its lock and its socket live in the runtime folder, its mixer in the
    // home: either refused is a lock it cannot take.
    if (const std::optional<int> refused = RefuseUnusableFolders("mixcore", mixcore::kExitNoInstanceLock))
        return *refused;
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The server shows its splash and tray on the display like every program
    // (headless without one), opened once it serves: the client that started
    // it is not kept waiting for the X server. Registering needs no display.
    const int code = mixcore::RunServer(commandLine, self.string(), [] { StartDisplay(); });
    return code == mixcore::kExitNormal && !LostDisplay().empty() ? mixcore::kExitDisplayLost : code;
}
