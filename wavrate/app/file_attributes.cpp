/*
 * Looks up a path's kind and owner write bit, and hands write checks and folder making on to the
 * file layer.
 */
#include "wavrate/app/file_attributes.h"

#include "platform/os/safe_open.h"

#include <filesystem>

namespace fs = std::filesystem;

FileAttributes FileAttributesOf(const std::string& path)
{
    FileAttributes a;
    const fs::file_status status = fs::status(path, a.error);
    // A not_found status with no error becomes a no-such-file error, so NotFound holds either way.
    if (!a.error && status.type() == fs::file_type::not_found)
        a.error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (a.error) return a;
    a.directory = status.type() == fs::file_type::directory;
    // Only the owner's write bit counts: mode 0444 gives readOnly, 0644 does not.
    a.readOnly = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
    return a;
}

std::string WriteRefusal(const std::string& path)
{
    std::string why;
    return MayWriteFileAt(path, &why) ? std::string() : why;
}

bool MakeFolder(const std::string& path, std::string* error)
{
    return CreateFolder(path, error);
}
