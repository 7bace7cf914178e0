#include "platform/os/lock_holders.h"

#include "platform/os/process.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {
namespace {

constexpr unsigned long kTaskExiting = 0x4;    // PF_EXITING among a task's flags
constexpr unsigned long kTaskSignaled = 0x400; // PF_SIGNALED: a fatal signal taken, its exit begun
constexpr unsigned long long kKillBit = 1ull << (SIGKILL - 1);

// One thread's stat line: "<tid> (<name>) <state> <ppid> <pgrp> <session>
// <tty> <tpgid> <flags> ...". A thread that has gone meanwhile has ended.
bool ThreadStatEnding(const fs::path& stat)
{
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) return true;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return false;
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    std::string skipped;
    unsigned long flags = 0;
    fields >> state;
    for (int i = 0; i < 5; ++i)
        fields >> skipped;
    fields >> flags;
    if (!fields) return false;
    // A thread killed by a signal is marked so before it exits; a tracer
    // (strace, a debugger) may hold it at its exit there, before the
    // exiting mark.
    return state == 'Z' || state == 'X' || (flags & (kTaskExiting | kTaskSignaled)) != 0;
}

// Whether SIGKILL waits among the thread's pending signals ("SigPnd:", its
// own, or "ShdPnd:", its process's, in hexadecimal): a kill marks every
// thread so at once, and the thread dies as soon as it runs again, which on
// a busy machine may be a while after the kill.
bool KillPending(const fs::path& status)
{
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
        if (std::strtoull(line.c_str() + 7, nullptr, 16) & kKillBit) return true;
    }
    return false;
}

bool ThreadEnding(const fs::path& thread)
{
    return ThreadStatEnding(thread / "stat") || KillPending(thread / "status");
}

// One reading of /proc/locks: "<n>: FLOCK ADVISORY WRITE <pid>
// <major>:<minor>:<inode> <start> <end>"; a waiter's line reads "<n>: ->
// FLOCK ...".
std::vector<DWORD> ReadFlockHolders(dev_t device, ino_t inode)
{
    std::vector<DWORD> holders;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        unsigned long pid = 0;
        if (!(fields >> number >> kind) || kind != "FLOCK") continue;
        if (!(fields >> mode >> access >> pid >> file)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        if (major != ::major(device) || minor != ::minor(device) || node != inode) continue;
        const auto holder = static_cast<DWORD>(pid);
        if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
    }
    return holders;
}

} // namespace

std::vector<DWORD> FlockHolders(dev_t device, ino_t inode)
{
    // The kernel hands /proc/locks out a page at a time, each page found
    // again by its count of lines: locks released meanwhile by other
    // processes shift the rest, and a held lock may be passed over in one
    // reading. A few readings find it.
    constexpr int kReadings = 3;
    std::vector<DWORD> holders;
    for (int reading = 0; reading < kReadings && holders.empty(); ++reading)
        holders = ReadFlockHolders(device, inode);
    return holders;
}

std::vector<DWORD> FlockHolders(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return FlockHolders(st.st_dev, st.st_ino);
}

bool ProcessEnding(DWORD pid)
{
    std::error_code error;
    fs::directory_iterator threads(fs::path("/proc") / std::to_string(pid) / "task", error);
    if (error) return error == std::errc::no_such_file_or_directory;
    for (const fs::directory_entry& thread : threads)
        if (!ThreadEnding(thread.path())) return false;
    return true;
}

std::string LockHolderText(DWORD pid)
{
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    // The program: its executable's name, else the name its stat line gives
    // ("<pid> (<name>) <state> ..."), which another user's process shows too.
    std::error_code error;
    std::string program = fs::read_symlink(process / "exe", error).filename().string();
    std::ifstream in(process / "stat");
    std::string line;
    const bool gone = !std::getline(in, line);
    const std::size_t nameStart = line.find('('), nameEnd = line.rfind(')');
    const bool parsed = nameStart != std::string::npos && nameEnd != std::string::npos && nameEnd > nameStart;
    if (program.empty() && parsed) program = line.substr(nameStart + 1, nameEnd - nameStart - 1);
    const char state = parsed && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '?';
    const char* how = gone                           ? "ended"
                      : ProcessEnding(pid)           ? "ending"
                      : state == 'T' || state == 't' ? "stopped"
                                                     : "running";
    if (program.empty()) return "process " + std::to_string(pid) + " (" + how + ")";
    return program + " (pid " + std::to_string(pid) + ", " + how + ")";
}

bool AwaitEndingLockHolders(int fd, std::chrono::milliseconds limit)
{
    const std::vector<DWORD> holders = FlockHolders(fd);
    if (holders.empty()) return false;
    const DWORD me = GetCurrentProcessId();
    for (DWORD pid : holders)
        if (pid == 0 || pid == me || !ProcessEnding(pid)) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (DWORD pid : holders) {
        const int ended = OpenProcessExitDescriptor(static_cast<int>(pid));
        if (ended < 0) continue; // gone already
        pollfd ready{ended, POLLIN, 0};
        int got = 0;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            got = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        } while (got < 0 && errno == EINTR);
        ::close(ended);
        if (got <= 0) return false;
    }
    return true;
}

} // namespace os_detail
