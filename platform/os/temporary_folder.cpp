/*
 * Makes and removes a private scratch folder. Create asks for the system temporary folder and lets
 * mkdtemp fill in the pattern. Remove deletes the whole tree and empties the path, so a second
 * call does nothing.
 */
#include "platform/os/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

bool TemporaryFolder::Create(std::string_view prefix, std::string* error)
{
    Remove();
    std::error_code ec;
    const fs::path system = fs::temp_directory_path(ec);
    if (ec) {
        if (error) *error = "no temporary folder: " + ec.message();
        return false;
    }
    std::string pattern = (system / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the made path.
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a folder in " + system.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

void TemporaryFolder::Remove()
{
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    path_.clear();
}
