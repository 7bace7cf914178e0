/*
 * Starts a helper program of the install folder with pipes on its standard input and output, reads
 * its output line by line under a time limit, and stops, kills or waits for it. ReadLine keeps the
 * bytes past a line in buffered_ for the next call. Kill and Wait both reap the process and set
 * pid_ to -1, so the destructor's Kill does nothing after either. Closing the input asks a peer in
 * RunUntilInputCloses to end.
 */
#include "platform/win/testing/peer_process.h"

#include "platform/os/places.h"
#include "platform/os/process_state.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace win_testing {

namespace {

// This process's environment with the entries of `changes` in place of
// those of the same names, and added where there are none.
std::vector<std::string> PeerEnvironment(const std::vector<std::string>& changes)
{
    // The name is the text before the first '='; an entry without '=' is all name.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || nameOf(change) == nameOf(entry);
        if (!changed) entries.push_back(entry);
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

// Where each thread of a process waits, for a peer that did not end: its
// name, its state and the kernel function it sleeps in ("ep_poll",
// "pipe_write", "futex_wait_queue", ...), one thread after another.
std::string ThreadsOf(pid_t pid)
{
    std::string told;
    for (const DWORD thread : ProcessThreads(static_cast<DWORD>(pid))) {
        const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(pid), thread);
        std::string waitsIn;
        // An unreadable wchan leaves waitsIn empty; empty or "0" adds no " in ..." part to the
        // thread's entry.
        std::getline(
            std::ifstream("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/wchan"),
            waitsIn);
        told += (told.empty() ? "" : "; ") + std::to_string(thread) + " " + (stat ? stat->name : "?") + " " +
                (stat ? stat->state : '?') + (waitsIn.empty() || waitsIn == "0" ? "" : " in " + waitsIn);
    }
    return told.empty() ? "none readable" : told;
}

} // namespace

PeerProcess::PeerProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment)
{
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of the peer, apart from the dup2 copies on its standard
    // input and output.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    program_ = program;
    std::string path = (places::InstallDir() / program).string();
    std::vector<char*> argv{path.data()};
    std::vector<std::string> copies = args;
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = PeerEnvironment(environment);
    std::vector<char*> envp;
    for (auto& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid;
    // On a failed spawn pid_ is left unset while the pipes are kept; nothing else holds out[1], so
    // ReadLine then sees end of file at once.
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
}

PeerProcess::~PeerProcess()
{
    Kill();
    if (toPeer_ >= 0) ::close(toPeer_);
    if (fromPeer_ >= 0) ::close(fromPeer_);
}

std::string PeerProcess::ReadLine(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // A buffered line is answered without touching the pipe; its newline is dropped and the
        // rest kept.
        auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (fromPeer_ >= 0) {
            // Each poll waits only for the time left to this call's one deadline, rounded up, so
            // partial reads do not extend the limit.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fromPeer_, POLLIN, 0};
            const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
            if (polled < 0 && errno == EINTR) continue;
            // A timeout is reported on stderr and answered with an empty string, as end of file
            // is, so an empty line from the peer looks the same.
            if (polled == 0) {
                std::fprintf(stderr, "the peer %s (pid %d) wrote no line within %lld ms\n", program_.c_str(),
                             static_cast<int>(pid_), static_cast<long long>(limit.count()));
                return std::string();
            }
        }
        char chunk[4096];
        ssize_t n = fromPeer_ >= 0 ? ::read(fromPeer_, chunk, sizeof chunk) : 0;
        if (n < 0 && errno == EINTR) continue;
        // End of file or a read error answers an empty string; the bytes of an unfinished line
        // stay in buffered_.
        if (n <= 0) return std::string();
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

void PeerProcess::CloseInput()
{
    // -1 makes a second call and the destructor skip the close.
    if (toPeer_ >= 0) ::close(toPeer_);
    toPeer_ = -1;
}

void PeerProcess::Signal(int sig)
{
    if (pid_ > 0) ::kill(pid_, sig);
}

bool PeerProcess::Stop()
{
    // waitpid with WUNTRACED waits until the peer has actually stopped; true only then.
    if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    while (::waitpid(pid_, &status, WUNTRACED) < 0)
        if (errno != EINTR) return false;
    return WIFSTOPPED(status);
}

void PeerProcess::Kill()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

int PeerProcess::Wait(std::chrono::milliseconds limit)
{
    if (pid_ <= 0) return -1;
    // The peer's end wakes the wait through a process descriptor; the limit
    // only ends the wait for a peer that is stuck.
    const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    int result = -1;
    for (;;) {
        // WNOHANG checks for the end first, so a peer that already ended is reaped without
        // polling.
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) break;
        if (ended < 0 && errno != EINTR) {
            if (exitFd >= 0) ::close(exitFd);
            return -1;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (exitFd >= 0) ::close(exitFd);
            std::fprintf(stderr, "the peer %s (pid %d) did not end within %lld ms; its threads: %s\n",
                         program_.c_str(), static_cast<int>(pid_), static_cast<long long>(limit.count()),
                         ThreadsOf(pid_).c_str());
            // A stuck peer is killed and reaped before kDidNotEnd is answered, so it is never left
            // running.
            Kill();
            return kDidNotEnd;
        }
        if (exitFd >= 0) {
            pollfd exited{exitFd, POLLIN, 0};
            ::poll(&exited, 1, static_cast<int>(left.count()));
        } else {
            // Without a process descriptor the loop checks waitpid every 2 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (exitFd >= 0) ::close(exitFd);
    pid_ = -1;
    if (WIFEXITED(status)) result = WEXITSTATUS(status);
    // An exit answers its status, a signal 128 plus its number, as shells report it: SIGKILL (9)
    // gives 137.
    if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
    return result;
}

} // namespace win_testing
