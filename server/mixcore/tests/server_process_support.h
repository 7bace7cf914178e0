#pragma once
// What the engine server's process tests share: the program run to its end
// with its output caught, the card set, the test's own servers found and
// waited for.

#include "platform/testing/patience.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mixcore_tests {

struct Finished {
    // What exitCode says of a run that did not end by itself (it was killed).
    static constexpr int kDidNotEnd = -2;
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Changes to the test's environment for a server: a name set to a value, or
// removed for nullopt.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Runs <install>/mixcore with args, a start that ends at once saying
// nothing on standard output, to its end, its output caught in files beside
// the test's places. One that will not end by itself is killed (exitCode
// kDidNotEnd) and fails the test, saying which, as soon as that shows: it
// says something there (a server that runs says so), or every thread of it
// has been asleep for testing_support::kPromptly (a server that runs
// silently, or a start stuck waiting); at the latest after
// testing_support::kPatience.
Finished RunMixcoreCapturing(const std::vector<std::string>& args,
                             const EnvironmentChanges& environment = {});

// A mixcore started by hand in the background, its output caught likewise.
class BackgroundMixcore {
  public:
    explicit BackgroundMixcore(const std::vector<std::string>& args = {});
    ~BackgroundMixcore(); // kills it when it still runs
    BackgroundMixcore(const BackgroundMixcore&) = delete;
    BackgroundMixcore& operator=(const BackgroundMixcore&) = delete;

    int pid() const { return pid_; }
    // Waits for the end (up to testing_support::kPatience); the exit code, -1
    // when it runs on (or was waited for already).
    int Wait();
    std::string Out() const;
    std::string Err() const;

  private:
    int pid_ = -1;
    bool ended_ = false;    // waited for
    std::string out_, err_; // the files
};

void SetCard(bool present, bool enabled);

// The running processes of the program file in this test's runtime folder.
std::vector<int> ProgramPids(const std::filesystem::path& program);
// The running engine servers of this test's runtime folder.
std::vector<int> ServerPids();

// Whether a process owns the server's single-instance mutex.
bool ServerRuns();

// The engine server as the client programs meet it: registered (mixcore
// -RegServer) on a card plugged in and enabled, for the first client's
// activation to start it. When the object goes the card is disabled, which
// ends the server through its normal shutdown; a server of this test that has
// not ended by then (after a failure, say) is killed, so none is left behind.
class RegisteredServer {
  public:
    RegisteredServer() = default;
    ~RegisteredServer();
    RegisteredServer(const RegisteredServer&) = delete;
    RegisteredServer& operator=(const RegisteredServer&) = delete;

    // Plugs in and enables the card and registers the server. False with the
    // reason in *why when the registration fails.
    bool Register(std::string* why);
    // Sets the server's splash off, as its tray menu does, for tests of
    // another program that the splash would come in front of.
    bool TurnSplashOff();

  private:
    bool registered_ = false;
};

using testing_support::Eventually;

} // namespace mixcore_tests
