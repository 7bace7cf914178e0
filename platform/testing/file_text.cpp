/*
 * Reads and writes whole files in binary mode, so bytes pass through unchanged. It can also plant,
 * beside a target, a temporary file named by os_detail::RandomTemporaryName.
 */
#include "platform/testing/file_text.h"

#include "platform/os/file_replacement.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::filesystem::path PlantDeadTemporaryOf(const std::filesystem::path& target, std::string_view text)
{
    std::string name;
    // When no name can be made, nothing is written and the path returned is empty.
    if (!os_detail::RandomTemporaryName(target.filename().string(), &name)) return {};
    const std::filesystem::path planted = target.parent_path() / name;
    WriteFileText(planted, text);
    return planted;
}

} // namespace testing_support
