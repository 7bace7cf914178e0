#pragma once
// The registry's atomic replace, shared by the hive store and the INI
// functions: a temporary file "<target>.tmp-XXXXXX" in the same folder,
// fsync, rename, so a crash leaves either the old or the new file. The file
// primitives around it (whole-file reads, file identities, the exclusive
// lock-file guard) are platform/os/files.h.

#include "platform/os/files.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace registry_detail {

// Replaces target with `bytes`: writes a temporary file "<target>.tmp-XXXXXX"
// in the same folder with `mode`, fsyncs it and renames it over target. On
// failure the temporary file is removed and target is untouched. *identity
// (optional) receives the identity of the file now at target; with keepFd,
// its open descriptor is handed to the caller, who closes it.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                           FileIdentity* identity, std::string* error, int* keepFd = nullptr);

// Removes leftovers "<target>.tmp-*" of writers that died mid-write. Only call
// while holding target's lock.
void RemoveStaleTemporaries(const std::filesystem::path& target);

} // namespace registry_detail
