#pragma once
// Internal: how a module or program name becomes a file of the install folder.
// Shared by the module loader and process start; see module.h for the rules.

#include "platform/base/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace os_detail {

enum class ModuleKind { Library, Program };

// The file name a bare name maps to for the given kind, nullopt when the name
// is not a bare name of that kind.
std::optional<std::string> MapBareName(std::string_view bareName, ModuleKind kind);

// The resolved file inside the install folder, or nullopt with *error set to
// the Win32 code (notFoundCode when the name is fine but no such file exists).
// *status (when not null) receives the status of the file found.
std::optional<std::filesystem::path> ResolveInInstallDir(std::string_view name, ModuleKind kind,
                                                         DWORD notFoundCode, DWORD* error,
                                                         struct stat* status = nullptr);

} // namespace os_detail
