#pragma once
// The engine server's registration scripts, as data: script 100 (the
// application's AppID keys), script 101 (the ZarnVarimix class: ProgIDs
// and the class key with LocalServer32 = the server program) and the type
// library's keys. %MODULE% is the server program's absolute path.

#include "platform/com/registrar.h"

#include <string>

namespace varimix {

const RegistrarScript& ApplicationScript(); // resource 100
const RegistrarScript& ClassScript();       // resource 101

// Applies (register) or removes script 101 for the server program at
// modulePath, as the object's UpdateRegistry does.
HRESULT UpdateClassRegistry(bool registering, const std::string& modulePath);

// The type library's registration: under TypeLib, the library's key (the
// version 1.0 with its help text, its file for locale 1033 (409) on win32 =
// the server program, whose resource TYPELIB 1 it is, FLAGS 0 and HELPDIR =
// the program's folder). The interface is custom, so no Interface key is
// written for it (Mixcoreps registers its proxy and stub there).
const RegistrarScript& TypeLibraryScript();

enum class TypeLibrary { Left, Included };

// Applies or removes both scripts, and the type library's with Included (as
// -RegServer and -UnregServer do; a plain start registers without it).
HRESULT UpdateServerRegistry(bool registering, const std::string& modulePath,
                             TypeLibrary typeLibrary = TypeLibrary::Left);

} // namespace varimix
