#pragma once
// The resource images of the loaded modules. A module's image lies in its
// ".zarn_rsrc" section, mapped with the module; it is found once per module
// through the module file's section table, checked whole (ResourceImage::Open)
// and then read in place for as long as the module stays loaded.
// Thread-safe.

#include "platform/os/module.h"
#include "platform/resources/resource_image.h"

#include <string>

using HINSTANCE = HMODULE;

// Resource error codes beyond those of platform/base.
constexpr LONG ERROR_RESOURCE_DATA_NOT_FOUND = 1812; // the module carries no resources
constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr LONG ERROR_RESOURCE_NAME_NOT_FOUND = 1814; // no resource with that id
constexpr LONG ERROR_RESOURCE_FAILED = 15105;        // damaged or malformed resource data

// The checked image of a loaded module (nullptr: the program itself), or
// nullptr with the last error set: ERROR_INVALID_HANDLE for a handle that is
// no loaded module, ERROR_RESOURCE_DATA_NOT_FOUND for a module without
// resources, ERROR_RESOURCE_FAILED for a damaged image (the reason in
// LastResourceErrorText).
const ResourceImage* ModuleResourceImage(HMODULE module);

// The handle of the loaded module that contains the address (a function or a
// static object of it); nullptr for the program itself and for an address in
// no module. A library finds its own resources with it:
//     LoadStringW(ModuleHandleOfAddress(reinterpret_cast<const void*>(&SomeFunction)), ...)
HMODULE ModuleHandleOfAddress(const void* address);

// Why the last failed resource call of this thread failed, in words.
std::string LastResourceErrorText();

namespace resources_detail {
// Sets the last error and its text for this thread.
void SetResourceError(DWORD code, std::string text);
} // namespace resources_detail
