/*
 * Places test files under the root of the current test case's places: WriteTestFile writes the
 * bytes there and returns the path, and ReadBytes reads a file back whole as a string.
 */
#include "platform/formats/testing/wave_test_files.h"

#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

namespace wave_bytes {

std::filesystem::path TestPath(std::string_view name)
{
    return testing_support::CurrentPlaces().root() / std::string(name);
}

std::filesystem::path WriteTestFile(std::string_view name, std::string_view bytes)
{
    std::filesystem::path p = TestPath(name);
    testing_support::WriteFileText(p, bytes);
    return p;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    return testing_support::ReadFileText(path);
}

} // namespace wave_bytes
