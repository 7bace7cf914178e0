#pragma once
// The FxHost class's registration, as the host's registration program
// ("fxhostsvr -RegServer") and Fxhostif's DllRegisterServer write it: the
// class with InprocServer32 = Fxhostif of the install folder. The engine asks
// whether it is current before it runs the registration program at a start.

#include "platform/com/module.h"

#include <filesystem>
#include <optional>

// The registry entry of the class; `create` may be null for a writer that only registers.
ComClassEntry FxHostClassEntry(ComCreateFunction create);

// The class's in-process server, Fxhostif of the install folder; nullopt when
// it is missing there.
std::optional<std::filesystem::path> FxHostServerLibrary();

// True when FxHost is registered to FxHostServerLibrary() exactly as the
// registration program writes it; false when anything of it is missing,
// changed, or the library is missing.
bool IsFxHostRegistrationCurrent();
