#pragma once
// A helper program of the tests, started from the install folder as a second
// process with pipes on its standard input and output: the test reads what it
// prints, ends it by closing its input, or stops, signals and kills it.

#include "platform/testing/patience.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace win_testing {

class PeerProcess {
  public:
    // Starts <install folder>/<program> with `args`; started() tells whether it runs.
    // The peer inherits this process's environment, with `environment`'s
    // "NAME=value" entries added or put in place of the same names'.
    PeerProcess(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {});
    ~PeerProcess(); // kills the peer if it still runs
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // One line of the peer's output without its newline; empty at its end,
    // and after `limit` without one (said on standard error, naming the
    // peer). Only one thread reads at a time.
    std::string ReadLine(std::chrono::milliseconds limit = testing_support::kPatience);
    void CloseInput();
    void Signal(int sig);
    // Stops the peer (SIGSTOP) and returns once the kernel reports it stopped.
    bool Stop();
    // Kills the peer (SIGKILL), even a stopped one, and reaps it.
    void Kill();
    // What Wait answers for a peer that did not end within its limit (it is
    // killed then, so a stuck peer fails its test instead of hanging it).
    static constexpr int kDidNotEnd = -2;
    // Waits for the end: the exit status, or 128 + the signal that ended it;
    // kDidNotEnd after `limit` (said on standard error with where each of
    // the peer's threads waited), -1 without a peer.
    int Wait(std::chrono::milliseconds limit = testing_support::kPatience);

  private:
    std::string program_;
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    std::string buffered_;
};

} // namespace win_testing
