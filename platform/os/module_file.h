#pragma once
// The loader's check of a library file and its load by descriptor: the file
// is opened once without following links below the install folder, checked
// on that descriptor (a regular file of this user or root that nobody else
// may write), and loaded through /proc/self/fd/N, so that a file swapped in
// between the check and the load is never the one that runs.

#include "platform/base/types.h"
#include "platform/os/safe_open.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace os_detail {

// Opens and checks the library at path (a link-free path inside the install
// folder, as ResolveInInstallDir gives). Empty on failure, with *code
// ERROR_MOD_NOT_FOUND (gone) or ERROR_ACCESS_DENIED (a link, not a regular
// file, another user's, or writable by others) and the reason in *why.
// *status (when not null) receives the file's status as checked.
UniqueFd OpenModuleFile(const std::filesystem::path& path, DWORD* code, std::string* why,
                        struct stat* status = nullptr);

// The /proc/self/fd name of *fd to hand to dlopen. The loader matches names
// first, so a name a module still loaded was given earlier would return that
// module: *fd is then moved to a number whose name is free.
std::string UnusedProcName(UniqueFd* fd);

// The name of a loaded object whose file is `file` (same device and inode),
// "" when none is. Each loaded object's file is looked up once, when first
// seen, not on every call. Such a module is taken by that name with
// RTLD_NOLOAD, which maps nothing new: dlopen of our descriptor's name would
// make that name an alias of the loaded object for good.
std::string LoadedNameOfSameFile(const struct stat& file);

// Whether a loaded object carries exactly this name.
bool IsLoadedName(const std::string& name);

// Test seam: called with the path between the check and the load (nullptr: none).
void SetBeforeModuleLoadForTesting(std::function<void(const std::filesystem::path&)> hook);
void BeforeModuleLoad(const std::filesystem::path& path);

} // namespace os_detail
