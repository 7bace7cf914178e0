#pragma once
// The Toolhelp-style process snapshot: a list of the machine's processes taken
// at one moment from /proc, walked with Process32First / Process32Next and
// released with CloseHandle. Programs use it to find out whether a program is
// running by comparing each entry's szExeFile with the program's path.
//
// szExeFile holds the absolute path of the process's executable as the kernel
// reports it (/proc/<pid>/exe), so it compares equal to the path a program was
// started from. A path that does not fit the field, and the executable of a
// process whose link this user may not read (another user's, a kernel
// thread), is given as the bare program name instead, as Windows names
// processes: such an entry never equals an absolute path.
//
// The snapshot is a kernel-object handle (handle.h). Thread-safe; the walk
// position belongs to the handle, so two threads walking one snapshot share it.

#include "platform/base/types.h"
#include "platform/os/handle.h"

// Snapshot kinds. Only processes are offered; TH32CS_INHERIT is accepted and
// means nothing (handles are not inherited by started programs).
constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
constexpr DWORD TH32CS_INHERIT = 0x80000000;

constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_BAD_LENGTH = 24;

// One process, in Windows' layout of the record (296 bytes): callers set dwSize
// to sizeof(PROCESSENTRY32) (or the literal 296) before the first call.
struct PROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;            // always 0, as on Windows
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;   // always 0
    DWORD th32ModuleID;        // always 0
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;       // 4 idle .. 8 normal .. 13 high, from the process's nice value
    DWORD dwFlags;             // always 0
    char szExeFile[260];       // MAX_PATH bytes: UTF-8, NUL-terminated
};
static_assert(sizeof(PROCESSENTRY32) == 296);

// Takes a snapshot. flags must contain TH32CS_SNAPPROCESS and nothing but
// TH32CS_INHERIT besides (ERROR_NOT_SUPPORTED otherwise); processId is not
// used for a process snapshot. INVALID_HANDLE_VALUE on failure (/proc cannot
// be read: ERROR_ACCESS_DENIED or the mapped errno).
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);

// Fills *entry with the first process (Process32First) or the one after the
// last filled (Process32Next). FALSE with ERROR_NO_MORE_FILES at the end,
// ERROR_BAD_LENGTH when entry->dwSize is not sizeof(PROCESSENTRY32), and
// ERROR_INVALID_HANDLE for a handle that is no open snapshot.
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
