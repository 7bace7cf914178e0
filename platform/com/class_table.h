#pragma once
// The class objects registered inside this process (CoRegisterClassObject).
// Internal to the COM layer; the public face is in com.h.

#include "platform/base/unknown.h"

namespace class_table {

// Hands out the first registration of clsid whose contexts meet `context`,
// queried for riid. A single-use registration is handed out once.
// REGDB_E_CLASSNOTREG when no registration matches.
HRESULT Find(REFCLSID clsid, DWORD context, REFIID riid, void** ppv);

}  // namespace class_table
