/*
 * Opens a shared library once, at construction, and looks up functions in it by name. Only the
 * first failure is kept as a message, which Complete prints to standard error together with the
 * caller's note of what is lost.
 */
#include "platform/gdi/on_demand_library.h"

#include <cstdio>
#include <dlfcn.h>

OnDemandLibrary::OnDemandLibrary(std::string soname) : soname_(std::move(soname))
{
    handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = "cannot load " + soname_ + (why ? std::string(": ") + why : std::string());
    }
}

void* OnDemandLibrary::FindSymbol(const char* name)
{
    if (!handle_) return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(handle_, name);
    // Only the first failure is kept: once error_ is set, later misses leave it unchanged.
    if (!symbol && error_.empty()) error_ = soname_ + " has no " + name;
    return symbol;
}

bool OnDemandLibrary::Complete(const char* without) const
{
    if (error_.empty()) return true;
    // Prints one line per failing library, joining the kept error and the caller's note, and then
    // answers false.
    std::fprintf(stderr, "zarn: %s; %s\n", error_.c_str(), without);
    return false;
}
