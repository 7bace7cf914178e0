/*
 * Turns object names into file names in the runtime folder and opens those files under a
 * folder-wide guard lock. OpenNamedFile runs its whole check inside WithNamedObjectGuard. It opens
 * or creates the file, then tries an exclusive flock to learn whether anyone else holds the name,
 * waiting briefly for holders that are ending. When it gets the lock it runs initFresh, then turns
 * the lock into the shared flock it keeps while the handle is open. Because every opener takes the
 * guard first, two openers cannot both find a name fresh.
 */
#include "platform/os/named_object.h"

#include "platform/os/errors.h"
#include "platform/os/files.h"
#include "platform/os/lock_holders.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {
namespace {

// When a name is cut, 163 escaped characters are kept and "~" plus 16 hex digits is added, giving
// exactly 180 characters before the kind prefix.
constexpr size_t kMaxEscapedName = 180;

// The 64-bit FNV-1a hash runs over the whole unescaped name, so the part dropped by the cut still
// shapes the file name.
std::uint64_t Fnv1a(std::string_view s)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Only a signal interruption (EINTR) is retried; any other failure returns nonzero with errno left
// for the caller.
int FlockRetry(int fd, int op)
{
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

std::string NamedObjectFileName(std::string_view kind, std::string_view name)
{
    // At most one prefix is dropped, so "Global\Local\x" keeps "Local\".
    for (std::string_view prefix : {std::string_view("Global\\"), std::string_view("Local\\")}) {
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    std::string escaped;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            // Each byte becomes three characters, for example a space becomes "%20". Because '%'
            // itself is escaped as "%25", two different names never escape alike.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    if (escaped.size() > kMaxEscapedName) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(name)));
        escaped = escaped.substr(0, kMaxEscapedName - 17) + hash;
    }
    return std::string(kind) + "-" + escaped;
}

bool WithNamedObjectGuard(const std::function<void(const fs::path& runtime)>& fn, DWORD* error)
{
    auto runtime = places::Runtime();
    if (!runtime) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    // The guard's flock lasts only while this descriptor is open, so closing it releases the guard
    // for the next opener.
    int guard = OpenFile(*runtime / "objects.lock", O_RDWR | O_CREAT, 0600, nullptr).release();
    if (guard < 0) {
        *error = Win32ErrorFromErrno(errno);
        return false;
    }
    if (FlockRetry(guard, LOCK_EX) != 0) {
        *error = Win32ErrorFromErrno(errno);
        ::close(guard);
        return false;
    }
    // A true result means only that fn ran under the guard; fn reports its own failures through
    // what it captures.
    fn(*runtime);
    ::close(guard);  // releases the guard
    return true;
}

std::optional<NamedFile> OpenNamedFile(std::string_view kind, std::string_view name, NamedOpen how,
                                       const std::function<bool(int fd)>& initFresh, DWORD* error)
{
    std::optional<NamedFile> result;
    DWORD code = 0;
    bool guarded = WithNamedObjectGuard(
        [&](const fs::path& runtime) {
            NamedFile f;
            f.runtime = runtime;
            f.path = runtime / NamedObjectFileName(kind, name);
            int flags = O_RDWR | (how == NamedOpen::CreateOrOpen ? O_CREAT : 0);
            f.fd = OpenFile(f.path, flags, 0600, nullptr).release();
            if (f.fd < 0) {
                code = errno == EINVAL ? ERROR_INVALID_HANDLE : Win32ErrorFromErrno(errno);
                return;
            }
            // This exclusive lock succeeds only when no other descriptor holds any flock on the
            // file.
            int taken = FlockRetry(f.fd, LOCK_EX | LOCK_NB);
            int why = taken == 0 ? 0 : errno;
            // Holders that are all ending (killed, exiting) hold the name
            // only until the kernel has closed their files.
            if (why == EWOULDBLOCK && AwaitEndingLockHolders(f.fd, LockWaitLimit())) {
                taken = FlockRetry(f.fd, LOCK_EX | LOCK_NB);
                why = taken == 0 ? 0 : errno;
            }
            if (taken == 0) {
                // Nobody holds the name: it is new (or left by a dead process).
                if (how == NamedOpen::OpenExisting) {
                    code = ERROR_FILE_NOT_FOUND;
                    ::close(f.fd);
                    return;
                }
                // initFresh runs while the exclusive lock and the guard are held. On failure its
                // errno becomes the error code.
                if (!initFresh(f.fd)) {
                    code = Win32ErrorFromErrno(errno);
                    ::close(f.fd);
                    return;
                }
                f.existed = false;
            } else if (why == EWOULDBLOCK) {
                f.existed = true;
            } else {
                code = Win32ErrorFromErrno(why);
                ::close(f.fd);
                return;
            }
            // Other holders only ever hold shared locks outside the guard, so
            // this never blocks; it turns our exclusive lock into a shared one.
            if (FlockRetry(f.fd, LOCK_SH) != 0) {
                code = Win32ErrorFromErrno(errno);
                ::close(f.fd);
                return;
            }
            result = std::move(f);
        },
        &code);
    // If the guard was taken but no file resulted and no code was set, the caller gets
    // ERROR_INVALID_FUNCTION.
    if (!guarded || !result) {
        *error = code ? code : ERROR_INVALID_FUNCTION;
        return std::nullopt;
    }
    return result;
}

}  // namespace os_detail
