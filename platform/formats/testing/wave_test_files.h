#pragma once
// The files the tests build with wave_bytes.h, in the test case's own folder.

#include "platform/formats/testing/wave_bytes.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wave_bytes {

// A path in the test case's own folder.
std::filesystem::path TestPath(std::string_view name);
// Writes bytes to TestPath(name) and returns the path.
std::filesystem::path WriteTestFile(std::string_view name, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

} // namespace wave_bytes
