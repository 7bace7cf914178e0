#include "platform/os/module.h"

#include "platform/os/errors.h"
#include "platform/os/module_names.h"

#include <cstdint>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;
using os_detail::ModuleKind;

namespace {

// The references LoadLibrary handed out, per dlopen handle. Only handles in
// here are ever passed to dlsym/dlclose: a wrong HMODULE is refused, not a crash.
struct LoadedModules {
    std::mutex lock;
    std::unordered_map<void*, unsigned> refs;
};

LoadedModules& Modules()
{
    static LoadedModules* modules = new LoadedModules;  // outlives every static destructor
    return *modules;
}

thread_local std::string t_loadError;

bool IsLoaded(void* handle)
{
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    auto it = m.refs.find(handle);
    return it != m.refs.end() && it->second > 0;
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

}  // namespace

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

HMODULE LoadLibrary(const char* name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto path = ResolveModulePath(name);
    if (!path) {
        t_loadError = std::string("module \"") + name + "\" not found in the install folder or refused";
        return nullptr;
    }
    void* handle = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        t_loadError = why ? why : "dlopen failed";
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto& m = Modules();
    std::lock_guard<std::mutex> hold(m.lock);
    ++m.refs[handle];
    return static_cast<HMODULE>(handle);
}

void* GetProcAddress(HMODULE module, const char* symbol)
{
    void* handle = module;
    if (!handle || !IsLoaded(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Values below 64K are export ordinals in the original's calling convention;
    // our libraries export by name only.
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
    Dl_info info {};
    link_map* owner = nullptr;
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != LinkMapOf(handle)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return address;
}

BOOL FreeLibrary(HMODULE module)
{
    void* handle = module;
    {
        auto& m = Modules();
        std::lock_guard<std::mutex> hold(m.lock);
        auto it = handle ? m.refs.find(handle) : m.refs.end();
        if (it == m.refs.end() || it->second == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--it->second == 0) m.refs.erase(it);
    }
    ::dlclose(handle);
    return TRUE;
}

fs::path ModuleFileName(HMODULE module)
{
    if (!module) return SelfExe();
    if (!IsLoaded(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    const link_map* lm = LinkMapOf(module);
    if (!lm || !lm->l_name) return {};
    return fs::path(lm->l_name);
}

fs::path ModulePathOfAddress(const void* addressInModule)
{
    Dl_info info {};
    link_map* lm = nullptr;
    if (!addressInModule || !::dladdr1(addressInModule, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) || !lm)
        return {};
    // The main program's entry has an empty name.
    if (!lm->l_name || !*lm->l_name) return SelfExe();
    std::error_code ec;
    fs::path p = fs::canonical(lm->l_name, ec);
    return ec ? fs::path(lm->l_name) : p;
}

std::string LastLoadErrorText() { return t_loadError; }
