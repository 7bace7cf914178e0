#pragma once
// The ASIO driver's installation: Asiodrv registers nothing itself, so this
// is what a setup program writes for it, and what ASIO hosts look for.
//   HKEY_CLASSES_ROOT\CLSID\{CLSID_AsioQor}: "Qor Zarn ASIO", with
//     InprocServer32 = the library's absolute path, ThreadingModel "Apartment";
//   HKEY_LOCAL_MACHINE\SOFTWARE\ASIO\Qor Zarn ASIO: "CLSID" (the class id in
//     braces) and "Description" ("Qor Zarn ASIO"), beside the driver's own
//     "Latency" (asio_latency.h), which installing again keeps.
// Each writes as one registry commit.

#include "platform/base/types.h"

#include <filesystem>

constexpr const char* kAsioDriverDescription = "Qor Zarn ASIO";
// The library in the install folder.
constexpr const char* kAsioDriverLibrary = "libasiodrv.so";

// ERROR_SUCCESS, or the registry's error (nothing is then written).
LONG InstallAsioDriver(const std::filesystem::path& library);
// Removes both keys; keys already missing are no error.
LONG UninstallAsioDriver();
