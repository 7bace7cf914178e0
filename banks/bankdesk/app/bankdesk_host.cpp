/*
 * Passes each host call straight to the system: a library is loaded by the absolute path built
 * from the install folder and the module's file name, while symbol lookup, freeing and OLE start
 * and stop are the plain platform calls, each virtual so a test's host can replace it.
 */
#include "banks/bankdesk/app/bankdesk_host.h"

#include "platform/afx/ole_init.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"

// Empty when ModuleFileNameFor has no file for the name; otherwise the install folder joined with
// that file name.
std::string InstalledModulePath(const char* name)
{
    const auto file = ModuleFileNameFor(name);
    return file ? (places::InstallDir() / *file).string() : std::string();
}

HMODULE CBankdeskHost::LoadInstalledLibrary(const char* name)
{
    const std::string path = InstalledModulePath(name);
    // No load is tried for an unknown name; the error code is set so a caller reading the last
    // error still finds a reason.
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ::LoadLibrary(path.c_str());
}

void* CBankdeskHost::GetProcAddress(HMODULE module, const char* name)
{
    return ::GetProcAddress(module, name);
}

void CBankdeskHost::FreeLibrary(HMODULE module)
{
    ::FreeLibrary(module);
}

BOOL CBankdeskHost::OleInitialize()
{
    return AfxOleInit();
}

void CBankdeskHost::OleUninitialize()
{
    AfxOleTerm();
}
