#pragma once
// A registry subtree as sorted text lines, to compare what registration
// wrote and what it left behind:
//   "CLSID\{...}"                      a key
//   "CLSID\{...}\InprocServer32 @ThreadingModel = Apartment"   a value ("@" alone: the default value)

#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace com_test {

// Every key and value below root\subKey (paths relative to it); empty when it does not exist.
std::vector<std::string> DumpRegistry(HKEY root, const char* subKey);

}  // namespace com_test
