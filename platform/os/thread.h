#pragma once
// Threads with waitable handles. A thread handle is signalled when the thread
// has ended; WaitForSingleObject / WaitForMultipleObjects (sync.h) wait on it,
// CloseHandle (handle.h) releases it (the thread keeps running).

#include "platform/base/types.h"

#include <cstddef>

using LPTHREAD_START_ROUTINE = DWORD (*)(void*);

// The exit code GetExitCodeThread reports while the thread still runs.
constexpr DWORD STILL_ACTIVE = 259;
// Accepted and ignored: the stack size is a minimum either way.
constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;

// The smallest stack a thread gets, whatever its creator asks for: the
// programs' threads ask for small stacks, which on Windows only set what is
// committed at first while the stack reserved stays the program's default.
constexpr std::size_t kMinimumThreadStack = 256 * 1024;

// Starts start(arg) on a new thread. stackSize is a minimum: 0 means the
// system default, anything smaller than kMinimumThreadStack (or the system's
// PTHREAD_STACK_MIN) is raised to it. flags: 0 or
// STACK_SIZE_PARAM_IS_A_RESERVATION; any other flag (CREATE_SUSPENDED among
// them) fails with ERROR_INVALID_PARAMETER. *threadId (when not null) receives
// the new thread's id as GetCurrentThreadId reports it there. nullptr on
// failure (ERROR_INVALID_PARAMETER, ERROR_NOT_ENOUGH_MEMORY).
// `security` is ignored.
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* arg, DWORD flags,
                    DWORD* threadId);

// The thread's return value, or STILL_ACTIVE while it runs. FALSE with
// ERROR_INVALID_HANDLE when the handle is not a thread handle.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// The kernel's id of the calling thread (gettid), unique for the system while
// the thread lives.
DWORD GetCurrentThreadId();

// The process id of the calling process.
DWORD GetCurrentProcessId();

// Suspends the calling thread for at least ms milliseconds.
void Sleep(DWORD ms);
