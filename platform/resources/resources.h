#pragma once
// Finding and loading a module's resources by type and numeric id, and its
// string table. A module is a handle from LoadLibrary, or nullptr for the
// program itself. Resource data is read-only and stays in place inside the
// loaded module: a pointer from LockResource is valid until the module is
// freed. Every function is thread-safe; a failure sets the last error (see
// module_resources.h for the codes) and LastResourceErrorText().

#include "platform/base/wide.h"
#include "platform/resources/module_resources.h"

#include <optional>
#include <span>

using HRSRC = const struct ResourceEntry*;
using HGLOBAL = const void*;

// The resource of that id and numeric type (RT_BITMAP, RT_MENU, ...), or of
// a named type ("REGISTRY", "TYPELIB"); nullptr with
// ERROR_RESOURCE_NAME_NOT_FOUND when the module lacks it.
HRSRC FindResource(HMODULE module, UINT id, UINT type);
HRSRC FindResource(HMODULE module, UINT id, const char* typeName);

// The resource's data, in place; nullptr for a resource not of this module.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The address of loaded resource data (the data itself stays where it is).
const void* LockResource(HGLOBAL data);
// The size of the resource's data in bytes; 0 for a resource not of this module.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// The bytes of a resource in one step: empty with the last error set when
// FindResource fails.
std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, UINT id, UINT type);
std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, UINT id, const char* typeName);

// Copies string `id` of the module's string table into buffer (capacity
// `capacity` units including the NUL), truncated to fit; returns its length
// without the NUL, 0 with ERROR_RESOURCE_NAME_NOT_FOUND when the module lacks
// the string (buffer then holds ""). With capacity 0 the buffer is taken as a
// `const WCHAR**` and receives a pointer to the text in place (not
// NUL-terminated), and the text's length is returned.
int LoadStringW(HINSTANCE module, UINT id, WCHAR* buffer, int capacity);
// The same in UTF-8 bytes; truncation never splits a character.
int LoadStringA(HINSTANCE module, UINT id, char* buffer, int capacity);

// The same by buffer type, as the programs call it.
inline int LoadString(HINSTANCE module, UINT id, WCHAR* buffer, int capacity)
{
    return LoadStringW(module, id, buffer, capacity);
}
inline int LoadString(HINSTANCE module, UINT id, char* buffer, int capacity)
{
    return LoadStringA(module, id, buffer, capacity);
}

// String `id` whole; nullopt when the module lacks it.
std::optional<WString> LoadWideString(HINSTANCE module, UINT id);

// Encoding of a string-table entry (RT_STRING, one entry per id): the text's
// UTF-16 units, little-endian, without a NUL.
std::vector<BYTE> EncodeStringResource(WStringView text);
