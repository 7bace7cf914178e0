// mixcore: the engine server program.

#include "server/mixcore/server_program.h"

#include "platform/com/module.h"

#include <filesystem>
#include <string>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return mixcore::RunServer(commandLine, self.string());
}
