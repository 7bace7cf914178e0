#pragma once
// Test support: a registry subtree as sorted text lines, to compare what a
// registration wrote and what an unregistration left behind:
//   "CLSID\{...}"                                              a key
//   "CLSID\{...}\InprocServer32 @ThreadingModel = Apartment"   a value ("@ =": the default value)
// A REG_SZ shows its text, a REG_DWORD "dword <decimal>", anything else its
// type and size; what cannot be read shows as a line starting with "!".

#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace registry_testing {

// Every key and value below root\subKey, paths relative to it; empty when it does not exist.
std::vector<std::string> DumpRegistry(HKEY root, const char* subKey);

} // namespace registry_testing
