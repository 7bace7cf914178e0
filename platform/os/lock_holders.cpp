#include "platform/os/lock_holders.h"

#include "platform/os/process.h"
#include "platform/os/process_state.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

std::string LockHolderText(DWORD pid)
{
    // The program: its executable's name, else the command name its stat
    // line gives, which another user's process shows too.
    const std::optional<ProcessStat> stat = ReadProcessStat(pid);
    std::string program = ProcessExecutable(pid).filename().string();
    if (program.empty() && stat) program = stat->name;
    const char* how = !stat                                  ? "ended"
                      : ProcessEnding(pid)                   ? "ending"
                      : stat->state == 'T' || stat->state == 't' ? "stopped"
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
