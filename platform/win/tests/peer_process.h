#pragma once
// Starts wintest_peer from the install folder with pipes on its standard input
// and output, so a test can read what it prints and end it by closing its input.

#include "platform/win/window_types.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace win_tests {

class PeerProcess {
  public:
    explicit PeerProcess(const std::vector<std::string>& args);
    ~PeerProcess(); // kills the peer if it still runs
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // One line of the peer's output without its newline; empty at its end.
    std::string ReadLine();
    // Reads the "hwnd <value>" line of serve mode; nullptr when it did not come.
    HWND ReadWindow();
    void CloseInput();
    void Signal(int sig);
    // Stops the peer (SIGSTOP) and returns once the kernel reports it stopped.
    bool Stop();
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int Wait();

  private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    std::string buffered_;
};

} // namespace win_tests
