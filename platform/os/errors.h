#pragma once
// The per-thread "last error" of the platform functions, as the system's code
// reads it after a failed call (and, for CreateEvent/CreateMutex/CreateFileMapping,
// after a successful one: ERROR_ALREADY_EXISTS). Every function of platform/os
// that documents a failure code stores it here; functions that succeed leave it
// unchanged unless they say otherwise.

#include "platform/base/hresult.h"
#include "platform/base/types.h"

// Codes used by platform/os beyond those of platform/base/hresult.h.
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr LONG ERROR_NOT_SUPPORTED = 50;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_BAD_EXE_FORMAT = 193;
constexpr LONG ERROR_NOT_OWNER = 288;
constexpr LONG ERROR_DLL_INIT_FAILED = 1114;

// The calling thread's last error code (0 when nothing failed yet).
DWORD GetLastError();
// Sets the calling thread's last error code.
void SetLastError(DWORD code);

namespace os_detail {
// Maps an errno value to the nearest Win32 error code.
DWORD Win32ErrorFromErrno(int err);
}  // namespace os_detail
