// The start of the suite as `make run` does it: the tree is configured only
// when it has not been, a home or runtime folder the user made open to
// others is named, with the command that closes it, by every program at its
// start, and the run's script says how the mixer ended and what became of the
// engine server.

#include "server/mixcore/tests/server_process_support.h"

#include "platform/os/places.h"
#include "platform/os/sync.h"
#include "platform/testing/exit_hold.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ProgramOptions;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

// What `make run` would do for a build folder, as make prints it without
// doing it (make -n).
std::string RunRecipe(const fs::path& build)
{
    ProgramOptions options;
    options.workingDir = ZARN_SOURCE_DIR;
    const ProgramRun run = RunProgram("/usr/bin/make", {"-n", "run", "BUILD=" + build.string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

TEST(StartUp, MakeRunConfiguresTheTreeOnlyWhenItHasNotBeenConfigured)
{
    const fs::path build = testing_support::CurrentPlaces().root() / "build";
    const std::string configure = "cmake -S . -B " + build.string() + " ";
    const std::string make = "cmake --build " + build.string() + " ";
    // A fresh folder: configured, then built.
    std::string recipe = RunRecipe(build);
    EXPECT_NE(recipe.find(configure), std::string::npos) << recipe;
    EXPECT_LT(recipe.find(configure), recipe.find(make)) << recipe;
    // A configured one (the build runs CMake again itself when a CMakeLists.txt changed).
    fs::create_directories(build);
    std::ofstream(build / "build.ninja") << "# configured\n";
    recipe = RunRecipe(build);
    EXPECT_EQ(recipe.find(configure), std::string::npos) << recipe;
    EXPECT_NE(recipe.find(make), std::string::npos) << recipe;
}

// Every program the README tells its reader to start from the install
// folder (`build/bin/<program>`) is one that `make run` builds.
TEST(StartUp, MakeRunBuildsEveryProgramTheReadmeNames)
{
    const std::string readme = testing_support::ReadFileText(fs::path(ZARN_SOURCE_DIR) / "README.md");
    const std::regex named(R"(build/bin/([A-Za-z0-9_.-]*[A-Za-z0-9_-]))");
    std::set<std::string> programs;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), named); it != std::sregex_iterator();
         ++it)
        programs.insert((*it)[1]);
    ASSERT_FALSE(programs.empty());

    // The target `make run` builds, and the commands that build it (those
    // already done too), as the build tool lists them.
    const std::string recipe = RunRecipe(ZARN_BUILD_DIR);
    std::smatch target;
    ASSERT_TRUE(std::regex_search(recipe, target, std::regex(R"(--target ([A-Za-z0-9_]+))"))) << recipe;
    const ProgramRun commands =
        RunProgram(ZARN_MAKE_PROGRAM, {"-C", ZARN_BUILD_DIR, "-t", "commands", target[1].str()});
    ASSERT_EQ(commands.exitCode, 0) << commands.err;
    for (const std::string& program : programs)
        EXPECT_NE(commands.out.find(" -o bin/" + program + " "), std::string::npos)
            << "`make run` (" << target[1] << ") does not build build/bin/" << program;
}

struct OpenFolderCase {
    const char* place; // the variable naming the folder
    const char* kind;  // how the programs name it
    const char* tool;
    std::vector<std::string> args;
    // Shows the refusal in a message box too: a program with windows, where
    // windows can be made (they live in the runtime folder).
    bool box;
};

// Every program refuses to start in a home or runtime folder the user made
// open to others: it says so once, naming the folder and the command that
// closes it, and says nothing that would mislead (a sound card to install,
// settings it could not write, a placeholder path of its own).
TEST(StartUp, AFolderOpenToOthersIsNamedWithTheCommandThatClosesIt)
{
    const OpenFolderCase cases[] = {
        {"ZARN_HOME", "home folder", "mixcore", {"-RegServer"}, false},
        {"ZARN_HOME", "home folder", "fxhostsvr", {"-RegServer"}, false},
        {"ZARN_HOME", "home folder", "zarn-card", {"plug"}, false},
        {"ZARN_HOME", "home folder", "zarn-asiohost", {"list"}, false},
        {"ZARN_HOME", "home folder", "mixcore", {}, false},
        {"ZARN_HOME", "home folder", "mixdesk", {}, true},
        {"ZARN_HOME", "home folder", "bankdesk", {}, true},
        {"ZARN_HOME", "home folder", "midiremote", {}, true},
        {"ZARN_HOME", "home folder", "wavrate", {}, true},
        {"ZARN_HOME", "home folder", "codecpanel", {}, true},
        {"ZARN_RUNTIME", "runtime folder", "zarn-card", {"plug"}, false},
        {"ZARN_RUNTIME", "runtime folder", "mixcore", {}, false},
        {"ZARN_RUNTIME", "runtime folder", "mixdesk", {}, false},
        {"ZARN_RUNTIME", "runtime folder", "codecpanel", {}, false},
    };
    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    for (const OpenFolderCase& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " with " + c.place);
        // A folder the user made with mode 755, as mkdir does under a usual umask.
        const fs::path folder = testing_support::CurrentPlaces().root() / (std::string("open-") + c.place);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(shots);
        ProgramOptions options;
        options.env[c.place] = folder.string();
        options.env["DISPLAY"] = std::nullopt;
        options.env["ZARN_SCREENSHOTS"] = shots.string();
        const ProgramRun run = RunProgram(places::InstallDir() / c.tool, c.args, options);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, ProgramRun::kDidNotEnd) << "it ran on";
        const std::string said = std::string(c.kind) + " " + folder.string() + " is open to other users";
        const std::size_t first = run.err.find(said);
        EXPECT_NE(first, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << "said more than once:\n" << run.err;
        EXPECT_NE(run.err.find("chmod 700 " + folder.string()), std::string::npos) << run.err;
        for (const char* misleading :
             {"/dev/null", "sound card", "could not be written", "not properly installed"})
            EXPECT_EQ(run.err.find(misleading), std::string::npos) << run.err;
        // At a display the refusal shows in a box, pictured here.
        EXPECT_EQ(fs::exists(shots / (std::string(c.tool) + "_message.png")), c.box);
        fs::remove_all(folder);
        fs::remove_all(shots);
    }
}

// The run's script, headless, tells how the mixer ended and whether the
// engine server was still there for the card's disabling to end: closed by
// the person (SIGTERM, or Ctrl-C at the terminal: SIGINT to the script's
// whole process group, which the engine server, started in a session of
// its own, is no part of), the mixer ends normally and the server with the
// card; with its engine server killed under it, the mixer fails after it
// ran, which the script tells as that, not as a failed start, and the
// server was gone before the card was disabled; with its engine server
// ended under it, the mixer asks whether to close too and, answered Yes,
// ends with the status the script tells as that, not as a signal. No
// engine server is left after the run.
TEST(StartUp, TheRunSaysHowTheMixerEndedAndWhetherTheEngineServerWasStillThere)
{
    struct Case {
        const char* name;
        std::function<void(int mixer, int server)> end;
        int status;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    };
    const Case cases[] = {
        {"the mixer closed",
         [](int mixer, int) { ::kill(mixer, SIGTERM); },
         0,
         {"mixdesk ended with exit status 0 (a normal end).",
          "The simulated card is disabled again, which ends the engine server."},
         {"already"}},
        {"Ctrl-C at the terminal",
         [](int mixer, int) { ::kill(-::getpgid(mixer), SIGINT); },
         0,
         {"mixdesk ended with exit status 0 (a normal end).",
          "The simulated card is disabled again, which ends the engine server."},
         {"already"}},
        {"the engine server killed",
         [](int, int server) { ::kill(server, SIGKILL); },
         1,
         {"mixdesk ended with exit status 1", "The engine server had already ended"},
         {"its start failed", "which ends the engine server"}},
        {"the engine server ended",
         [](int, int server) { ::kill(server, SIGTERM); },
         255,
         {"mixdesk ended with exit status 255 (the engine server closed under it, and its question "
          "whether to close too was answered Yes).",
          "The engine server had already ended"},
         {"signal", "which ends the engine server"}},
    };
    const fs::path shots = testing_support::CurrentPlaces().root() / "run-shots";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.env["DISPLAY"] = std::nullopt;
        options.env["ZARN_SCREENSHOTS"] = shots.string();
        auto run = std::async(std::launch::async, [&] {
            return RunProgram(fs::path(ZARN_SOURCE_DIR) / "tools" / "run-suite.sh", {ZARN_BUILD_DIR},
                              options);
        });
        // The mixer runs once its engine server does and its main window has been painted.
        int mixer = 0, server = 0;
        const bool running = mixcore_tests::Eventually([&] {
            const std::vector<int> mixers =
                mixcore_tests::ProgramPids(fs::path(ZARN_BUILD_DIR) / "bin" / "mixdesk");
            mixer = mixers.empty() ? 0 : mixers.front();
            server = static_cast<int>(GetNamedMutexOwnerProcessId("Qor Zarn Varimix"));
            return mixer && server && fs::exists(shots / "Zarn_Mixer.png");
        });
        if (running) c.end(mixer, server);
        const ProgramRun ran = run.get();
        ASSERT_TRUE(running) << ran.out << ran.err;
        EXPECT_EQ(ran.exitCode, c.status) << ran.out << ran.err;
        for (const std::string& line : c.said)
            EXPECT_NE(ran.out.find(line), std::string::npos) << line << " not in:\n" << ran.out;
        for (const std::string& text : c.notSaid)
            EXPECT_EQ(ran.out.find(text), std::string::npos) << text << " in:\n" << ran.out;
        EXPECT_TRUE(mixcore_tests::Eventually([] {
            return mixcore_tests::ProgramPids(fs::path(ZARN_BUILD_DIR) / "bin" / "mixcore").empty();
        })) << "an engine server is left";
        fs::remove_all(shots);
    }
}

// The card's console, which the run's script asks, says whether the engine
// server runs: not before it starts, running while it serves, ending once
// killed while the kernel still holds its lock (held at its exit here, as a
// busy machine may hold it for a while), and not running once it is gone.
// The server is killed once it says it runs: its start, which writes the
// card's state under the card's lock, is over then, so the killed server
// holds no lock that status waits for.
TEST(StartUp, TheCardsStatusSaysWhetherTheEngineServerRunsOrIsEnding)
{
    const auto engineLine = [] {
        const ProgramRun run = RunProgram(places::InstallDir() / "zarn-card", {"status"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::size_t at = run.out.find("engine server:");
        return at == std::string::npos ? run.out : run.out.substr(at, run.out.find('\n', at) - at);
    };
    mixcore_tests::SetCard(true, true);
    EXPECT_EQ(engineLine(), "engine server:  not running");
    mixcore_tests::BackgroundMixcore server;
    const std::string pid = std::to_string(server.pid());
    const std::string runs = "mixcore: the engine server runs (pid " + pid + ")";
    ASSERT_TRUE(mixcore_tests::Eventually([&] { return server.Out().find(runs) != std::string::npos; }))
        << server.Out() << server.Err();
    EXPECT_EQ(engineLine(), "engine server:  runs (pid " + pid + ")");
    {
        testing_support::ExitHold held(server.pid(), testing_support::ExitHold::Stage::Exiting);
        if (held.Refusal())
            GTEST_SKIP() << "a killed server cannot be held at its exit: ptrace: "
                         << std::strerror(held.Refusal());
        ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
        ASSERT_TRUE(held.AwaitStage()) << "the killed server was not held at its exit";
        EXPECT_EQ(engineLine(), "engine server:  ending (pid " + pid + ")");
    }
    EXPECT_EQ(server.Wait(), 128 + SIGKILL);
    EXPECT_EQ(engineLine(), "engine server:  not running");
}

} // namespace
