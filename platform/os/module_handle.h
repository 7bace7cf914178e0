#pragma once
// Modules a process already holds, by name: the program itself, the system
// module and the libraries LoadLibrary loaded (module.h). LoadLibrary also
// answers "KERNEL32.DLL" with the system module, which is never unloaded.

#include "platform/os/module.h"

// The handle of a module this process has loaded, without taking a reference
// (the caller does not free it):
//   - nullptr: the program itself, a handle the resource functions, GetProcAddress
//     and ModuleFileName take like nullptr;
//   - "KERNEL32.DLL": the system module, whose GetProcAddress offers the
//     process snapshot (CreateToolhelp32Snapshot, Process32First,
//     Process32Next) and whose file is the platform's process library;
//   - any other name as for LoadLibrary: the module when LoadLibrary holds
//     it loaded, else nullptr with ERROR_MOD_NOT_FOUND (or the name's refusal).
HMODULE GetModuleHandle(const char* name);
