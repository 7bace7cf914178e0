#include "platform/os/process_state.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr unsigned long kTaskExiting = 0x4;    // PF_EXITING
constexpr unsigned long kTaskSignaled = 0x400; // PF_SIGNALED: a fatal signal taken, its exit begun
constexpr unsigned long long kKillBit = 1ull << (SIGKILL - 1);

fs::path TaskFolder(DWORD pid, DWORD thread)
{
    fs::path folder = fs::path("/proc") / std::to_string(pid);
    if (thread) folder /= fs::path("task") / std::to_string(thread);
    return folder;
}

// "<pid> (<name>) <state> <ppid> <pgrp> <session> <tty> <tpgid> <flags> ...
// <priority> <nice> <threads> ...": the name, set in parentheses, may itself
// hold spaces and parentheses, so the fields are counted from its last ")".
std::optional<ProcessStat> ParseStat(const std::string& line)
{
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ProcessStat stat;
    stat.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 1));
    std::string skipped;
    fields >> stat.state >> stat.parent;
    for (int i = 0; i < 4; ++i) // pgrp, session, tty, tpgid
        fields >> skipped;
    fields >> stat.flags;
    for (int i = 0; i < 9; ++i) // fault counts, times, priority
        fields >> skipped;
    fields >> stat.nice >> stat.threads;
    if (!fields) return std::nullopt;
    return stat;
}

// Whether SIGKILL waits among the thread's pending signals ("SigPnd:", its
// own, or "ShdPnd:", its process's, in hexadecimal): a kill marks every
// thread so at once, and the thread dies as soon as it runs again, which on
// a busy machine may be a while after the kill.
bool KillPending(const fs::path& task)
{
    std::ifstream in(task / "status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
        if (std::strtoull(line.c_str() + 7, nullptr, 16) & kKillBit) return true;
    }
    return false;
}

// A thread that has gone meanwhile has ended. One killed by a signal is
// marked so before it exits; a tracer (strace, a debugger) may hold it at
// its exit there, before the exiting mark.
bool ThreadEnding(DWORD pid, DWORD thread)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(pid, thread);
    if (!stat) return true;
    return stat->state == 'Z' || stat->state == 'X' || (stat->flags & (kTaskExiting | kTaskSignaled)) != 0 ||
           KillPending(TaskFolder(pid, thread));
}

} // namespace

std::optional<ProcessStat> ReadProcessStat(DWORD pid, DWORD thread)
{
    if (pid == 0) return std::nullopt;
    std::ifstream in(TaskFolder(pid, thread) / "stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    return ParseStat(line);
}

fs::path ProcessExecutable(DWORD pid)
{
    if (pid == 0) return {};
    std::error_code error;
    fs::path exe = fs::read_symlink(TaskFolder(pid, 0) / "exe", error);
    return error ? fs::path() : exe;
}

std::vector<DWORD> ProcessThreads(DWORD pid)
{
    std::vector<DWORD> threads;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(TaskFolder(pid, 0) / "task", error)) {
        const std::string name = entry.path().filename().string();
        const auto thread = static_cast<DWORD>(std::strtoul(name.c_str(), nullptr, 10));
        if (thread) threads.push_back(thread);
    }
    return threads;
}

bool ProcessEnding(DWORD pid)
{
    std::error_code error;
    fs::directory_iterator threads(TaskFolder(pid, 0) / "task", error);
    if (error) return error == std::errc::no_such_file_or_directory;
    for (const fs::directory_entry& entry : threads) {
        const std::string name = entry.path().filename().string();
        const auto thread = static_cast<DWORD>(std::strtoul(name.c_str(), nullptr, 10));
        if (thread && !ThreadEnding(pid, thread)) return false;
    }
    return true;
}
