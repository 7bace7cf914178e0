/*
 * Runs the peer process and turns its output lines into per-window state that test threads can
 * wait on. The constructor starts the process and a reader thread, then waits until every window's
 * handle has been reported. ReadOutput parses each line, updates windows_, received_ or marks_
 * under mutex_, and wakes waiters through changed_. WaitFor blocks until its condition holds, the
 * peer's output ends, or the guard passes, and returns the condition as it then stands. Flush uses
 * increasing mark numbers, so a mark left from an earlier flush cannot satisfy a later one.
 */
#include "engine/tests/notify_peer_process.h"

#include "engine/tests/notify_peer_protocol.h"

#include "platform/win/testing/peer_loop.h"

#include <chrono>
#include <csignal>
#include <sstream>

namespace engine_tests {
namespace {

// Only a guard against a broken transport hanging the test; a working one
// delivers long before.
constexpr auto kGuard = std::chrono::seconds(60);

} // namespace

NotifyPeer::NotifyPeer(int windows) : process_("enginetest_peer", {"serve", std::to_string(windows)})
{
    // If the peer did not start, the vectors stay empty and ready_ stays false.
    if (!process_.started()) return;

    received_.resize(windows);
    marks_.resize(windows);
    // A handle of 0 means not reported yet; the readiness wait below checks for that.
    windows_.assign(windows, 0);
    reader_ = std::thread([this] { ReadOutput(); });
    std::unique_lock lock(mutex_);
    ready_ = WaitFor(lock, [this] {
        for (DWORD w : windows_)
            if (w == 0) return false;
        return true;
    });
}

NotifyPeer::~NotifyPeer()
{
    // Killed rather than asked to end: a stopped peer would never read its input.
    Kill();
    // Input is closed before the join, so the reader's loop, which ends when ReadLine returns an
    // empty line, has finished before the thread is joined.
    process_.CloseInput();
    if (reader_.joinable()) reader_.join();
}

void NotifyPeer::ReadOutput()
{
    // An empty line is taken as end of output. After the loop, ended_ releases every waiter, even
    // those whose condition never came true.
    for (std::string text; !(text = process_.ReadLine()).empty();) {
        std::istringstream line(text);
        std::string what;
        int window = -1;
        unsigned long long a = 0, b = 0;
        line >> what >> window >> a >> b;
        std::lock_guard lock(mutex_);
        // Lines naming a window out of range are dropped, including the -1 that the peer prints
        // for a window it does not know.
        if (window < 0 || window >= static_cast<int>(windows_.size())) continue;
        if (what == "hwnd") windows_[window] = static_cast<DWORD>(a);
        if (what == "notify") received_[window].push_back({static_cast<WPARAM>(a), b});
        if (what == "mark") marks_[window] = static_cast<WPARAM>(a);
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool NotifyPeer::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done)
{
    changed_.wait_for(lock, kGuard, [&] { return done() || ended_; });
    // The condition is checked again, so a wait ended by ended_ or by the guard reports false
    // unless the condition happens to hold.
    return done();
}

std::vector<PeerNotification> NotifyPeer::Received(int n)
{
    std::lock_guard lock(mutex_);
    return received_.at(n);
}

bool NotifyPeer::WaitForCount(int n, std::size_t count)
{
    std::unique_lock lock(mutex_);
    return WaitFor(lock, [&] { return received_.at(n).size() >= count; });
}

bool NotifyPeer::Flush()
{
    // Marks start at 1, while marks_ starts at 0 from resize, so no window counts as flushed
    // before it reports this mark.
    const WPARAM mark = nextMark_++;
    for (DWORD w : windows_) {
        // A peer that was stuck may still have a full queue of posts waiting for it.
        if (!win_testing::PostPatiently(HwndFromValue(w), kPeerMark, mark, 0)) return false;
    }
    std::unique_lock lock(mutex_);
    return WaitFor(lock, [&] {
        for (WPARAM m : marks_)
            if (m != mark) return false;
        return true;
    });
}

bool NotifyPeer::Stop()
{
    return process_.Stop();
}

void NotifyPeer::Continue()
{
    process_.Signal(SIGCONT);
}

void NotifyPeer::Kill()
{
    process_.Kill();
}

} // namespace engine_tests
