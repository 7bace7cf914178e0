#pragma once
// Handles of the kernel-object substitutes (events, mutexes, threads, sections).
// A HANDLE is the address of an object kept alive by a process-wide handle
// table; CloseHandle removes it. Any thread may use and close any handle;
// closing a handle another thread is waiting on is allowed (the waiter keeps
// the object alive until it returns). Unknown or already closed handles are
// refused with ERROR_INVALID_HANDLE, never dereferenced.

#include "platform/base/types.h"
#include "platform/os/errors.h"

// Closes an event, mutex, thread or section handle. FALSE with
// ERROR_INVALID_HANDLE when the handle is not open (nullptr, INVALID_HANDLE_VALUE,
// closed twice). A module (HMODULE) is released with FreeLibrary instead.
BOOL CloseHandle(HANDLE handle);
