#include "platform/os/safe_open.h"

#include "platform/os/link_rules.h"
#include "platform/os/places.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

namespace {

// The components of p that name something ("" and "." dropped).
std::vector<std::string> Components(const fs::path& p)
{
    std::vector<std::string> parts;
    for (const fs::path& part : p.relative_path()) {
        std::string s = part.string();
        if (!s.empty() && s != ".") parts.push_back(std::move(s));
    }
    return parts;
}

// Whether p climbs with "..": where it leads then is for the walk to find,
// from the folders it really reaches, not for its text to say.
bool Climbs(const fs::path& p)
{
    for (const std::string& part : Components(p))
        if (part == "..") return true;
    return false;
}

// Sets *error to "<what> <path>: <reason>" keeping errno as it was.
UniqueFd Failed(std::string* error, const std::string& text, int err)
{
    if (error) *error = text;
    errno = err;
    return UniqueFd();
}

// The reason an open of `shown` failed with err, in words; a link refused by
// O_NOFOLLOW is said plainly (ELOOP, or ENOTDIR for a link to a non-folder).
std::string OpenProblem(int folder, const std::string& name, const fs::path& shown, const char* kind, int err)
{
    struct stat st {};
    if ((err == ELOOP || err == ENOTDIR) && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        return std::string(kind) + " " + shown.string() + " is a link, which is not followed";
    if (err == ENOTDIR) return std::string(kind) + " " + shown.string() + " is not a folder";
    return std::string("cannot open ") + kind + " " + shown.string() + ": " + std::strerror(err);
}

// The same for a call that answers true or false.
bool NotDone(std::string* error, const std::string& text, int err)
{
    Failed(error, text, err);
    return false;
}

std::string NotRegularProblem(const fs::path& shown)
{
    return "file " + shown.string() + " is not a regular file (a folder, FIFO or device)";
}

// Lexically: is p the folder root or below it?
bool IsBelow(const fs::path& p, const fs::path& root)
{
    std::vector<std::string> a = Components(p), b = Components(root);
    return p.is_absolute() == root.is_absolute() && a.size() >= b.size() &&
           std::equal(b.begin(), b.end(), a.begin());
}

using os_detail::UserRoot;

// The place below a root of a folder that is below one by its path's text.
std::optional<os_detail::RootPlace> PlaceBelowRootByText(const fs::path& wanted,
                                                         const std::vector<UserRoot>& roots)
{
    for (const UserRoot& root : roots)
        if (IsBelow(wanted, root.path))
            return os_detail::RootPlace{root.path, wanted.lexically_relative(root.path), root.what};
    return std::nullopt;
}

// The place in the roots of a folder that is not below one by its path's
// text: each of its leading parts is resolved in turn as the kernel would
// (links followed), and the first that lands in a root enters it there. A
// part that does not exist ends the search: nothing after it can be a link.
std::optional<os_detail::RootPlace> PlaceOfResolvedFolder(const std::vector<std::string>& parts,
                                                          const std::vector<UserRoot>& roots)
{
    std::vector<fs::path> real;
    for (const UserRoot& root : roots) {
        std::error_code ec;
        real.push_back(fs::canonical(root.path, ec));
    }
    fs::path resolved = "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "..") { // resolved has no links: its text's parent is the kernel's
            resolved = resolved.parent_path();
            continue;
        }
        const fs::path next = resolved / parts[i];
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) return std::nullopt;
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            resolved = fs::canonical(next, ec);
            if (ec) return std::nullopt;
        } else {
            resolved = next;
        }
        for (std::size_t r = 0; r < roots.size(); ++r) {
            if (real[r].empty() || !IsBelow(resolved, real[r])) continue;
            fs::path relative = resolved.lexically_relative(real[r]);
            for (std::size_t rest = i + 1; rest < parts.size(); ++rest)
                relative /= parts[rest];
            return os_detail::RootPlace{roots[r].path, relative, roots[r].what};
        }
    }
    return std::nullopt;
}

// The roots' folders, each opened (walking its whole path) once and kept
// open. Before each use one lstat of the root's path checks that the path
// still names that very folder (the walk's own rules: links above the root's
// last component followed, the root itself never a link); a root removed,
// moved or replaced is opened afresh, and checked afresh as the places check
// a root (places::OpenPrivateRoot): a folder another user put in its place
// is refused. A held descriptor is the folder it was opened as: openat from
// it never passes through a link planted later.
struct HeldRoot {
    std::shared_ptr<UniqueFd> fd;
    dev_t dev = 0;
    ino_t ino = 0;
};
struct HeldRoots {
    std::mutex lock;
    std::map<std::string, HeldRoot> byPath;
};

HeldRoots& Roots()
{
    static HeldRoots* roots = new HeldRoots; // outlives every static destructor
    return *roots;
}

std::shared_ptr<UniqueFd> RootFd(const fs::path& root, const char* what, IfMissing ifMissing,
                                 std::string* error)
{
    HeldRoots& roots = Roots();
    struct stat now {};
    const bool exists = ::lstat(root.c_str(), &now) == 0 && S_ISDIR(now.st_mode);
    {
        std::lock_guard<std::mutex> hold(roots.lock);
        auto it = roots.byPath.find(root.string());
        if (it != roots.byPath.end() && exists && it->second.dev == now.st_dev &&
            it->second.ino == now.st_ino)
            return it->second.fd;
    }
    auto fd = std::make_shared<UniqueFd>(places::OpenPrivateRoot(root, what, ifMissing, error));
    struct stat st {};
    if (!*fd) return nullptr;
    if (::fstat(fd->get(), &st) != 0) {
        int err = errno;
        Failed(error, "cannot read the status of folder " + root.string(), err);
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(roots.lock);
    // Two roots are in use at a time; roots left behind (each test case has
    // its own) are let go rather than held open for good.
    if (roots.byPath.size() >= 4) roots.byPath.clear();
    roots.byPath[root.string()] = HeldRoot{fd, st.st_dev, st.st_ino};
    return fd;
}

} // namespace

namespace os_detail {

UniqueFd OpenFolderStep(int above, const std::string& part, int flags, IfMissing ifMissing,
                        const fs::path& shown, std::string* error)
{
    int fd = ::openat(above, part.c_str(), flags);
    if (fd < 0 && errno == ENOENT && ifMissing == IfMissing::Create) {
        if (::mkdirat(above, part.c_str(), 0700) == 0) {
            // Made by us: opened for reading so that its mode can be set
            // to 0700 whatever the umask took away.
            fd = ::openat(above, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0 && ::fchmod(fd, 0700) != 0) {
                int err = errno;
                ::close(fd);
                return Failed(error,
                              "cannot set the mode of folder " + shown.string() + ": " + std::strerror(err),
                              err);
            }
        } else if (errno == EEXIST) {
            fd = ::openat(above, part.c_str(), flags); // made by a rival meanwhile
        } else {
            int err = errno;
            return Failed(error, "cannot create folder " + shown.string() + ": " + std::strerror(err), err);
        }
    }
    if (fd < 0) {
        int err = errno;
        return Failed(error, OpenProblem(above, part, shown, "folder", err), err);
    }
    return UniqueFd(fd);
}

std::vector<UserRoot> UserRoots()
{
    std::vector<UserRoot> roots;
    if (std::optional<fs::path> runtime = places::Runtime(); runtime)
        roots.push_back({AbsoluteAsTyped(*runtime), "runtime folder"});
    if (std::optional<fs::path> home = places::CheckedHome(); home)
        roots.push_back({AbsoluteAsTyped(*home), "home folder"});
    return roots;
}

std::optional<RootPlace> PlaceInUserRoots(const fs::path& dir)
{
    const fs::path wanted = AbsoluteAsTyped(dir);
    const std::vector<UserRoot> roots = UserRoots();
    if (!Climbs(wanted))
        if (std::optional<RootPlace> place = PlaceBelowRootByText(wanted, roots)) return place;
    return PlaceOfResolvedFolder(Components(wanted), roots);
}

bool IsBelowUserRoots(const fs::path& path)
{
    const fs::path file = AbsoluteAsTyped(path);
    if (!Climbs(file))
        for (const UserRoot& root : UserRoots())
            if (IsBelow(file, root.path)) return true;
    return PlaceInUserRoots(FolderOf(file)).has_value();
}

UniqueFd WalkToFolder(const fs::path& dir, std::size_t firstStrict, IfMissing ifMissing, std::string* error)
{
    const std::vector<std::string> parts = Components(dir);
    UniqueFd current(::open(dir.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current) return Failed(error, "cannot open the folder above " + dir.string(), errno);
    fs::path shown = dir.is_absolute() ? fs::path("/") : fs::path();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool strict = i >= firstStrict, last = i + 1 == parts.size();
        shown /= part;
        if (strict && part == "..")
            return Failed(error, "folder " + dir.string() + " climbs out of its root with \"..\"", EINVAL);
        const int flags = O_DIRECTORY | O_CLOEXEC | (strict ? O_NOFOLLOW : 0) | (last ? O_RDONLY : O_PATH);
        UniqueFd next = OpenFolderStep(current.get(), part, flags, ifMissing, shown, error);
        if (!next) return next;
        current = std::move(next);
    }
    if (parts.empty()) { // "/" or ".": reopen readable, as a folder result always is
        UniqueFd readable(::open(dir.is_absolute() ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!readable) return Failed(error, "cannot open folder " + dir.string(), errno);
        return readable;
    }
    return current;
}

UniqueFd WalkBelow(int root, const fs::path& rootShown, const fs::path& relative, IfMissing ifMissing,
                   std::string* error)
{
    const std::vector<std::string> parts = Components(relative);
    const fs::path wanted = rootShown / relative;
    if (parts.empty()) {
        UniqueFd readable(::openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!readable)
            return Failed(error, "cannot open folder " + wanted.string() + ": " + std::strerror(errno),
                          errno);
        return readable;
    }
    UniqueFd current;
    fs::path shown = rootShown;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const int above = current ? current.get() : root;
        shown /= part;
        if (part == "..")
            return Failed(error, "folder " + wanted.string() + " climbs out of its root with \"..\"", EINVAL);
        const int flags = O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW | (i + 1 == parts.size() ? O_RDONLY : O_PATH);
        UniqueFd next = OpenFolderStep(above, part, flags, ifMissing, shown, error);
        if (!next) return next;
        current = std::move(next);
    }
    return current;
}

bool OpenFolderOfName(const fs::path& path, NameEnd* end, std::string* error)
{
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return NotDone(error, "no file name in " + path.string(), EINVAL);
    if (!IsBelowUserRoots(path))
        return OpenNameFollowingLinks(AbsoluteAsTyped(FolderOf(path)), name, end, error);
    end->folder = OpenFolder(FolderOf(path), IfMissing::Fail, error);
    if (!end->folder) return false;
    end->name = name;
    end->path = path;
    end->exists = ::fstatat(end->folder.get(), name.c_str(), &end->status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!end->exists && errno != ENOENT)
        return NotDone(error, "cannot read the status of " + path.string() + ": " + std::strerror(errno),
                       errno);
    if (end->exists && S_ISLNK(end->status.st_mode))
        return NotDone(error, "file " + path.string() + " is a link, which is not followed", ELOOP);
    return true;
}

} // namespace os_detail

UniqueFd OpenFolder(const fs::path& dir, IfMissing ifMissing, std::string* error)
{
    const fs::path wanted = AbsoluteAsTyped(dir);
    // A path that climbs is walked from "/", which knows the roots' folders
    // by what they are, wherever the climb leads.
    std::optional<os_detail::RootPlace> place =
        Climbs(wanted) ? std::nullopt : PlaceBelowRootByText(wanted, os_detail::UserRoots());
    if (!place) return os_detail::OpenFolderFollowingLinks(wanted, ifMissing, error);
    std::shared_ptr<UniqueFd> rootFd = RootFd(place->root, place->what, ifMissing, error);
    if (!rootFd) return UniqueFd();
    return os_detail::WalkBelow(rootFd->get(), place->root, place->relative, ifMissing, error);
}

bool CreateFolder(const fs::path& dir, std::string* error)
{
    const fs::path wanted = AbsoluteAsTyped(dir); // "out/" names the folder "out"
    const std::string name = wanted.filename().string();
    if (name.empty() || name == "..") return NotDone(error, "no folder name in " + dir.string(), EINVAL);
    UniqueFd parent = OpenFolder(wanted.parent_path(), IfMissing::Fail, error);
    if (!parent) return false;
    if (::mkdirat(parent.get(), name.c_str(), 0777) != 0)
        return NotDone(error, "cannot create folder " + wanted.string() + ": " + std::strerror(errno), errno);
    return true;
}

UniqueFd OpenFileIn(int folder, const std::string& name, int flags, mode_t mode, const fs::path& shownAs,
                    std::string* error)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return Failed(error, "'" + name + "' is not a file name (in " + shownAs.string() + ")", EINVAL);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    int fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        int err = errno;
        if (err == ENXIO) // a FIFO without a reader, opened for writing
            return Failed(error, NotRegularProblem(shownAs), EINVAL);
        return Failed(error, OpenProblem(folder, name, shownAs, "file", err), err);
    }
    UniqueFd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Failed(error, "cannot read the status of " + shownAs.string(), errno);
    if (!S_ISREG(st.st_mode))
        return Failed(error, NotRegularProblem(shownAs), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if ((flags & O_NONBLOCK) == 0) {
        // F_SETFL sets only the status flags (O_APPEND, O_ASYNC, O_DIRECT,
        // O_NOATIME, O_NONBLOCK) and ignores the rest of `flags`: the
        // caller's own status flags are kept, O_NONBLOCK is cleared.
        if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Failed(error, "cannot set up " + shownAs.string() + ": " + std::strerror(errno), errno);
    }
    return file;
}

UniqueFd OpenFile(const fs::path& path, int flags, mode_t mode, std::string* error)
{
    os_detail::NameEnd end;
    if (!os_detail::OpenFolderOfName(path, &end, error)) return UniqueFd();
    return OpenFileIn(end.folder.get(), end.name, flags, mode, path, error);
}

bool MayWriteFileAt(const fs::path& path, std::string* error)
{
    os_detail::NameEnd end;
    return os_detail::OpenFolderOfName(path, &end, error);
}

UniqueFd OpenFileForReading(const fs::path& path, std::string* error)
{
    return OpenFile(path, O_RDONLY, 0, error);
}

bool RemoveIn(int folder, const std::string& name, bool isFolder)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    return ::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0) == 0;
}

namespace {

// path taken from base (the working folder, or "/" for an absolute path),
// its "." parts dropped. base has no link in it (the kernel gives the working
// folder as it really is), so a ".." before the path's first named part
// climbs base by its text; one after a named part is kept for the walk.
fs::path AsTypedFrom(const fs::path& base, const fs::path& path)
{
    fs::path out = base;
    bool named = false;
    for (const std::string& part : Components(path)) {
        if (part == ".." && !named) {
            out = out.parent_path();
            continue;
        }
        named = true;
        out /= part;
    }
    return out;
}

} // namespace

fs::path AbsoluteAsTyped(const fs::path& path)
{
    return AsTypedFrom(path.is_absolute() ? path.root_path() : fs::current_path(), path);
}

fs::path AbsoluteAsTyped(const fs::path& path, std::error_code& error)
{
    const fs::path base = path.is_absolute() ? path.root_path() : fs::current_path(error);
    return error ? fs::path() : AsTypedFrom(base, path);
}

std::FILE* OpenFileStream(const std::filesystem::path& path, bool update, const char* streamMode)
{
    UniqueFd fd = OpenFile(path, update ? O_RDWR : O_RDONLY, 0, nullptr);
    if (!fd) return nullptr;
    std::FILE* stream = ::fdopen(fd.get(), streamMode);
    if (stream) fd.release(); // the stream owns it now
    return stream;
}
