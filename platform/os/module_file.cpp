#include "platform/os/module_file.h"

#include "platform/os/errors.h"
#include "platform/os/places.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <link.h>
#include <map>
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

// The install folder, opened once per process (its path never changes) and
// kept open: every library below it is opened relative to this descriptor,
// without following links, instead of walking the whole path again.
int InstallFolderFd(std::string* error)
{
    static std::mutex lock;
    static int fd = -1;
    std::lock_guard<std::mutex> hold(lock);
    if (fd < 0) {
        const fs::path install = places::InstallDir();
        // The install folder is taken as it is (links on its way followed).
        fd = WalkToFolder(install, Depth(install) + 1, IfMissing::Fail, error).release();
    }
    return fd;
}

// The identity (device, inode) of each object the dynamic loader holds,
// looked up once per object rather than on every load. Objects only ever
// appear until one is unloaded; an unload (dlpi_subs moves) clears the lot.
struct ObjectIdentity {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
};
struct ObjectIdentities {
    std::mutex lock;
    unsigned long long subs = 0;
    std::map<std::pair<ElfW(Addr), std::string>, ObjectIdentity> byObject;
};

ObjectIdentities& Identities()
{
    static ObjectIdentities* ids = new ObjectIdentities; // outlives every static destructor
    return *ids;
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

UniqueFd OpenModuleFile(const fs::path& path, DWORD* code, std::string* why, struct stat* status)
{
    // InstallDir is already the folder's real path.
    const fs::path relative = path.lexically_relative(places::InstallDir());
    if (relative.empty() || *relative.begin() == ".." || !relative.has_filename())
        return Refuse(code, ERROR_ACCESS_DENIED, why, path.string() + " is not in the install folder");
    std::string error;
    const int install = InstallFolderFd(&error);
    if (install < 0)
        return Refuse(code, ERROR_MOD_NOT_FOUND, why, "cannot find the install folder: " + error);
    // Below the install folder no link is followed (the walk OpenFolder
    // takes below its roots).
    UniqueFd folder =
        WalkBelow(install, places::InstallDir(), relative.parent_path(), IfMissing::Fail, &error);
    UniqueFd file;
    if (folder) file = OpenFileIn(folder.get(), path.filename().string(), O_RDONLY, 0, path, &error);
    if (!file) {
        const DWORD value = errno == ENOENT ? ERROR_MOD_NOT_FOUND : ERROR_ACCESS_DENIED;
        return Refuse(code, value, why, "module " + error);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return Refuse(code, ERROR_ACCESS_DENIED, why, "cannot check module " + path.string());
    if (status) *status = st;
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

std::string LoadedNameOfSameFile(const struct stat& file)
{
    struct Search {
        const struct stat* file;
        ObjectIdentities* ids;
        std::string found;
    } search{&file, &Identities(), {}};
    std::lock_guard<std::mutex> hold(search.ids->lock);
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (s->ids->subs != info->dlpi_subs) { // something was unloaded: identities start over
                s->ids->byObject.clear();
                s->ids->subs = info->dlpi_subs;
            }
            if (!s->found.empty() || !info->dlpi_name || !*info->dlpi_name) return 0;
            auto [it, added] = s->ids->byObject.try_emplace({info->dlpi_addr, info->dlpi_name});
            if (added) {
                struct stat st {};
                if (::stat(info->dlpi_name, &st) == 0) it->second = {true, st.st_dev, st.st_ino};
            }
            const ObjectIdentity& id = it->second;
            if (id.known && id.dev == s->file->st_dev && id.ino == s->file->st_ino)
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
