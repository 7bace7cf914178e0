#pragma once
// Internal: the libraries a shared object names as its dependencies
// (DT_NEEDED), read from an open ELF file. The module loader loads the ones
// that live in the install folder before the module itself: a module loaded
// through its descriptor has no folder for "$ORIGIN" to find them in.

#include <optional>
#include <string>
#include <vector>

namespace os_detail {

// The DT_NEEDED names in file order; nullopt with *why when the file is not
// a well-formed 64-bit little-endian ELF object of this machine (every
// offset and size is checked against the file before it is read).
std::optional<std::vector<std::string>> NeededLibraries(int fd, std::string* why);

} // namespace os_detail
