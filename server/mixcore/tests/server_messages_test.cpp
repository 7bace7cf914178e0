// What mixcore tells the person who starts it and what its exit code says,
// for each way a start ends at once: a registration switch that works or
// fails, no card, another instance, the home's mixer kept by another, a
// refused runtime folder. (A running server's own lines are read
// in server_process_test.cpp.)

#include "server/mixcore/server_place.h"
#include "server/mixcore/server_program.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/sync.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using namespace mixcore_tests;
namespace fs = std::filesystem;

// The registry cannot be written: its folder is a plain file.
void BreakRegistry()
{
    const fs::path registry = places::Home() / "registry";
    fs::remove_all(registry);
    // The registry folder and its contents go first, so a plain file can take its path; any write
    // below that path then fails, which the two "refused" cases depend on.
    std::ofstream(registry) << "not a folder";
}

// Each case sets up its condition, runs mixcore once and checks three things: the exit code, empty
// standard output, and its expected lines on standard error. State that a case changed is undone
// before the next case runs.
TEST(MixcoreMessages, EachEarlyEndSaysWhyOnStandardErrorWithAnExitCodeOfItsOwn)
{
    const std::string card = (places::InstallDir() / "zarn-card").string();
    // A runtime folder open to others, which every program refuses.
    const fs::path openRuntime = testing_support::CurrentPlaces().root() / "open-run";
    // Shared by the plain start and the -RegServer start. The card is plugged in and enabled so
    // that the folder's refusal, not a missing card, is what ends the start. The folder's mode
    // lets group and others read and enter it.
    const auto refuseRuntime = [&] {
        SetCard(true, true);
        fs::create_directory(openRuntime);
        fs::permissions(openRuntime, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        ::setenv("ZARN_RUNTIME", openRuntime.c_str(), 1);
    };
    const std::string openRuntimeSaid = "mixcore: runtime folder " + openRuntime.string() +
                                        " is open to other users; chmod 700 " + openRuntime.string() +
                                        " closes it\n";
    // The mutex and the home lock are held by this test process, so each message that names the
    // holder shows this pid.
    const std::string self = std::to_string(::getpid());
    // Set only by the "another instance" case; closed and cleared after that case's run.
    HANDLE held = nullptr;
    std::unique_ptr<ExclusiveFileLock> home; // another server's hold on the home's mixer
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> said; // on standard error, in order
    };
    const Case cases[] = {
        {"registration written", [] { SetCard(true, true); }, {"-RegServer"}, mixcore::kExitNormal, {}},
        {"no card",
         [] { SetCard(false, true); },
         {},
         mixcore::kExitNoCard,
         {"mixcore: no card: the card is not plugged in; plug it in and enable it with '" + card +
          " plug' and '" + card + " enable', then start mixcore again\n"}},
        {"another instance runs",
         [&] {
             SetCard(true, true);
             // Owning the named mutex makes the started mixcore meet another instance; it ends at
             // once, still with kExitNormal.
             held = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
         },
         {},
         mixcore::kExitNormal,
         {"mixcore: another engine server already runs (pid " + self + "); this one ends\n"}},
        {"the home's mixer kept by another server",
         [&] {
             SetCard(true, true);
             // The exclusive lock on the home's lock path stands for another server. Setting
             // ZARN_LOCK_WAIT_MS to 1 cuts the server's wait to 1 ms, which the expected message
             // quotes.
             home = std::make_unique<ExclusiveFileLock>(mixcore::HomeLockPath());
             ::setenv("ZARN_LOCK_WAIT_MS", "1", 1);
         },
         {},
         mixcore::kExitNoInstanceLock,
         {"mixcore: cannot take the mixer of the home " + places::Home().string() +
          ", which one engine server keeps at a time: cannot lock " + mixcore::HomeLockPath().string() +
          ": still held after 1 ms by " + places::ProgramFile().filename().string() + " (pid " + self +
          ", running)\n"}},
        {"a refused runtime folder", refuseRuntime, {}, mixcore::kExitNoInstanceLock, {openRuntimeSaid}},
        {"a refused runtime folder at the registration",
         refuseRuntime,
         {"-RegServer"},
         mixcore::kExitNoInstanceLock,
         {openRuntimeSaid}},
        {"registration refused",
         [] { BreakRegistry(); },
         {"/regserver"},
         mixcore::kExitRegistrationFailed,
         {"mixcore: registration failed (0x8007"}},
        {"unregistration refused",
         [] { BreakRegistry(); },
         {"-UNREGSERVER"},
         mixcore::kExitRegistrationFailed,
         {"mixcore: unregistration failed (0x8007"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // A run that does not end promptly is killed and records kDidNotEnd, so a hanging case
        // fails its exit-code check instead of stalling the loop.
        const Finished run = RunMixcoreCapturing(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "") << "nothing runs, so nothing is announced";
        // Each expected line is searched for from just past the previous match, so the lines must
        // appear in order, with other text allowed between them. The refused cases give only a
        // prefix ending at "(0x8007", so the error code that follows may vary.
        std::size_t at = 0;
        for (const std::string& line : c.said) {
            const std::size_t found = run.err.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << line << "in:\n" << run.err;
            if (found != std::string::npos) at = found + line.size();
        }
        // With no expected lines the ordered search checks nothing, so standard error must then be
        // exactly empty.
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "");
        }
        if (held) {
            CloseHandle(held);
            held = nullptr;
        }
        home.reset();
        ::unsetenv("ZARN_LOCK_WAIT_MS");
        ::setenv("ZARN_RUNTIME", testing_support::CurrentPlaces().runtime().c_str(), 1);
        // Only the plain file that BreakRegistry made is removed; a real registry folder stays.
        if (fs::is_regular_file(places::Home() / "registry")) fs::remove(places::Home() / "registry");
    }
}

TEST(MixcoreMessages, OnlyEmbeddingAsAWordOfItsOwnMeansACOMActivation)
{
    // The switch counts with a dash or slash in any case, anywhere among other words. A bare word,
    // or a longer word that starts the same, does not count.
    EXPECT_TRUE(mixcore::StartedByActivation("-Embedding"));
    EXPECT_TRUE(mixcore::StartedByActivation("/embedding"));
    EXPECT_TRUE(mixcore::StartedByActivation("x -EMBEDDING y"));
    EXPECT_FALSE(mixcore::StartedByActivation(""));
    EXPECT_FALSE(mixcore::StartedByActivation("Embedding"));
    EXPECT_FALSE(mixcore::StartedByActivation("-Embeddings"));
}

} // namespace
