#pragma once
// Registry read-outs for registration tests: a subtree as sorted text lines
//   "CLSID\{...}"                                         a key
//   "CLSID\{...}\InprocServer32 @ThreadingModel = Apartment"  a value ("@ =": the default value)
// and the lines one applet class's registration must produce.

#include "platform/base/guid.h"
#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace fxtest {

// Every key and value below root\subKey, paths relative to it; empty when missing.
std::vector<std::string> DumpRegistry(HKEY root, const char* subKey);

// The lines of one applet class under HKEY_CLASSES_ROOT: its two ProgID keys
// (description, CLSID subkey, no CurVer), its class key (description, ProgID,
// VersionIndependentProgID, InprocServer32 with the server path and
// ThreadingModel "Apartment", Implemented Categories\{CATID_FxApplets}).
std::vector<std::string> AppletClassKeys(const CLSID& clsid, const std::string& progId,
                                         const std::string& versionIndependentProgId,
                                         const std::string& description, const std::string& serverPath);

} // namespace fxtest
