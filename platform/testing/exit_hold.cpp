#include "platform/testing/exit_hold.h"

#include "platform/os/process_state.h"

#include <cerrno>
#include <optional>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <utility>

namespace testing_support {

ExitHold::ExitHold(pid_t task, Stage stage) : task_(task), stage_(stage)
{
    // Seized, the task runs on; the exit event stops it before it closes
    // its files, while a task traced without it stays, once exited, until
    // its tracer reaps it.
    const long options = stage == Stage::Exiting ? PTRACE_O_TRACEEXIT : 0;
    if (::ptrace(PTRACE_SEIZE, task, nullptr, options) == 0)
        held_ = true;
    else
        refusal_ = errno;
}

ExitHold::~ExitHold()
{
    LetGo();
}

bool ExitHold::AwaitStage(const std::function<bool()>& stop, std::chrono::milliseconds limit)
{
    if (!held_) return false;
    // The kernel's state of the task: held by its tracer at the exit event,
    // or ended and not reaped. Only its state is read: another thread of
    // this process may be the task's parent, whose wait would take the
    // tracer's news of it.
    const char wanted = stage_ == Stage::Exiting ? 't' : 'Z';
    bool reached = false;
    Eventually(
        [&] {
            const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(task_));
            reached = stat && stat->state == wanted;
            return reached || (stop && stop());
        },
        limit);
    return reached;
}

void ExitHold::LetGo()
{
    if (!std::exchange(held_, false)) return;
    const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(task_));
    if (stat && stat->state == 'Z' && stage_ == Stage::Exited)
        ::waitpid(task_, nullptr, __WALL);
    else
        ::ptrace(PTRACE_DETACH, task_, nullptr, nullptr); // a task not stopped is let go as the tracer ends
}

} // namespace testing_support
