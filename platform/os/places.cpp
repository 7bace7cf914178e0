#include "platform/os/places.h"

#include "platform/os/files.h"
#include "platform/os/safe_open.h"
#include "platform/os/user_names.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace places {
namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// The folders this process has already checked (and made), by kind and path.
// A place is asked for by nearly every file the suite touches; the walk of
// system calls that makes and checks it runs once per folder and process,
// and again only when the environment names another folder.
class CheckedFolders {
  public:
    enum Kind : char { HomeFolder = 'h', Subfolder = 's', RuntimeFolder = 'r' };
    bool Has(Kind kind, const fs::path& p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return folders_.count(static_cast<char>(kind) + p.native()) != 0;
    }
    void Add(Kind kind, const fs::path& p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders_.insert(static_cast<char>(kind) + p.native());
    }

  private:
    std::mutex mutex_;
    std::set<std::string> folders_;
};

CheckedFolders& Checked()
{
    static CheckedFolders* checked = new CheckedFolders; // outlives every static destructor
    return *checked;
}

// Number of components of p that name a folder ("" and "." left out).
std::size_t Depth(const fs::path& p)
{
    std::size_t n = 0;
    for (const fs::path& part : p.relative_path())
        if (!part.empty() && part != ".") ++n;
    return n;
}

// A path as one word of a shell command: quoted when it holds anything but
// letters, digits and / . _ - + , :
std::string ShellWord(const std::string& text)
{
    const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789/._-+,:") == std::string::npos;
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// What a file that stands where a folder should is: "a link", "a FIFO"...
const char* KindOf(const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISDIR(st.st_mode)) return "a folder";
    return "a file";
}

using os_detail::AnotherUserNamed;

// Opens the folder dir (making each missing folder 0700, whatever the umask,
// when ifMissing says so) whose components from index firstStrict on are not
// followed when links, when it may hold the user's data: a real folder (not
// a link), the user's own, closed to group and others. Empty otherwise, with
// errno set and *problem saying why.
UniqueFd OpenPrivateFolder(const fs::path& dir, std::size_t firstStrict, IfMissing ifMissing,
                           const char* what, std::string* problem)
{
    std::string why;
    UniqueFd fd = os_detail::WalkToFolder(dir, firstStrict, ifMissing, &why);
    auto refuse = [&](std::string text, int err) {
        *problem = std::move(text);
        errno = err;
        return UniqueFd();
    };
    if (!fd) {
        const int err = errno;
        // Another user's closed folder is not even opened: say whose it is.
        struct stat st {};
        if (err == EACCES && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid != ::getuid())
            return refuse(
                std::string(what) + " " + dir.string() + " belongs to " + AnotherUserNamed(st.st_uid), err);
        if (err == ELOOP || err == ENOTDIR) {
            // Another user's link, file or FIFO in its place: whose it is says what happened.
            if (::lstat(dir.c_str(), &st) == 0 && st.st_uid != ::getuid())
                return refuse(std::string(what) + " " + dir.string() + " is " + KindOf(st) +
                                  " that belongs to " + AnotherUserNamed(st.st_uid) + ", not a folder",
                              err);
            return refuse(std::string(what) + " " + dir.string() + " is not a folder (or is a link): " + why,
                          err);
        }
        if (ifMissing == IfMissing::Fail) return refuse(why, err);
        return refuse(std::string("cannot create ") + what + " " + dir.string() + ": " + why, err);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return refuse(std::string("cannot check ") + what + " " + dir.string() + ": " + std::strerror(errno),
                      errno);
    if (st.st_uid != ::getuid())
        return refuse(std::string(what) + " " + dir.string() + " belongs to " + AnotherUserNamed(st.st_uid),
                      EACCES);
    if ((st.st_mode & 0077) != 0)
        return refuse(std::string(what) + " " + dir.string() + " is open to other users; chmod 700 " +
                          ShellWord(dir.string()) + " closes it",
                      EACCES);
    return fd;
}

std::string PrivateFolderProblem(const fs::path& dir, std::size_t firstStrict, const char* what)
{
    std::string problem;
    return OpenPrivateFolder(dir, firstStrict, IfMissing::Create, what, &problem) ? std::string() : problem;
}

// Whether the user's own login group is the group gid: the user's primary
// group, named as the user, with no other member.
bool IsTheUsersOwnGroup(gid_t gid)
{
    std::vector<char> userBytes(16384), groupBytes(65536);
    struct passwd user {};
    struct passwd* me = nullptr;
    struct group group {};
    struct group* found = nullptr;
    if (::getpwuid_r(::getuid(), &user, userBytes.data(), userBytes.size(), &me) != 0 || !me ||
        me->pw_gid != gid || ::getgrgid_r(gid, &group, groupBytes.data(), groupBytes.size(), &found) != 0 ||
        !found || std::strcmp(found->gr_name, me->pw_name) != 0)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, me->pw_name) != 0) return false;
    return true;
}

// Whether a user other than this one (and the superuser, who can do
// anything) can write the folder: its owner, anyone when everyone may, or a
// member of its group when the group may and it is not the user's own. In a
// folder with the sticky bit only its owner may move what is not theirs.
bool OtherUsersCanWrite(const struct stat& folder)
{
    if (folder.st_uid != ::getuid() && folder.st_uid != 0) return true;
    if ((folder.st_mode & S_ISVTX) != 0) return false;
    if ((folder.st_mode & S_IWOTH) != 0) return true;
    return (folder.st_mode & S_IWGRP) != 0 && !IsTheUsersOwnGroup(folder.st_gid);
}

// Why the root open on fd (dir, a `what`) lies in a folder that another user
// can write ("" when none can): that user could move it away and put a
// folder of theirs in its place while a program uses it. The folders are
// found from the root's own descriptor through "..", so they are the ones it
// really lies in, whatever links its path passes through.
// Why `above`, an open folder that dir (a `what`) lies in, or a folder above
// it is one that another user can write ("" when none is); `below`, when
// given, is the folder just below `above`.
std::string WritableFolderProblem(UniqueFd above, std::optional<struct stat> below, const fs::path& dir,
                                  const char* what)
{
    for (int depth = 0; above && depth < 4096; ++depth) {
        struct stat st {};
        if (::fstat(above.get(), &st) != 0) break;
        if (below && st.st_dev == below->st_dev && st.st_ino == below->st_ino)
            return {}; // "/" is its own ".."
        if (OtherUsersCanWrite(st)) {
            std::error_code ec;
            const fs::path shown = fs::read_symlink("/proc/self/fd/" + std::to_string(above.get()), ec);
            const std::string writer = st.st_uid != ::getuid() && st.st_uid != 0
                                           ? AnotherUserNamed(st.st_uid)
                                           : std::string("another user");
            return std::string(what) + " " + dir.string() + " lies in " +
                   (ec ? std::string("a folder") : shown.string()) + ", which " + writer +
                   " can write (and so put a folder of theirs in its place)";
        }
        below = st;
        above = UniqueFd(::openat(above.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return std::string("cannot check the folders that ") + what + " " + dir.string() +
           " lies in: " + std::strerror(errno);
}

std::string EnclosingFolderProblem(int fd, const fs::path& dir, const char* what)
{
    struct stat below {};
    if (::fstat(fd, &below) != 0)
        return std::string("cannot check ") + what + " " + dir.string() + ": " + std::strerror(errno);
    return WritableFolderProblem(UniqueFd(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)), below, dir,
                                 what);
}

// Why the root dir, which is missing, may not be made where it would lie:
// in a folder that another user can write (EnclosingFolderProblem), found
// from the nearest folder of its path that exists. Checked before anything
// is made, so that a refused root leaves no folder of the user's behind in
// a folder of someone else's. "" when it may be made, or when dir exists
// (the checks of what is there say the rest).
std::string MissingRootProblem(const fs::path& dir, const char* what)
{
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 || errno != ENOENT) return {};
    for (fs::path folder = dir.parent_path();; folder = folder.parent_path()) {
        UniqueFd found(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (found) return WritableFolderProblem(std::move(found), std::nullopt, dir, what);
        if (errno != ENOENT || folder.empty() || folder == folder.parent_path()) return {};
    }
}

// The root folder p, made when missing.
std::string PrivateRootProblem(const fs::path& p, const char* what)
{
    std::string problem;
    return OpenPrivateRoot(p, what, IfMissing::Create, &problem) ? std::string() : problem;
}

// A refused home is replaced by a path below /dev/null: nothing can ever be
// created or read there, so every use fails loudly instead of writing into a
// folder someone else controls. The reason is printed once per reason, in
// the program's own name (a client of the suite says why in its name).
fs::path Refused(const std::string& reason)
{
    static std::mutex mutex;
    static std::string last;
    std::lock_guard<std::mutex> lock(mutex);
    if (reason != last) {
        const std::string program = ProgramFile().filename().string();
        std::fprintf(stderr, "%s: %s\n", program.empty() ? "zarn" : program.c_str(), reason.c_str());
        last = reason;
    }
    return "/dev/null/zarn-home-refused";
}

} // namespace

fs::path UserHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> bytes(16384);
    struct passwd user {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &user, bytes.data(), bytes.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

std::optional<fs::path> CheckedHome(std::string* error)
{
    std::string dflt;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dflt = std::string(xdg) + "/zarn";
    } else if (const fs::path home = UserHomeFolder(); !home.empty()) {
        dflt = (home / ".local/share/zarn").string();
    }
    fs::path home = EnvOr("ZARN_HOME", dflt);
    if (home.empty()) {
        if (error) *error = "no home folder: set HOME or ZARN_HOME";
        return std::nullopt;
    }
    if (Checked().Has(CheckedFolders::HomeFolder, home)) return home;
    std::string problem = PrivateRootProblem(home, "home folder");
    if (!problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    Checked().Add(CheckedFolders::HomeFolder, home);
    return home;
}

fs::path Home()
{
    std::string error;
    std::optional<fs::path> home = CheckedHome(&error);
    return home ? *home : Refused(error);
}

fs::path HomeSubfolder(const char* name, std::string* refused)
{
    std::string problem;
    const std::optional<fs::path> home = CheckedHome(&problem);
    if (!home) {
        if (refused) *refused = problem;
        return Refused(problem) / name;
    }
    fs::path p = *home / name;
    if (Checked().Has(CheckedFolders::Subfolder, p)) return p;
    std::size_t depth = Depth(*home);
    problem = PrivateFolderProblem(p, depth > 0 ? depth - 1 : 0, "folder");
    if (!problem.empty()) {
        if (refused) *refused = problem;
        return Refused(problem);
    }
    Checked().Add(CheckedFolders::Subfolder, p);
    return p;
}

std::optional<fs::path> Runtime(std::string* error)
{
    std::string dflt;
    if (const char* set = std::getenv("ZARN_RUNTIME"); set && *set)
        dflt = set;
    else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        dflt = std::string(xdg) + "/zarn";
    else
        dflt = "/tmp/zarn-" + std::to_string(::getuid());
    fs::path dir = dflt;
    if (Checked().Has(CheckedFolders::RuntimeFolder, dir)) return dir;

    std::string problem = PrivateRootProblem(dir, "runtime folder");
    if (!problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    Checked().Add(CheckedFolders::RuntimeFolder, dir);
    return dir;
}

std::string RefusedUserFolder()
{
    std::string why;
    if (!CheckedHome(&why) || !Runtime(&why)) return why.empty() ? "the user's folders cannot be used" : why;
    return {};
}

UniqueFd OpenPrivateRoot(const fs::path& dir, const char* what, IfMissing ifMissing, std::string* error)
{
    std::string problem = ifMissing == IfMissing::Create ? MissingRootProblem(dir, what) : std::string();
    if (!problem.empty()) {
        if (error) *error = problem;
        errno = EACCES;
        return UniqueFd();
    }
    const std::size_t depth = Depth(dir);
    UniqueFd fd = OpenPrivateFolder(dir, depth > 0 ? depth - 1 : 0, ifMissing, what, &problem);
    if (fd) problem = EnclosingFolderProblem(fd.get(), dir, what);
    if (problem.empty()) return fd;
    const int err = fd ? EACCES : errno;
    if (error) *error = problem;
    errno = err;
    return UniqueFd();
}

mode_t FileModeFor(const fs::path& path, mode_t elsewhere)
{
    return os_detail::IsBelowUserRoots(path) ? 0600 : elsewhere;
}

mode_t DocumentModeFor(const fs::path& path)
{
    struct stat st {};
    // The permission bits only: a set-id or sticky bit means nothing on a document.
    const mode_t elsewhere =
        ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : NewDocumentMode();
    return FileModeFor(path, elsewhere);
}

namespace {

// The executable of a process does not change: looked up once.
const fs::path& ExecutableFile()
{
    static const fs::path exe = [] {
        std::error_code ec;
        fs::path file = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : file;
    }();
    return exe;
}

} // namespace

fs::path InstallDir()
{
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path& exe = ExecutableFile();
        fs::path folder = exe.empty() ? fs::current_path(ec) : exe.parent_path();
        fs::path real = fs::canonical(folder, ec);
        return ec ? folder : real;
    }();
    return dir;
}

fs::path ProgramFile()
{
    const fs::path& exe = ExecutableFile();
    return exe.empty() ? fs::path() : InstallDir() / exe.filename();
}

} // namespace places
