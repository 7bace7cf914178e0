#pragma once
// Registry read-outs for registration tests: a subtree as sorted text lines
// (platform/registry/testing/registry_dump.h) and the lines one applet
// class's registration must produce.

#include "platform/base/guid.h"
#include "platform/registry/testing/registry_dump.h"

#include <string>
#include <vector>

namespace fxtest {

using registry_testing::DumpRegistry;

// The lines of one applet class under HKEY_CLASSES_ROOT: its two ProgID keys
// (description, CLSID subkey, no CurVer), its class key (description, ProgID,
// VersionIndependentProgID, InprocServer32 with the server path and
// ThreadingModel "Apartment", Implemented Categories\{CATID_FxApplets}).
std::vector<std::string> AppletClassKeys(const CLSID& clsid, const std::string& progId,
                                         const std::string& versionIndependentProgId,
                                         const std::string& description, const std::string& serverPath);

} // namespace fxtest
