/*
 * Writes a file through a uniquely named temporary beside it, which is synced and then renamed
 * over the target, and clears away such temporaries left behind. Both functions rely on the same
 * naming: "<target>.tmp-" followed by six characters.
 */
#include "platform/registry/file_commit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_detail {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path)
{
    // Reads errno at call time, so it must be called right after the call that failed.
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                           FileIdentity* identity, std::string* error, int* keepFd)
{
    std::string temp = target.string() + ".tmp-XXXXXX";
    // mkostemp fills in the six X's of temp in place, giving the name that the rename and unlink
    // below use.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = Reason("cannot create a temporary file beside", target);
        return false;
    }
    struct stat st {};
    // The steps stop at the first failure. fstat runs on the synced temporary, so st is the
    // identity of the file the rename puts at target.
    bool ok = ::fchmod(fd, mode) == 0 && WriteFully(fd, bytes) && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    if (!ok) *error = Reason("cannot write", temp);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        *error = Reason("cannot rename the new file over", target);
        ok = false;
    }
    // On any failure the target has not been renamed over, so only the temporary needs to be
    // removed.
    if (!ok) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (identity) *identity = FileIdentityOf(st);
    if (keepFd)
        *keepFd = fd;
    else
        ::close(fd);
    return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Six characters after the prefix, as mkostemp's X's become. Errors are ignored, so an
        // entry that cannot be removed is simply left.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace registry_detail
