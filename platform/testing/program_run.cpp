/*
 * Starts a program with posix_spawn in a process group of its own, with stdout and stderr on
 * pipes, then reads both streams in Collect until they close or the deadline passes. Reap then
 * waits for the program under the same deadline. When either runs out, the whole group is killed
 * and the run reports kDidNotEnd. A pipe or spawn failure is reported through ADD_FAILURE, with
 * exitCode left at -1.
 */
#include "platform/testing/program_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

// Reads both pipes until both are closed, so neither child stream can fill up
// and stall the child; false when the deadline came first.
bool Collect(int outFd, int errFd, std::string* out, std::string* err,
             std::chrono::steady_clock::time_point deadline)
{
    // A stream that has closed is marked with fd -1, which poll skips.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {out, err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Each poll is capped at one second, and the time left is worked out again on every pass.
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            // A hangup with no data makes read return 0, which closes that stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

// Waits for the child until the deadline; false when it has not ended.
bool Reap(pid_t pid, int* status, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const pid_t ended = ::waitpid(pid, status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0 && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The pointers point into texts, which must outlive them without being resized; the trailing
// nullptr ends the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

// Entries named in changes are first dropped, then added back if they have a value. For example,
// {HOME:"/t", LANG:nullopt} gives the other entries in environ order, then "HOME=/t", and no LANG
// at all.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        if (!changes.count(name)) env.push_back(std::move(text));
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const ProgramOptions& options)
{
    ProgramRun run;
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = EnvironmentWith(options.env);
    std::vector<char*> argp = Pointers(argv), envp = Pointers(env);

    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; dup2 gives it fds 1 and 2
    // without that flag, so those are its only copies.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
        return run;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
    // A group of its own, so that a program killed at its limit takes the
    // processes it started along.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, so -pid below names the whole group.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number rather than setting errno.
    int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + options.limit;
    bool ended = true;
    // When the spawn failed, nothing is read, but the read ends are still closed before returning.
    if (rc == 0) ended = Collect(outPipe[0], errPipe[0], &run.out, &run.err, deadline);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
        return run;
    }
    int status = 0;
    // Streams that have closed do not mean the program has ended, so it is waited for until the
    // same deadline.
    if (ended) ended = Reap(pid, &status, deadline);
    if (!ended) {
        ::kill(-pid, SIGKILL);
        // A blocking wait after SIGKILL, repeated on EINTR, so that no zombie is left.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = ProgramRun::kDidNotEnd;
        return run;
    }
    // A signal gives 128 plus its number: a program ended by SIGKILL (9) reports 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace testing_support
