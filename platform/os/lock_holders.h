#pragma once
// Internal: the processes that hold flocks on a file, as the kernel's table
// of locks (/proc/locks) lists them, and the wait for holders that are
// ending.
//
// A process killed or exiting keeps its locks until the kernel has closed
// its files, a moment after it stopped running and after some of its other
// files (a listening socket) already closed. Its named objects are gone for
// good: whoever meets such a holder waits for the process's end instead of
// taking the name as held by a live process.

#include "platform/base/types.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace os_detail {

// The processes holding an flock (shared or exclusive, not waiting for one)
// on the file of device `device` and inode `inode`, or of the descriptor.
std::vector<DWORD> FlockHolders(dev_t device, ino_t inode);
std::vector<DWORD> FlockHolders(int fd);

// What is known of a process that holds a lock, for a message: "<program>
// (pid <n>, running)", "stopped" (by a signal or a tracer) or "ending" (see
// ProcessEnding), "ended" once it is gone; "process <n> (...)" when its
// program cannot be told.
std::string LockHolderText(DWORD pid);

// When the flocks on the descriptor's file are held only by processes other
// than this one that are ending, waits (up to `limit`) until those have
// ended: true once they have, their locks then released. False at once when
// the file is held by none or by a process that is not ending.
bool AwaitEndingLockHolders(int fd, std::chrono::milliseconds limit);

} // namespace os_detail
