/*
 * Answers lookups against the system module. The name test lowercases ASCII and compares with two
 * spellings. The export lookup searches a fixed table mapping entry-point names to the
 * process-snapshot functions.
 */
#include "platform/os/system_module.h"

#include "platform/base/ascii.h"
#include "platform/os/process_snapshot.h"

#include <array>
#include <utility>

namespace os_detail {

namespace {

// The entry points programs look up by name instead of linking them.
const std::array<std::pair<std::string_view, void*>, 3> kExports = {{
    {"CreateToolhelp32Snapshot", reinterpret_cast<void*>(&CreateToolhelp32Snapshot)},
    {"Process32First", reinterpret_cast<void*>(&Process32First)},
    {"Process32Next", reinterpret_cast<void*>(&Process32Next)},
}};

} // namespace

bool IsSystemModuleName(std::string_view name)
{
    const std::string lower = AsciiLower(name);
    return lower == "kernel32.dll" || lower == "kernel32";
}

void* SystemModuleExport(std::string_view name)
{
    // The match is exact, case included; an unknown name gives nullptr.
    for (const auto& [exported, address] : kExports)
        if (exported == name) return address;
    return nullptr;
}

} // namespace os_detail
