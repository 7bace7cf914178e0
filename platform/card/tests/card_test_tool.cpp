/*
 * Starts a program from the install folder with posix_spawn, with its stdout and stderr sent into
 * two pipes. Collect drains both pipes with poll until each is closed, so a chatty child cannot
 * block on a full pipe. The child is then reaped, and its output and exit code are returned in a
 * ToolRun.
 */
#include "platform/card/tests/card_test_tool.h"

#include "platform/os/places.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads both pipes until both are closed, so neither child stream can fill up
// and stall the child.
void Collect(int outFd, int errFd, std::string* out, std::string* err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {out, err};
    // Counts pipes still open; a pipe is dropped, with its fd set to -1 so poll ignores it, on end
    // of file or any read error other than EINTR.
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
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
}

} // namespace

ToolRun RunInstalledTool(const std::string& name, const std::vector<std::string>& args)
{
    ToolRun run;
    std::string program = (places::InstallDir() / name).string();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; the copies made onto descriptors 1
    // and 2 do not carry the flag, so those stay open in the child.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc == 0) Collect(outPipe[0], errPipe[0], &run.out, &run.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << rc;
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports 128 plus the signal number, as shells do; SIGKILL (9)
    // gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
