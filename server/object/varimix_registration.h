#pragma once
// The engine server's registration scripts, as data: script 100 (the
// application's AppID keys) and script 101 (the ZarnVarimix class: ProgIDs
// and the class key with LocalServer32 = the server program). %MODULE% is
// the server program's absolute path.

#include "platform/com/registrar.h"

#include <string>

namespace varimix {

const RegistrarScript& ApplicationScript(); // resource 100
const RegistrarScript& ClassScript();       // resource 101

// Applies (register) or removes script 101 for the server program at
// modulePath, as the object's UpdateRegistry does.
HRESULT UpdateClassRegistry(bool registering, const std::string& modulePath);

// Applies or removes both scripts.
HRESULT UpdateServerRegistry(bool registering, const std::string& modulePath);

} // namespace varimix
