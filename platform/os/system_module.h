#pragma once
// Internal: the system's own module, "KERNEL32.DLL". Programs ask it for entry
// points by name at run time (GetModuleHandle("KERNEL32.DLL"), then
// GetProcAddress) where Windows offered them only on some versions; here it
// is the platform's process layer, and its table names each entry point it
// offers.

#include <string_view>

namespace os_detail {

// Whether a module name names the system module ("KERNEL32.DLL", "kernel32";
// ASCII case ignored).
bool IsSystemModuleName(std::string_view name);

// The entry point the system module offers under that name; nullptr when none.
void* SystemModuleExport(std::string_view name);

} // namespace os_detail
