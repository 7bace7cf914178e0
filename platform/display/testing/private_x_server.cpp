/*
 * Starts a private Xvfb as a child process, learns its display number through a pipe, and ends it
 * with SIGTERM and, if need be, SIGKILL. Name is only meaningful after a successful Start, and
 * Stop can run more than once, the destructor included. PumpUntil drives this thread's message
 * loop while waiting for the display backend each round.
 */
#include "platform/display/testing/private_x_server.h"

#include "platform/display/display_testing.h"
#include "platform/os/process.h"
#include "platform/testing/patience.h"
#include "platform/win/core/message_queue.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace display_tests {

namespace {
// As an int of milliseconds, the form that poll and WaitProcess take.
constexpr int kPatienceMs = static_cast<int>(testing_support::kPatience.count());
} // namespace

void PrivateXServer::SetScreenSize(int width, int height)
{
    // For example 800 by 600 gives "800x600x24"; this only affects a later Start.
    screen_ = std::to_string(width) + "x" + std::to_string(height) + "x24";
}

bool PrivateXServer::Start(std::string* why)
{
    // `why` is written without a check, so callers must pass a non-null pointer.
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        *why = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    // If fork fails, pid_ is -1; the parent then sees end-of-file on the pipe and reports that
    // Xvfb did not start, and Stop does nothing.
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        // -displayfd makes Xvfb pick a free display number and write it, ending with a newline, on
        // that descriptor; -noreset keeps it running when its last client leaves.
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execl fails; the child's write end closes with it, so the parent reads
        // end-of-file.
        _exit(127);
    }
    // The parent's own copy of the write end must close, or the read would never see end-of-file.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads one byte at a time until a newline, end-of-file, or kPatienceMs without data; the
    // patience applies to each wait, not to the whole read. For example, "1\n" gives the name
    // ":1".
    while (poll(&p, 1, kPatienceMs) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *why = "Xvfb did not start";
        return false;
    }
    name_ = ":" + number;
    return true;
}

void EndChildProcess(pid_t pid, const std::string& what)
{
    kill(pid, SIGTERM);
    if (WaitProcess(pid, kPatienceMs, nullptr)) return;
    ADD_FAILURE() << what << " (pid " << pid << ") did not end within " << kPatienceMs
                  << " ms of its SIGTERM; it was killed";
    kill(pid, SIGKILL);
    WaitProcess(pid, kPatienceMs, nullptr);
}

void PrivateXServer::Stop()
{
    // pid_ is cleared, so a second Stop or the destructor signals nothing.
    if (pid_ > 0) EndChildProcess(pid_, "the private X server " + name_);
    pid_ = -1;
}

PrivateXServer::~PrivateXServer()
{
    Stop();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    auto deadline = std::chrono::steady_clock::now() + patience;
    // done is checked before every round. Each round drains all waiting messages, lets the backend
    // catch up, then sleeps 2 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        display_testing::Sync();
        usleep(2000);
    }
    return true;
}

} // namespace display_tests
