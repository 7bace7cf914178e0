#pragma once
// Starting programs by a command line, as the system's code does it:
// CreateProcess and WinExec over StartProcess (process.h), never a shell.
//
// The command line is split into arguments by the runtime's rules
// (SplitCommandLine); its first argument, or lpApplicationName when given,
// names the program:
//   - an absolute path ("/…/build/bin/bankdesk", as the programs store their
//     own paths in the registry) starts that file; backslashes in it count as
//     separators, so a folder from GetWindowsDirectory joined with "\NAME.EXE"
//     names the file in that folder;
//   - a bare module name ("Fxhostsvr.exe") or a Windows drive path
//     ("C:\Zarn\Mixdesk.exe") names a program of the install folder (module.h);
//   - anything else (a relative path) is refused with ERROR_ACCESS_DENIED.
// The program is never looked for through PATH or the working directory.
//
// The show command (STARTUPINFO with STARTF_USESHOWWINDOW, or WinExec's; the
// SW_ values of window_types.h): SW_HIDE starts the program without a console
// (standard input and output on /dev/null); every other command starts it
// normally. Thread-safe.

#include "platform/base/types.h"
#include "platform/os/handle.h"

// Creation flags accepted; any other flag is refused (ERROR_INVALID_PARAMETER).
constexpr DWORD DETACHED_PROCESS = 0x00000008;       // no console: nothing to do
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200; // the child leads a process group of its own
constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;         // no console: nothing to do

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFO {
    DWORD cb = sizeof(STARTUPINFO);
    DWORD dwFlags = 0;
    WORD wShowWindow = 0; // read with STARTF_USESHOWWINDOW
};

struct PROCESS_INFORMATION {
    // A waitable handle of the started process (WaitForSingleObject returns
    // once it has ended; GetExitCodeProcess gives its code). The caller closes it.
    HANDLE hProcess = nullptr;
    // Always nullptr: the new program's threads are not this process's to hold.
    HANDLE hThread = nullptr;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0; // the new program's main thread: its process id
};

// Starts the program the command line names (see above). processAttributes,
// threadAttributes and inheritHandles are not used: the child inherits no
// descriptor beyond 0-2. environment must be nullptr (the child inherits this
// process's environment; ERROR_INVALID_PARAMETER otherwise). currentDirectory,
// when not nullptr, is the child's working directory. startupInfo may be
// nullptr. On failure FALSE with the last error: ERROR_INVALID_PARAMETER (no
// program, a flag or environment given that is not supported),
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, or the
// start's failure mapped from errno.
BOOL CreateProcess(const char* applicationName, const char* commandLine, void* processAttributes,
                   void* threadAttributes, BOOL inheritHandles, DWORD creationFlags, void* environment,
                   const char* currentDirectory, const STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation);

// The exit code of a process started by CreateProcess: STILL_ACTIVE (259,
// thread.h) while it runs, its exit status once it has ended (128 + the signal
// number when a signal ended it). FALSE with ERROR_INVALID_HANDLE for a handle
// that is no process.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Starts a command line with a show command and returns at once. Answers a
// value above 31 on success; on failure a value below 32: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_FORMAT (a file that is
// no program), or 0 for any other reason (the last error says which).
UINT WinExec(const char* commandLine, UINT showCommand);
