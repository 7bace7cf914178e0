#pragma once
// Starts enginetest_peer (notify_peer_protocol.h) from the install folder and
// collects what its windows receive. A reader thread takes the peer's output
// as it comes, so a peer that receives many messages never stalls on a full
// pipe.

#include "platform/win/core/window_types.h"
#include "platform/win/testing/peer_process.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine_tests {

struct PeerNotification {
    WPARAM code;
    unsigned long long lParam; // as it arrived
    bool operator==(const PeerNotification&) const = default;
};

class NotifyPeer {
  public:
    // Starts the peer with `windows` windows and reads their handles.
    explicit NotifyPeer(int windows);
    ~NotifyPeer(); // kills the peer
    NotifyPeer(const NotifyPeer&) = delete;
    NotifyPeer& operator=(const NotifyPeer&) = delete;

    // True when the peer runs and reported every window.
    bool Ready() const { return ready_; }
    DWORD Window(int n) const { return windows_.at(n); }

    // What window n has received so far, in order.
    std::vector<PeerNotification> Received(int n);

    // Waits until window n has received `count` notifications (true), or the
    // peer ended or the guard passed first (false).
    bool WaitForCount(int n, std::size_t count);

    // Posts a mark to every window and waits until all are reported: every
    // post this process made to the peer before has then been reported.
    bool Flush();

    // Stops the peer with SIGSTOP (true once the kernel reports it stopped),
    // lets it go on, or kills it and reaps it.
    bool Stop();
    void Continue();
    void Kill();

  private:
    void ReadOutput();
    bool WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

    win_testing::PeerProcess process_;
    bool ready_ = false;
    std::vector<DWORD> windows_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<PeerNotification>> received_;
    std::vector<WPARAM> marks_;
    WPARAM nextMark_ = 1;
    bool ended_ = false;
    std::thread reader_;
};

} // namespace engine_tests
