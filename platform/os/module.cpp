#include "platform/os/module.h"
#include "platform/os/module_handle.h"

#include "platform/os/elf_needed.h"
#include "platform/os/errors.h"
#include "platform/os/module_file.h"
#include "platform/os/module_names.h"
#include "platform/os/places.h"
#include "platform/os/system_module.h"

#include <cstdint>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;
using os_detail::ModuleKind;

namespace {

// What LoadLibrary handed out, per dlopen handle: the references, the file's
// path and the descriptor it was loaded through (kept open while the module
// is loaded, so that its /proc/self/fd name keeps naming that file). Only
// handles in here are ever passed to dlsym/dlclose: a wrong HMODULE is
// refused, not a crash.
struct LoadedModule {
    unsigned refs = 0;
    fs::path path;
    int fd = -1;
    // The loaded file (device, inode) and the loader's name for it: a later
    // load of the same file takes this module by that name at once.
    dev_t dev = 0;
    ino_t ino = 0;
    std::string loadedName;
};
struct LoadedModules {
    std::mutex lock;
    std::unordered_map<void*, LoadedModule> refs;
};

LoadedModules& Modules()
{
    static LoadedModules* modules = new LoadedModules; // outlives every static destructor
    return *modules;
}

thread_local std::string t_loadError;

bool IsLoaded(void* handle)
{
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    auto it = m.refs.find(handle);
    return it != m.refs.end() && it->second.refs > 0;
}

const link_map* LinkMapOf(void* handle)
{
    link_map* lm = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0) return nullptr;
    return lm;
}

fs::path SelfExe()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

// The program's own handle (the loader's entry for the executable, which the
// resource functions also accept), and the system module's.
void* ProgramHandle()
{
    static void* const program = [] {
        link_map* lm = nullptr;
        void* self = ::dlopen(nullptr, RTLD_NOW);
        if (self) ::dlinfo(self, RTLD_DI_LINKMAP, &lm);
        return static_cast<void*>(lm);
    }();
    return program;
}

const char g_systemModule = 0;
HMODULE SystemModule()
{
    return reinterpret_cast<HMODULE>(const_cast<char*>(&g_systemModule));
}

// A module of the table whose file is `file`, taken once more by its loaded
// name (RTLD_NOLOAD: nothing is mapped, the loader matches the name alone);
// nullptr when the table has none.
HMODULE LoadAgain(const struct stat& file)
{
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    for (auto& [handle, loaded] : m.refs) {
        if (loaded.refs == 0 || loaded.loadedName.empty() || loaded.dev != file.st_dev ||
            loaded.ino != file.st_ino)
            continue;
        void* again = ::dlopen(loaded.loadedName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (again == handle) {
            ++loaded.refs;
            return static_cast<HMODULE>(handle);
        }
        if (again) ::dlclose(again); // the name now means another object: load the usual way
        return nullptr;
    }
    return nullptr;
}

} // namespace

std::optional<fs::path> ResolveModulePath(std::string_view name)
{
    DWORD error = 0;
    auto path = os_detail::ResolveInInstallDir(name, ModuleKind::Library, ERROR_MOD_NOT_FOUND, &error);
    if (!path) SetLastError(error);
    return path;
}

std::optional<std::string> ModuleFileNameFor(std::string_view bareName)
{
    return os_detail::MapBareName(bareName, ModuleKind::Library);
}

namespace {

// The dependencies known to be loaded for good (found loaded and pinned, or
// loaded below), so that each name is asked of the dynamic loader once: its
// answer for a name it holds under another path costs a stat of every loaded
// library.
std::mutex g_knownLoadedMutex;
std::set<std::string> g_knownLoaded;

bool KnownLoaded(const std::string& name)
{
    std::lock_guard hold(g_knownLoadedMutex);
    return g_knownLoaded.count(name) != 0;
}

void RememberLoaded(const std::string& name)
{
    std::lock_guard hold(g_knownLoadedMutex);
    g_knownLoaded.insert(name);
}

// Loads the libraries a module depends on that live in the install folder and
// are not loaded yet: loaded through its descriptor, the module has no folder
// for "$ORIGIN" to find them in. They stay loaded for the process's life;
// system libraries are left to the dynamic loader's own search.
bool LoadInstallDependencies(int fd, const fs::path& modulePath)
{
    thread_local int depth = 0;
    if (depth > 16) {
        t_loadError = modulePath.filename().string() + ": dependencies nested too deep";
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
    std::string why;
    auto needed = os_detail::NeededLibraries(fd, &why);
    if (!needed) {
        t_loadError = modulePath.filename().string() + ": " + why;
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
    for (const std::string& name : *needed) {
        if (KnownLoaded(name)) continue;
        // Found loaded, it is kept for good (RTLD_NODELETE), like the ones loaded below.
        if (void* loaded = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
            ::dlclose(loaded);
            RememberLoaded(name);
            continue;
        }
        struct stat st {};
        const fs::path inInstall = places::InstallDir() / name;
        if (name.find('/') != std::string::npos || ::lstat(inInstall.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        ++depth;
        const bool ok = LoadLibrary(name.c_str()) != nullptr;
        --depth;
        if (!ok) return false; // the dependency's own reason stands
        RememberLoaded(name);
    }
    return true;
}

} // namespace

namespace {

// The loader's lock: held across a whole load or free, the entry point's
// call included, so that no other thread takes a module whose entry point
// has not answered yet. Recursive: loads nest (dependencies, entry points).
std::recursive_mutex& LoaderLock()
{
    static auto* lock = new std::recursive_mutex; // outlives every static destructor
    return *lock;
}

DllEntryPoint EntryPointOf(HMODULE module)
{
    const DWORD error = GetLastError();
    void* entry = GetProcAddress(module, "DllMain");
    SetLastError(error); // a library without one is no failure
    return reinterpret_cast<DllEntryPoint>(entry);
}

// Loads the module; *first tells whether this took its first reference.
HMODULE LoadModule(const char* name, bool* first)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (os_detail::IsSystemModuleName(name)) return SystemModule();
    DWORD resolveError = 0;
    struct stat found {};
    auto path =
        os_detail::ResolveInInstallDir(name, ModuleKind::Library, ERROR_MOD_NOT_FOUND, &resolveError, &found);
    if (!path) {
        SetLastError(resolveError);
        t_loadError = std::string("module \"") + name + "\" not found in the install folder or refused";
        return nullptr;
    }
    // Loaded by us from the file the name still finds (mapped, so its inode
    // cannot have been reused): taken again by the name the loader knows it
    // by, without opening or checking the file once more.
    if (HMODULE again = LoadAgain(found)) return again;
    // The file checked is the file loaded: opened once without following
    // links, checked on that descriptor, loaded through it.
    DWORD error = 0;
    struct stat status {};
    UniqueFd file = os_detail::OpenModuleFile(*path, &error, &t_loadError, &status);
    if (!file) {
        SetLastError(error);
        return nullptr;
    }
    os_detail::BeforeModuleLoad(*path);
    // Already loaded as a dependency: taken by its loaded name without
    // mapping anything. Otherwise loaded through our descriptor.
    const std::string loadedName = os_detail::LoadedNameOfSameFile(status);
    if (loadedName.empty() && !LoadInstallDependencies(file.get(), *path)) return nullptr;
    const std::string procName = loadedName.empty() ? os_detail::UnusedProcName(&file) : std::string();
    void* handle = loadedName.empty() ? ::dlopen(procName.c_str(), RTLD_NOW | RTLD_LOCAL)
                                      : ::dlopen(loadedName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle) {
        const char* why = ::dlerror();
        t_loadError = why ? why : "dlopen failed";
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    const link_map* lm = LinkMapOf(handle);
    if (!loadedName.empty() || !lm || !lm->l_name || procName != lm->l_name) {
        // Not a new module under our descriptor's name: when a rival loaded
        // the file meanwhile, our name became its alias and must never come
        // to mean another file, so the descriptor stays open for good.
        if (loadedName.empty()) (void)file.release();
        file = UniqueFd();
    }
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    LoadedModule& loaded = m.refs[handle];
    if (loaded.refs++ == 0) {
        *first = true;
        loaded.path = *path;
        loaded.fd = file.release(); // -1 when not loaded through it; kept by a module loaded again
        loaded.dev = status.st_dev;
        loaded.ino = status.st_ino;
        loaded.loadedName = lm && lm->l_name ? lm->l_name : "";
    }
    return static_cast<HMODULE>(handle);
}

// Drops one reference of a loaded module and unloads it with its last.
BOOL ReleaseModule(void* handle)
{
    int fd = -1;
    {
        auto& m = Modules();
        std::lock_guard<std::mutex> hold(m.lock);
        auto it = handle ? m.refs.find(handle) : m.refs.end();
        if (it == m.refs.end() || it->second.refs == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--it->second.refs == 0) {
            fd = it->second.fd;
            m.refs.erase(it);
        }
    }
    ::dlclose(handle);
    // A module that stays mapped (another library needs it) keeps its
    // descriptor, so that its name never comes to mean another file.
    if (fd >= 0 && !os_detail::IsLoadedName("/proc/self/fd/" + std::to_string(fd))) ::close(fd);
    return TRUE;
}

// Whether the module's next release is its last.
bool IsLastReference(void* handle)
{
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    auto it = m.refs.find(handle);
    return it != m.refs.end() && it->second.refs == 1;
}

} // namespace

HMODULE LoadLibrary(const char* name)
{
    std::lock_guard hold(LoaderLock());
    bool first = false;
    HMODULE module = LoadModule(name, &first);
    if (!module || !first) return module;
    DllEntryPoint entry = EntryPointOf(module);
    if (!entry || entry(module, DLL_PROCESS_ATTACH, nullptr)) return module;
    ReleaseModule(module);
    t_loadError = std::string("the entry point of \"") + name + "\" refused the load";
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
}

HMODULE GetModuleHandle(const char* name)
{
    if (!name) return static_cast<HMODULE>(ProgramHandle());
    if (os_detail::IsSystemModuleName(name)) return SystemModule();
    DWORD error = 0;
    struct stat found {};
    if (!os_detail::ResolveInInstallDir(name, ModuleKind::Library, ERROR_MOD_NOT_FOUND, &error, &found)) {
        SetLastError(error);
        return nullptr;
    }
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    for (const auto& [handle, loaded] : m.refs)
        if (loaded.refs > 0 && loaded.dev == found.st_dev && loaded.ino == found.st_ino)
            return static_cast<HMODULE>(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

void* GetProcAddress(HMODULE module, const char* symbol)
{
    void* handle = module;
    if (module && module == SystemModule()) {
        void* address = reinterpret_cast<std::uintptr_t>(symbol) < 0x10000 ? nullptr
                                                                             : os_detail::SystemModuleExport(symbol);
        if (!address) SetLastError(ERROR_PROC_NOT_FOUND);
        return address;
    }
    if (!handle || (!IsLoaded(handle) && handle != ProgramHandle())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Values below 64K are export ordinals on Windows; our libraries export by
    // name only.
    if (reinterpret_cast<std::uintptr_t>(symbol) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* address = ::dlsym(handle, symbol);
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // dlsym also searches the libraries the module depends on; only the
    // module's own exports count.
    Dl_info info{};
    link_map* owner = nullptr;
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) ||
        owner != LinkMapOf(handle)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return address;
}

BOOL FreeLibrary(HMODULE module)
{
    if (module && module == SystemModule()) return TRUE; // never unloaded
    std::lock_guard hold(LoaderLock());
    if (module && IsLastReference(module))
        if (DllEntryPoint entry = EntryPointOf(module)) entry(module, DLL_PROCESS_DETACH, nullptr);
    return ReleaseModule(module);
}

fs::path ModuleFileName(HMODULE module)
{
    if (!module || module == ProgramHandle()) return SelfExe();
    if (module == SystemModule()) return ModulePathOfAddress(&g_systemModule);
    if (!IsLoaded(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    {
        auto& m = Modules();
        std::lock_guard<std::mutex> hold(m.lock);
        if (auto it = m.refs.find(module); it != m.refs.end() && !it->second.path.empty())
            return it->second.path;
    }
    const link_map* lm = LinkMapOf(module);
    if (!lm || !lm->l_name) return {};
    return fs::path(lm->l_name);
}

fs::path ModulePathOfAddress(const void* addressInModule)
{
    Dl_info info{};
    link_map* lm = nullptr;
    if (!addressInModule ||
        !::dladdr1(addressInModule, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) || !lm)
        return {};
    // The main program's entry has an empty name.
    if (!lm->l_name || !*lm->l_name) return SelfExe();
    {
        auto& m = Modules();
        std::lock_guard<std::mutex> hold(m.lock);
        for (const auto& [handle, loaded] : m.refs)
            if (LinkMapOf(handle) == lm && !loaded.path.empty()) return loaded.path;
    }
    std::error_code ec;
    fs::path p = fs::canonical(lm->l_name, ec);
    return ec ? fs::path(lm->l_name) : p;
}

std::string LastLoadErrorText()
{
    return t_loadError;
}
