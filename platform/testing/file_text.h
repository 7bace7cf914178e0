#pragma once
// Whole files as text, for tests that look at or plant what a component keeps
// on disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// The bytes of the file; empty when it is missing or cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

// Replaces the file's content by text (no temporary file, no new folders).
void WriteFileText(const std::filesystem::path& path, std::string_view text);

// Plants beside target, holding text, the temporary file that a writer of the
// suite killed half-way through a new version of target leaves behind (its
// name as the suite gives it, nobody holding it). Its path.
std::filesystem::path PlantDeadTemporaryOf(const std::filesystem::path& target, std::string_view text);

} // namespace testing_support
