#include "platform/os/places.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

void MakePrivateDirs(const fs::path& p)
{
    std::error_code ec;
    fs::create_directories(p, ec);
    ::chmod(p.c_str(), 0700);
}

}  // namespace

fs::path Home()
{
    std::string dflt;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        dflt = std::string(xdg) + "/zarn";
    else
        dflt = EnvOr("HOME", "/tmp") + "/.local/share/zarn";
    fs::path home = EnvOr("ZARN_HOME", dflt);
    MakePrivateDirs(home);
    return home;
}

fs::path HomeSubfolder(const char* name)
{
    fs::path p = Home() / name;
    MakePrivateDirs(p);
    return p;
}

std::optional<fs::path> Runtime(std::string* error)
{
    std::string dflt;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        dflt = std::string(xdg) + "/zarn";
    else
        dflt = "/tmp/zarn-" + std::to_string(::getuid());
    fs::path dir = EnvOr("ZARN_RUNTIME", dflt);

    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    ::mkdir(dir.c_str(), 0700);  // a folder we create is private from the start
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (error) *error = "cannot create runtime folder " + dir.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error) *error = "runtime folder " + dir.string() + " is not a directory";
        return std::nullopt;
    }
    if (st.st_uid != ::getuid()) {
        if (error) *error = "runtime folder " + dir.string() + " belongs to another user";
        return std::nullopt;
    }
    if ((st.st_mode & 0077) != 0) {
        if (error) *error = "runtime folder " + dir.string() + " is open to other users";
        return std::nullopt;
    }
    return dir;
}

fs::path InstallDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    return exe.parent_path();
}

}  // namespace places
