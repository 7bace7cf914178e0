#pragma once
// Test support of the X11 backend: a private Xvfb on a free display number,
// and a message pump that waits for the backend.

#include "platform/testing/patience.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

namespace display_tests {

// A private X server on a free display number, gone with the object.
class PrivateXServer {
  public:
    // The size of its screen, a small one unless set before Start.
    void SetScreenSize(int width, int height);
    // False when the server cannot start; `why` then says so.
    bool Start(std::string* why);
    const std::string& Name() const { return name_; }
    // Ends the server (SIGTERM, as at the end of a session) and waits for it.
    void Stop();
    ~PrivateXServer();

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string screen_ = "640x480x24";
};

// Ends a child process of the display's (the X server, the window manager)
// as the end of a session does, with SIGTERM, and waits for it; one that has
// not ended within testing_support::kPatience is killed, and the test
// fails, naming `what`.
void EndChildProcess(pid_t pid, const std::string& what);

// Handles this thread's messages, waiting for the backend each round, until
// `done` holds or `patience` (a test's, testing_support::kPatience) runs out.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds patience = testing_support::kPatience);

} // namespace display_tests
