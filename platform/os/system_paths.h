#pragma once
// The system's folders and full path names, in the Win32 shapes the programs
// call. The Windows folder and the system folder are the per-user places
// ZARN_HOME/windows and ZARN_HOME/system (places.h), created when missing.
// Paths are UTF-8 with '/' separators. Thread-safe (GetFullPathName reads the
// working directory, which is the process's).

#include "platform/base/types.h"

// Copy the folder's path (without a trailing separator) into buffer and
// answer its length without the terminator. When buffer is too small (or
// nullptr) nothing is copied and the answer is the size needed, terminator
// included. 0 with the last error set when the folder cannot be made or is
// refused (places.h says why).
UINT GetWindowsDirectory(char* buffer, UINT size);
UINT GetSystemDirectory(char* buffer, UINT size);

// The absolute form of a path: a relative one is taken from the working
// directory; "." and ".." parts and doubled separators are resolved by the
// text alone (the file need not exist; links are not followed). Answers the
// length copied without the terminator, or, when buffer is too small, the size
// needed with the terminator (nothing copied). *filePart (when not nullptr)
// points at the last part's first byte in buffer, or is nullptr when the
// path ends with a separator. 0 with ERROR_INVALID_NAME for an empty name, or
// the mapped errno when the working directory cannot be read.
DWORD GetFullPathName(const char* fileName, DWORD size, char* buffer, char** filePart);
