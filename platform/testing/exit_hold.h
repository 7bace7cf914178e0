#pragma once
// A process, or one thread of one, held at its end by ptrace, for tests that
// must meet what an ending process leaves behind (its locks still held after
// its socket has closed, a process whose every thread has ended but that is
// not gone), every time rather than in the moment a busy machine may or may
// not give. The thread that makes the hold is the tracer: ptrace ties the
// task to it, so it makes every other call too. Where ptrace is refused
// (a system that allows no tracing), Refusal() says why.
//
// Its own library (zarn_test_exit_hold): the helper programs the tests start
// link it without the test main.

#include "platform/testing/patience.h"

#include <chrono>
#include <functional>
#include <sys/types.h>

namespace testing_support {

class ExitHold {
  public:
    enum class Stage {
        // Stopped as it exits, before the kernel closes its files: its
        // locks and descriptors are still held.
        Exiting,
        // Its exit over, but not gone until its tracer lets it go: a
        // thread so held keeps its process, whose other threads have
        // ended, from being gone.
        Exited,
    };

    // Takes `task` (a process id, or a thread id) under the calling thread.
    ExitHold(pid_t task, Stage stage);
    ~ExitHold();
    ExitHold(const ExitHold&) = delete;
    ExitHold& operator=(const ExitHold&) = delete;

    // 0 once the task is held on its way, else the errno of ptrace's refusal.
    int Refusal() const { return refusal_; }
    // Waits until the task, ended meanwhile, has come to its stage: true
    // then; false when `stop` says so first or `limit` passes.
    bool AwaitStage(const std::function<bool()>& stop = {}, std::chrono::milliseconds limit = kPatience);
    // Lets the task go on to its end; a task that has exited is reaped.
    void LetGo();

  private:
    pid_t task_;
    Stage stage_;
    int refusal_ = 0;
    bool held_ = false;
};

} // namespace testing_support
