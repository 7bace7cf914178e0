/*
 * This file asks Bankhost for its registered engines and binds the first whose library loads and
 * exports the named entry point. RegisteredEngines keeps Bankhost loaded only while it reads the
 * device records, copying each record's two fixed-width names into strings. Load drops any earlier
 * binding first, then tries the engines in order, and failure_ keeps the reason from the last
 * attempt. Free clears the entry point before unloading, so the entry point never outlives its
 * module.
 */
#include "banks/bankdesk/engine/bank_engine_library.h"

#include "platform/os/places.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each record holds the library name in bytes 0-19 and the entry-point name in bytes 20-39.
constexpr std::size_t kRecordSize = 40;
// strnlen caps each name at 20 bytes, so a field without a terminator is taken whole.
constexpr std::size_t kNameSize = 20;

struct EngineName {
    std::string library, entry;
};

// The engines Bankhost lists, in the order they were registered.
std::vector<EngineName> RegisteredEngines()
{
    std::vector<EngineName> engines;
    HMODULE host = LoadLibrary("Bankhost.DLL");
    if (!host) return engines;
    using CountProc = int (*)();
    using DeviceProc = int (*)(int, BYTE*);
    auto count = reinterpret_cast<CountProc>(GetProcAddress(host, "SF_GetDeviceCount"));
    auto device = reinterpret_cast<DeviceProc>(GetProcAddress(host, "SF_GetDevice"));
    // If either export is missing, the count is 0 and the list comes back empty.
    const int n = count && device ? count() : 0;
    for (int i = 0; i < n; ++i) {
        BYTE record[kRecordSize] = {};
        // A record the host will not fill is skipped.
        if (!device(i, record)) continue;
        const char* names = reinterpret_cast<const char*>(record);
        engines.push_back({std::string(names, strnlen(names, kNameSize)),
                           std::string(names + kNameSize, strnlen(names + kNameSize, kNameSize))});
    }
    // The names were copied into strings, so freeing the host loses nothing.
    FreeLibrary(host);
    return engines;
}

} // namespace

BOOL CBankEngineLibrary::Load()
{
    Free();
    const std::vector<EngineName> engines = RegisteredEngines();
    // Each failed engine overwrites this, so after the loop failure_ holds the last engine's
    // reason.
    failure_ = engines.empty() ? "no bank engine is registered" : std::string();
    for (const EngineName& engine : engines) {
        const std::string named = "the registered bank engine \"" + engine.library + "\"";
        const auto file = ModuleFileNameFor(engine.library);
        if (!file) {
            failure_ = named + " names no library";
            continue;
        }
        const std::string path = (places::InstallDir() / *file).string();
        HMODULE module = LoadLibrary(path.c_str());
        if (!module) {
            const std::string why = LastLoadErrorText();
            failure_ = named + " cannot be loaded" + (why.empty() ? "" : ": " + why);
            continue;
        }
        auto entry = reinterpret_cast<VirUrevManagerProc>(GetProcAddress(module, engine.entry.c_str()));
        if (!entry) {
            // The module is freed so that a library without the entry point does not stay loaded.
            FreeLibrary(module);
            failure_ = named + " has no entry point \"" + engine.entry + "\"";
            continue;
        }
        module_ = module;
        entry_ = entry;
        failure_.clear();
        return TRUE;
    }
    return FALSE;
}

BOOL CBankEngineLibrary::Free()
{
    // The entry point is cleared even when no module is loaded, and the call then returns FALSE.
    entry_ = nullptr;
    if (!module_) return FALSE;
    FreeLibrary(module_);
    module_ = nullptr;
    return TRUE;
}
