/*
 * Keeps the process-wide resource chain in one mutex-guarded structure and answers lookups by
 * walking a copy of it. ResourceChain builds the lookup order from the current handle and the
 * library list. FindInChain, used by both AfxFindResourceHandle forms and AfxLoadString, asks each
 * module in turn with the lock released.
 */
#include "platform/resources/resource_chain.h"

#include "platform/os/errors.h"

#include <algorithm>
#include <mutex>

namespace {

struct Chain {
    std::mutex lock;
    HINSTANCE current = nullptr;
    std::vector<HMODULE> libraries;
};

Chain& TheChain()
{
    // The chain is never deleted, so it stays usable while static objects are destroyed.
    static Chain* chain = new Chain;
    return *chain;
}

template <typename Has> bool FindInChain(Has has, HINSTANCE* found)
{
    // ResourceChain returns a copy, so the lock is not held while FindResource runs.
    for (HINSTANCE module : ResourceChain()) {
        if (has(module)) {
            if (found) *found = module;
            return true;
        }
    }
    resources_detail::SetResourceError(ERROR_RESOURCE_NAME_NOT_FOUND,
                                       "no module of the resource chain has it");
    if (found) *found = nullptr;
    return false;
}

} // namespace

HINSTANCE AfxGetResourceHandle()
{
    Chain& c = TheChain();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.current;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    Chain& c = TheChain();
    std::lock_guard<std::mutex> hold(c.lock);
    c.current = module;
}

void AddResourceLibrary(HMODULE module)
{
    if (!module) return;
    Chain& c = TheChain();
    std::lock_guard<std::mutex> hold(c.lock);
    // A module that is already in the list is not added again.
    if (std::find(c.libraries.begin(), c.libraries.end(), module) == c.libraries.end())
        c.libraries.push_back(module);
}

void RemoveResourceLibrary(HMODULE module)
{
    Chain& c = TheChain();
    std::lock_guard<std::mutex> hold(c.lock);
    std::erase(c.libraries, module);
    if (c.current == module) c.current = nullptr;
}

HMODULE LoadResourceLibrary(const char* name)
{
    HMODULE module = LoadLibrary(name);
    if (module) AddResourceLibrary(module);
    return module;
}

BOOL FreeResourceLibrary(HMODULE module)
{
    {
        Chain& c = TheChain();
        std::lock_guard<std::mutex> hold(c.lock);
        // The lock is released before RemoveResourceLibrary, which locks the same non-recursive
        // mutex again.
        if (!module || std::find(c.libraries.begin(), c.libraries.end(), module) == c.libraries.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    RemoveResourceLibrary(module);
    return FreeLibrary(module);
}

std::vector<HINSTANCE> ResourceChain()
{
    Chain& c = TheChain();
    std::lock_guard<std::mutex> hold(c.lock);
    // The current module comes first. When it is a library, the program (nullptr) follows it and
    // that library is skipped later: current L2 with libraries [L1, L2] gives [L2, nullptr, L1],
    // and no current handle gives [nullptr, L1, L2].
    std::vector<HINSTANCE> order{c.current};
    if (c.current) order.push_back(nullptr);
    for (HMODULE m : c.libraries)
        if (m != c.current) order.push_back(m);
    return order;
}

bool AfxFindResourceHandle(UINT id, UINT type, HINSTANCE* found)
{
    return FindInChain([&](HINSTANCE m) { return FindResource(m, id, type) != nullptr; }, found);
}

bool AfxFindResourceHandle(UINT id, const char* typeName, HINSTANCE* found)
{
    return FindInChain([&](HINSTANCE m) { return FindResource(m, id, typeName) != nullptr; }, found);
}

bool AfxLoadString(UINT id, WString& text)
{
    HINSTANCE module = nullptr;
    std::optional<WString> loaded;
    if (AfxFindResourceHandle(id, RT_STRING, &module)) loaded = LoadWideString(module, id);
    // On any failure text is left empty, including when a module has the id but LoadWideString
    // returns nothing.
    text = loaded.value_or(WString());
    return loaded.has_value();
}

WString AfxLoadString(UINT id)
{
    WString text;
    AfxLoadString(id, text);
    return text;
}
