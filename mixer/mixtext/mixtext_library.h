#pragma once
// Loading Mixtext, the mixer's resource library, as the mixer's start-up
// does before anything else: the library is found by its module name in the
// install folder, and its resource image is checked whole before the mixer
// relies on it; the skin the main frame borrows in place must be a picture
// it can use. Without it the mixer cannot run: the user is told so with the
// program's own literal message (no text can come from the library) and
// nothing of the library stays loaded. User-interface thread.

#include "platform/resources/module_resources.h"

#include <string>

// The name the mixer loads its resource library by ("Mixtext.dll" ->
// libmixtext.so in the install folder).
inline constexpr const char kMixtextModuleName[] = "Mixtext.dll";

// The message shown when the library is missing or damaged, and its caption.
inline constexpr const char kMixtextMissingText[] =
    "Please ensure that Mixtext.DLL has been installed properly.";
inline constexpr const char kMixtextMissingCaption[] = "Qor Zarn Mixer Application";

// Loads the library and checks it. nullptr when it cannot be loaded, when
// its resources are missing or damaged, or when its skin is not an 8-bit
// picture: *why then says what is wrong (for a log or a test).
HMODULE OpenMixtextLibrary(const char* moduleName, std::string* why);

// The start-up step: OpenMixtextLibrary, and on failure the message box
// (no owner, kMixtextMissingText, kMixtextMissingCaption, MB_ICONERROR).
// The library stays loaded until the caller frees it with FreeLibrary.
HMODULE LoadMixtextLibrary(const char* moduleName = kMixtextModuleName);
