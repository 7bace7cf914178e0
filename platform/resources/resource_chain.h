#pragma once
// The process's resource-module chain, as the application framework walks it:
// first the current resource module (AfxSetResourceHandle; the program
// itself until a program selects its resource library), then the program,
// then the resource libraries added with AddResourceLibrary in the order
// they were added. A lookup answers from the first module that has the id.
// Thread-safe; the chain is process-wide.

#include "platform/resources/resources.h"

#include <vector>

// The module that resource requests go to first; nullptr is the program.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Loads a resource library by its module name or by its absolute path in
// the install folder (LoadLibrary's rules) and appends it to the chain.
// nullptr with LoadLibrary's last error when it cannot be loaded.
HMODULE LoadResourceLibrary(const char* name);
// Removes a library from the chain (and from the current resource handle,
// which falls back to the program) and frees it. FALSE for a module that is
// not in the chain.
BOOL FreeResourceLibrary(HMODULE module);

// Appends an already loaded module to the chain / removes it, without
// loading or freeing it.
void AddResourceLibrary(HMODULE module);
void RemoveResourceLibrary(HMODULE module);

// The chain in lookup order, each module once.
std::vector<HINSTANCE> ResourceChain();

// The first module of the chain that holds resource `id` of the type;
// nullptr with ERROR_RESOURCE_NAME_NOT_FOUND when none has it (nullptr is
// also the program's handle: check the bool form when that matters).
bool AfxFindResourceHandle(UINT id, UINT type, HINSTANCE* found);
bool AfxFindResourceHandle(UINT id, const char* typeName, HINSTANCE* found);

// String `id` from the first module of the chain that has it; empty (and
// false) when none has.
bool AfxLoadString(UINT id, WString& text);
WString AfxLoadString(UINT id);
