/*
 * Finds a test's leftover processes by scanning /proc: a numeric entry counts when its environ
 * holds the whole entry ZARN_RUNTIME=<runtime> and the process has not ended.
 * EndProcessesOfRuntime first waits for each process to end, polling a pidfd for each and scanning
 * again until none are left or kPatience has passed. It then kills in rounds, each round sending
 * SIGKILL, waiting, reaping its own children and scanning again. Each process killed is listed
 * once.
 */
#include "platform/testing/leftover_processes.h"

#include "platform/testing/patience.h"

#include "platform/os/process_state.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// An ifstream that cannot open the file yields an empty string, as for another user's environ.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether a process has ended (a zombie) or is gone.
bool HasEnded(DWORD pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(pid);
    // No stat means the process is gone; 'Z' is a zombie and 'X' a dead process.
    return !stat || stat->state == 'Z' || stat->state == 'X';
}

// environ holds entries ended by NUL, and entry ends in NUL too, so only a whole entry that starts
// the text or follows a NUL matches. For example, in "A=1\0ZARN_RUNTIME=/r\0", "ZARN_RUNTIME=/r\0"
// is found at 4 after a NUL, while "ZARN_RUNTIME=/r2\0" does not match it.
bool NamesRuntime(const std::string& environment, const std::string& entry)
{
    for (std::size_t at = environment.find(entry); at != std::string::npos;
         at = environment.find(entry, at + 1))
        if (at == 0 || environment[at - 1] == '\0') return true;
    return false;
}

// Waits until each process has ended or the deadline has passed.
void AwaitEnds(const std::vector<TestProcess>& processes, Clock::time_point deadline)
{
    for (const TestProcess& process : processes) {
        // A pidfd becomes readable when its process ends; pidfd_open fails for a pid that is
        // already gone.
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, process.pid, 0));
        if (fd < 0) continue; // gone already
        for (;;) {
            // Rounded up so that a remainder under a millisecond still waits 1 ms, and clamped at
            // 0 so a passed deadline polls without waiting.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd ready{fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0)));
            // Only EINTR polls again; readiness, a timeout or another error ends the wait for this
            // process.
            if (polled >= 0 || errno != EINTR) break;
        }
        ::close(fd);
    }
}

} // namespace

std::vector<TestProcess> ProcessesOfRuntime(const fs::path& runtime)
{
    const std::string entry = "ZARN_RUNTIME=" + runtime.string() + '\0';
    const std::string self = std::to_string(::getpid());
    std::vector<TestProcess> found;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Skips the entries of /proc that are not process ids, and this process itself.
        if (name.find_first_not_of("0123456789") != std::string::npos || name == self) continue;
        // Another user's process has an unreadable environment: not ours.
        if (!NamesRuntime(FileText(it->path() / "environ"), entry) ||
            HasEnded(static_cast<DWORD>(std::stoul(name))))
            continue;
        std::string commandLine = FileText(it->path() / "cmdline");
        // The arguments are separated by NULs, with one at the end: "prog\0-x\0" becomes "prog
        // -x".
        while (!commandLine.empty() && commandLine.back() == '\0')
            commandLine.pop_back();
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        found.push_back({std::stoi(name), commandLine});
    }
    return found;
}

std::vector<TestProcess> EndProcessesOfRuntime(const fs::path& runtime)
{
    const auto deadline = Clock::now() + kPatience;
    // Those that are ending get the time; what they start meanwhile too.
    for (std::vector<TestProcess> running = ProcessesOfRuntime(runtime); !running.empty();
         running = ProcessesOfRuntime(runtime)) {
        if (Clock::now() >= deadline) break;
        AwaitEnds(running, deadline);
    }
    std::vector<TestProcess> killed;
    // A bound on the rounds only against a process that keeps starting others faster than they die.
    constexpr int kKillRounds = 100;
    std::vector<TestProcess> running = ProcessesOfRuntime(runtime);
    for (int round = 0; round < kKillRounds && !running.empty();
         ++round, running = ProcessesOfRuntime(runtime)) {
        for (const TestProcess& process : running) {
            ::kill(process.pid, SIGKILL);
            // A process that survives a round stays in killed only once.
            const bool known = std::any_of(killed.begin(), killed.end(),
                                           [&](const TestProcess& k) { return k.pid == process.pid; });
            if (!known) killed.push_back(process);
        }
        AwaitEnds(running, Clock::now() + kPatience);
        // Without this, a child of ours would be left as a zombie.
        for (const TestProcess& process : running)
            ::waitpid(process.pid, nullptr, WNOHANG); // reaped when it is our own child
    }
    return killed;
}

} // namespace testing_support
