#pragma once
// What the kernel tells of a process of the machine (/proc/<pid>): its stat
// line (state, parent, flags, nice value, threads), the program it runs, and
// whether it is on its way out. The one reader of those entries: the process
// snapshot, the wait for lock holders that are ending, what a client says of
// a server that does not answer, the card's console and the tests all ask
// here. A process that has gone, or whose entries this user may not read,
// reads as nothing. Thread-safe.

#include "platform/base/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProcessStat {
    std::string name;        // the command name the kernel keeps (it may hold spaces and parentheses)
    char state = '?';        // R running, S or D asleep, T stopped by a signal, t held by a tracer,
                             // Z ended and not yet reaped, X dead
    DWORD parent = 0;        // the parent's process id
    unsigned long flags = 0; // the kernel's flags of the task (PF_EXITING 0x4, PF_SIGNALED 0x400, ...)
    long nice = 0;
    DWORD threads = 0;
};

// The stat line of a process, or, with `thread`, of one of its threads
// (/proc/<pid>/task/<thread>/stat); nullopt when it is gone or unreadable.
std::optional<ProcessStat> ReadProcessStat(DWORD pid, DWORD thread = 0);

// The threads of a process (/proc/<pid>/task), by their ids; empty for a
// process that has gone or whose entries this user may not read.
std::vector<DWORD> ProcessThreads(DWORD pid);

// The executable file a process runs (/proc/<pid>/exe) as the kernel names
// it; empty for a process that has gone or ended (a zombie has none) and for
// another user's.
std::filesystem::path ProcessExecutable(DWORD pid);

// Whether a process is on its way out: every one of its threads exiting,
// exited, killed by a signal (a thread a tracer holds at its exit counts)
// or with a SIGKILL pending that it has not run to take yet; or the process
// gone. Such a process keeps its file locks a moment longer, until the
// kernel has closed its files.
bool ProcessEnding(DWORD pid);
