#pragma once
// Internal: the files of named objects in the runtime folder.
//
// A named object "exists" while some process holds a handle to it. Each
// holder keeps a shared flock on the object's file; whoever creates or opens
// a name first takes the per-folder guard lock "objects.lock", then tries an
// exclusive flock on the file: when it gets it, nobody else holds the name
// and the object starts afresh (whatever a dead process left in the file).
// Locks die with their process, so nothing stale survives a crash; holders
// that are all ending (killed, exiting) are waited for (lock_holders.h), so a
// name is never taken for held by a process on its way out.

#include "platform/base/types.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace os_detail {

// The file name for a named object of a kind ("event", "mutex", "section"):
// kind + "-" + the name with "Global\" / "Local\" dropped and every byte
// outside [A-Za-z0-9_-] written as %XX; names longer than fit are cut and
// completed with a hash of the whole name.
std::string NamedObjectFileName(std::string_view kind, std::string_view name);

enum class NamedOpen { CreateOrOpen, OpenExisting };

struct NamedFile {
    int fd = -1;            // read-write, close-on-exec, holding the shared flock
    bool existed = false;   // another handle to the name was open
    std::filesystem::path runtime;
    std::filesystem::path path;
};

// Opens (or creates) the file of a named object and registers this handle as
// a holder. initFresh runs under the guard when the object starts afresh; it
// must leave the file ready for other openers (size, header). With
// OpenExisting a name nobody holds fails with ERROR_FILE_NOT_FOUND. On
// failure nullopt with *error set.
std::optional<NamedFile> OpenNamedFile(std::string_view kind, std::string_view name, NamedOpen how,
                                       const std::function<bool(int fd)>& initFresh, DWORD* error);

// Runs fn while holding the guard lock of the current runtime folder; false
// with *error set when the folder or its guard is not usable.
bool WithNamedObjectGuard(const std::function<void(const std::filesystem::path& runtime)>& fn, DWORD* error);

}  // namespace os_detail
