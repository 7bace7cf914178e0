#include "platform/os/module_file.h"

#include "platform/os/errors.h"
#include "platform/os/places.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {
namespace {

std::size_t Depth(const fs::path& p)
{
    std::size_t n = 0;
    for (const fs::path& part : p.relative_path())
        if (!part.empty() && part != ".") ++n;
    return n;
}

UniqueFd Refuse(DWORD* code, DWORD value, std::string* why, const std::string& text)
{
    *code = value;
    *why = text;
    return UniqueFd();
}

std::mutex g_hookLock;
std::function<void(const fs::path&)> g_hook;

} // namespace

UniqueFd OpenModuleFile(const fs::path& path, DWORD* code, std::string* why)
{
    char* real = ::realpath(places::InstallDir().c_str(), nullptr);
    if (!real) return Refuse(code, ERROR_MOD_NOT_FOUND, why, "cannot find the install folder");
    const fs::path install(real);
    std::free(real);
    const fs::path relative = path.lexically_relative(install);
    if (relative.empty() || *relative.begin() == "..")
        return Refuse(code, ERROR_ACCESS_DENIED, why, path.string() + " is not in the install folder");
    // The install folder is taken as it is; below it no link is followed.
    std::string error;
    UniqueFd folder = WalkToFolder(path.parent_path(), Depth(install), IfMissing::Fail, &error);
    UniqueFd file =
        folder ? OpenFileIn(folder.get(), path.filename().string(), O_RDONLY, 0, path, &error) : UniqueFd();
    if (!file)
        return Refuse(code, errno == ENOENT ? ERROR_MOD_NOT_FOUND : ERROR_ACCESS_DENIED, why,
                      "module " + error);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return Refuse(code, ERROR_ACCESS_DENIED, why, "cannot check module " + path.string());
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return Refuse(code, ERROR_ACCESS_DENIED, why, "module " + path.string() + " belongs to another user");
    if ((st.st_mode & S_IWOTH) != 0)
        return Refuse(code, ERROR_ACCESS_DENIED, why,
                      "module " + path.string() + " may be written by anyone");
    return file;
}

bool IsLoadedName(const std::string& name)
{
    struct Search {
        const std::string* name;
        bool found;
    } search{&name, false};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && *s->name == info->dlpi_name) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

std::string LoadedNameOfSameFile(int fd)
{
    struct Search {
        struct stat file;
        std::string found;
    } search{};
    if (::fstat(fd, &search.file) != 0) return {};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            struct stat st {};
            if (s->found.empty() && info->dlpi_name && *info->dlpi_name &&
                ::stat(info->dlpi_name, &st) == 0 && st.st_dev == s->file.st_dev &&
                st.st_ino == s->file.st_ino)
                s->found = info->dlpi_name;
            return 0;
        },
        &search);
    return search.found;
}

std::string UnusedProcName(UniqueFd* fd)
{
    for (;;) {
        std::string name = "/proc/self/fd/" + std::to_string(fd->get());
        if (!IsLoadedName(name)) return name;
        int moved = ::fcntl(fd->get(), F_DUPFD_CLOEXEC, fd->get() + 1);
        if (moved < 0) return name; // out of descriptors: dlopen then fails on its own
        *fd = UniqueFd(moved);
    }
}

void SetBeforeModuleLoadForTesting(std::function<void(const fs::path&)> hook)
{
    std::lock_guard<std::mutex> hold(g_hookLock);
    g_hook = std::move(hook);
}

void BeforeModuleLoad(const fs::path& path)
{
    std::function<void(const fs::path&)> hook;
    {
        std::lock_guard<std::mutex> hold(g_hookLock);
        hook = g_hook;
    }
    if (hook) hook(path);
}

} // namespace os_detail
