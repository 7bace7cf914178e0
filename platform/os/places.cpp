#include "platform/os/places.h"

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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

// Opens (making each missing folder 0700, whatever the umask) the folder dir
// whose components from index firstStrict on are not followed when links,
// and says why it may not hold the user's data ("" when it may): it must be
// a real folder (not a link), the user's own, closed to group and others.
std::string PrivateFolderProblem(const fs::path& dir, std::size_t firstStrict, const char* what)
{
    std::string why;
    UniqueFd fd = os_detail::WalkToFolder(dir, firstStrict, IfMissing::Create, &why);
    if (!fd) {
        const int err = errno;
        // Another user's closed folder is not even opened: say whose it is.
        struct stat st {};
        if (err == EACCES && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid != ::getuid())
            return std::string(what) + " " + dir.string() + " belongs to another user";
        if (err == ELOOP || err == ENOTDIR)
            return std::string(what) + " " + dir.string() + " is not a folder (or is a link): " + why;
        return std::string("cannot create ") + what + " " + dir.string() + ": " + why;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return std::string("cannot check ") + what + " " + dir.string() + ": " + std::strerror(errno);
    if (st.st_uid != ::getuid()) return std::string(what) + " " + dir.string() + " belongs to another user";
    if ((st.st_mode & 0077) != 0)
        return std::string(what) + " " + dir.string() + " is open to other users; chmod 700 " +
               ShellWord(dir.string()) + " closes it";
    return {};
}

// The root folder p: only its own last component is refused when a link.
std::string PrivateRootProblem(const fs::path& p, const char* what)
{
    std::size_t depth = Depth(p);
    return PrivateFolderProblem(p, depth > 0 ? depth - 1 : 0, what);
}

// The user's home folder: HOME, else the password database; "" when neither says.
std::string UserHome()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// A refused home is replaced by a path below /dev/null: nothing can ever be
// created or read there, so every use fails loudly instead of writing into a
// folder someone else controls. The reason is printed once per reason.
fs::path Refused(const std::string& reason)
{
    static std::mutex mutex;
    static std::string last;
    std::lock_guard<std::mutex> lock(mutex);
    if (reason != last) {
        std::fprintf(stderr, "zarn: refused: %s\n", reason.c_str());
        last = reason;
    }
    return "/dev/null/zarn-home-refused";
}

} // namespace

std::optional<fs::path> CheckedHome(std::string* error)
{
    std::string dflt;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dflt = std::string(xdg) + "/zarn";
    } else if (std::string home = UserHome(); !home.empty()) {
        dflt = home + "/.local/share/zarn";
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

fs::path HomeSubfolder(const char* name)
{
    fs::path home = Home();
    fs::path p = home / name;
    if (Checked().Has(CheckedFolders::Subfolder, p)) return p;
    std::size_t depth = Depth(home);
    std::string problem = PrivateFolderProblem(p, depth > 0 ? depth - 1 : 0, "folder");
    if (!problem.empty() && home != "/dev/null/zarn-home-refused") return Refused(problem);
    if (problem.empty()) Checked().Add(CheckedFolders::Subfolder, p);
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

mode_t FileModeFor(const fs::path& path, mode_t elsewhere)
{
    return os_detail::IsBelowUserRoots(path) ? 0600 : elsewhere;
}

mode_t DocumentModeFor(const fs::path& path)
{
    struct stat st {};
    // The permission bits only: a set-id or sticky bit means nothing on a document.
    const mode_t elsewhere = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 0777)
                                                                                   : (0666 & ~CurrentUmask());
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
