#include "banks/bankdesk/app/bankdesk_host.h"

#include "platform/afx/ole_init.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"

HMODULE CBankdeskHost::LoadInstalledLibrary(const char* name)
{
    const auto file = ModuleFileNameFor(name);
    if (!file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ::LoadLibrary((places::InstallDir() / *file).string().c_str());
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
