#include "engine/tests/notify_peer_process.h"

#include "engine/tests/notify_peer_protocol.h"

#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/thread.h"
#include "platform/win/win.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine_tests {
namespace {

// Only a guard against a broken transport hanging the test; a working one
// delivers long before.
constexpr auto kGuard = std::chrono::seconds(60);

} // namespace

NotifyPeer::NotifyPeer(int windows)
{
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    std::string program = (places::InstallDir() / "enginetest_peer").string();
    std::string mode = "serve";
    std::string count = std::to_string(windows);
    char* argv[] = {program.data(), mode.data(), count.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
    if (pid_ <= 0) return;

    received_.resize(windows);
    marks_.resize(windows);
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
    if (toPeer_ >= 0) ::close(toPeer_);
    if (reader_.joinable()) reader_.join();
    if (fromPeer_ >= 0) ::close(fromPeer_);
}

void NotifyPeer::ReadOutput()
{
    std::string buffered;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fromPeer_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffered.append(chunk, static_cast<std::size_t>(n));
        std::size_t nl;
        std::lock_guard lock(mutex_);
        while ((nl = buffered.find('\n')) != std::string::npos) {
            std::istringstream line(buffered.substr(0, nl));
            buffered.erase(0, nl + 1);
            std::string what;
            int window = -1;
            unsigned long long a = 0, b = 0;
            line >> what >> window >> a >> b;
            if (window < 0 || window >= static_cast<int>(windows_.size())) continue;
            if (what == "hwnd") windows_[window] = static_cast<DWORD>(a);
            if (what == "notify") received_[window].push_back({static_cast<WPARAM>(a), b});
            if (what == "mark") marks_[window] = static_cast<WPARAM>(a);
        }
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool NotifyPeer::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done)
{
    changed_.wait_for(lock, kGuard, [&] { return done() || ended_; });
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
    const WPARAM mark = nextMark_++;
    for (DWORD w : windows_) {
        // A peer that was stuck may still have a full queue of posts waiting for it.
        while (!PostMessage(HwndFromValue(w), kPeerMark, mark, 0)) {
            if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return false;
            Sleep(1);
        }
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
    if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    while (::waitpid(pid_, &status, WUNTRACED) < 0)
        if (errno != EINTR) return false;
    return WIFSTOPPED(status);
}

void NotifyPeer::Continue()
{
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void NotifyPeer::Kill()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace engine_tests
