#pragma once
// Finds a named section in an ELF file (64-bit, little-endian) by reading its
// section table: used to find a module's resource image in a loaded module
// (the section's address) and in a module file that is not loaded (its file
// offset). Every offset and size read from the file is checked against the
// file's size before it is used.

#include "platform/base/types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ElfSectionPlace {
    std::uint64_t fileOffset = 0;
    std::uint64_t size = 0;
    std::uint64_t address = 0; // relative to the module's load base
};

// Reads `size` bytes at `offset` into `out`; false when they are not there.
using ElfByteSource = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// The place of the section named `name`; nullopt with *why when the file is
// not an ELF file we read, its section table is damaged or lacks the section
// (*missing is then set true, so "no resources" differs from "damaged").
std::optional<ElfSectionPlace> FindElfSection(const ElfByteSource& source, std::uint64_t fileSize,
                                              std::string_view name, std::string* why, bool* missing);

// The bytes of section `name` of the file at `path`, at most maxSize of them.
// nullopt with *why (and *missing) as above, or when the file cannot be read.
std::optional<std::vector<BYTE>> ReadElfSection(const std::filesystem::path& path, std::string_view name,
                                                std::uint64_t maxSize, std::string* why, bool* missing);

// The place of section `name` in the file at `path`.
std::optional<ElfSectionPlace> FindElfSectionInFile(const std::filesystem::path& path, std::string_view name,
                                                    std::string* why, bool* missing);
