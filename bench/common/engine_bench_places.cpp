/*
 * Sets up and tears down the private environment for benchmarks that start the engine server. It
 * makes a temporary folder whose home and run subfolders become ZARN_HOME and ZARN_RUNTIME, then
 * plugs and enables the simulated card and registers mixcore through tools run to their end.
 */
#include "bench/common/engine_bench_places.h"

#include "platform/os/process.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace bench_support {

namespace fs = std::filesystem;

bool RunTool(const std::vector<std::string>& argv)
{
    ProcessOptions options;
    options.wait = true;
    options.hidden = true;
    const ProcessResult result = StartProcess(argv, options);
    return result.started && result.exitCode == 0;
}

void ReapAll()
{
    int status = 0;
    // Loops until waitpid fails for a reason other than EINTR, normally once no child or adopted
    // orphan is left.
    while (::waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }
}

EngineBenchPlaces::EngineBenchPlaces(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
    // On failure folder_ stays empty, so Ready() stays false and the destructor does nothing.
    if (!::mkdtemp(folder.data())) return;
    folder_ = folder;
    for (const char* sub : {"/home", "/run"}) {
        fs::create_directories(folder_ + sub);
        fs::permissions(folder_ + sub, fs::perms::owner_all, fs::perm_options::replace);
    }
    ::setenv("ZARN_HOME", (folder_ + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (folder_ + "/run").c_str(), 1);
    // The server COM starts is detached; this process reaps it at the end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ready_ = RunTool({"zarn-card", "plug"}) && RunTool({"zarn-card", "enable"}) && RunTool({"mixcore", "-RegServer"});
}

EngineBenchPlaces::~EngineBenchPlaces()
{
    if (folder_.empty()) return;
    RunTool({"zarn-card", "disable"});
    ReapAll();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace bench_support
