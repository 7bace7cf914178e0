#pragma once
// The module loader. Modules are named by the file names the system gives them
// ("Algolib.dll", "Fxhostsvr.exe", "CREDITROLL.DLL") and found ONLY in the
// install folder (places::InstallDir()), never through a search path or the
// working directory. Name mapping, case-insensitive:
//   - ".dll", ".ocx", ".drv" or no extension: a library, lib<stem>.so
//     ("Algolib.dll" -> libalgolib.so, "TestMod" -> libtestmod.so);
//   - ".exe": a program, <stem> ("Fxhostsvr.exe" -> fxhostsvr);
//   - ".so": the file name itself ("libalgolib.so");
//   where <stem> is the name without its extension, ASCII letters lower-cased.
//   Other extensions are not modules (ERROR_MOD_NOT_FOUND).
// Accepted forms of a name:
//   - a bare file name as above;
//   - an absolute path ("/…/build/bin/libalgolib.so", as the registry stores
//     them), used literally, accepted only when it resolves (links followed)
//     inside the install folder;
//   - a Windows drive path ("C:\Program Files\Zarn\Algolib.dll"): only its
//     file name counts and is mapped as a bare name, so it can only ever name
//     a file of the install folder.
// Everything else is refused with ERROR_ACCESS_DENIED: relative paths with a
// separator ("../x.dll", "sub/x.dll", "sub\x.dll"), UNC paths, "." and "..",
// absolute paths outside the install folder, and names whose file in the
// install folder is a link leading outside it.
// All functions are thread-safe.

#include "platform/base/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

using HMODULE = struct ModuleHandle*;

// The absolute, link-free path of the module a name stands for, when that file
// exists and may be loaded; nullopt otherwise, with the last error set to
// ERROR_MOD_NOT_FOUND (no such file), ERROR_ACCESS_DENIED (refused name) or
// ERROR_INVALID_PARAMETER (empty name).
std::optional<std::filesystem::path> ResolveModulePath(std::string_view name);

// The file name a bare module name maps to ("Algolib.dll" -> "libalgolib.so"),
// or nullopt when the name is not a bare module name with a known extension.
std::optional<std::string> ModuleFileNameFor(std::string_view bareName);

// A library's entry point, when it exports one with C linkage under the name
// "DllMain":
//   BOOL DllMain(HMODULE module, DWORD reason, void* reserved)
// LoadLibrary calls it with DLL_PROCESS_ATTACH when it takes the library's
// first reference; FALSE from it unloads the library again and the load
// fails with ERROR_DLL_INIT_FAILED. FreeLibrary calls it with
// DLL_PROCESS_DETACH before the last reference goes. Both calls run under
// the loader's lock, as Windows' loader calls them: an entry point may load
// and free libraries itself, but must not wait for another thread that does.
// A library still loaded when the process ends is not called again.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
using DllEntryPoint = BOOL (*)(HMODULE module, DWORD reason, void* reserved);

// Loads a library (dlopen, RTLD_NOW | RTLD_LOCAL) found by ResolveModulePath.
// The file is opened once without following links, checked on that
// descriptor (a regular file of this user or root, not writable by others)
// and loaded through it, so a file swapped in after the check never runs.
// Loading a module twice returns the same handle and counts a reference. On
// failure nullptr with ERROR_MOD_NOT_FOUND / ERROR_ACCESS_DENIED /
// ERROR_INVALID_PARAMETER as above (ERROR_ACCESS_DENIED also for a file that
// fails the check), ERROR_BAD_EXE_FORMAT when the file is not a loadable
// library (its dlerror text is kept, see LastLoadErrorText), or
// ERROR_DLL_INIT_FAILED when its entry point refused the load.
HMODULE LoadLibrary(const char* name);

// The address of an export of the module itself (symbols of the libraries it
// depends on are not found through it, as with Windows' loader). nullptr
// with ERROR_PROC_NOT_FOUND, or ERROR_INVALID_HANDLE for an unknown module.
void* GetProcAddress(HMODULE module, const char* symbol);

// Drops one reference taken by LoadLibrary; the library is unloaded with its
// last one. FALSE with ERROR_INVALID_HANDLE for a handle that holds no reference.
BOOL FreeLibrary(HMODULE module);

// The absolute path of a loaded module; for nullptr, the program's own file.
// Empty with ERROR_INVALID_HANDLE for an unknown module.
std::filesystem::path ModuleFileName(HMODULE module);

// The absolute path of the executable or library that contains the given
// address (of a function or static object); empty when the address lies in
// no loaded file. The COM registration writer uses it to name its own library.
std::filesystem::path ModulePathOfAddress(const void* addressInModule);

// The loader's message for the last failed LoadLibrary of this thread.
std::string LastLoadErrorText();
