#include "mixer/app/mixdesk_host.h"

#include "mixer/app/engine_link.h"
#include "mixer/mixtext/mixtext_library.h"

#include "platform/com/com.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/win/core/window.h"

HMODULE CMixdeskHost::OpenResourceLibrary()
{
    std::string why;
    return OpenMixtextLibrary(kMixtextModuleName, &why);
}

HMODULE CMixdeskHost::LoadLibrary(const char* name)
{
    return ::LoadLibrary(name);
}

void* CMixdeskHost::GetProcAddress(HMODULE module, const char* name)
{
    return ::GetProcAddress(module, name);
}

void CMixdeskHost::FreeLibrary(HMODULE module)
{
    ::FreeLibrary(module);
}

HRESULT CMixdeskHost::OleInitialize()
{
    return ::OleInitialize(nullptr);
}

void CMixdeskHost::OleUninitialize()
{
    ::OleUninitialize();
}

HRESULT CMixdeskHost::CoInitialize()
{
    return ::CoInitialize(nullptr);
}

void CMixdeskHost::CoUninitialize()
{
    ::CoUninitialize();
}

HRESULT CMixdeskHost::ConnectEngine()
{
    return MixdeskEngine().Connect();
}

HWND CMixdeskHost::FindWindowOfClass(const std::string& className)
{
    return ::FindWindow(className.c_str(), nullptr);
}

// INTERIM(process walk): the platform offers no process snapshot or window
// enumeration yet, so no running player is found and the launchers start a
// new one; both are taken from the platform once it offers them.
bool CMixdeskHost::FindProcessByExePath(const std::string&, DWORD*)
{
    return false;
}

bool CMixdeskHost::ActivateProcessWindow(DWORD)
{
    return false;
}

bool CMixdeskHost::StartProgram(const std::vector<std::string>& argv, int, DWORD* error)
{
    ProcessOptions options;
    options.detach = true;
    options.allowOutsideInstallDir = true;
    const ProcessResult result = StartProcess(argv, options);
    if (error) *error = result.started ? 0 : GetLastError();
    return result.started;
}

std::optional<std::string> CMixdeskHost::WindowsFolder()
{
    return places::WindowsDir().string();
}

std::optional<std::string> CMixdeskHost::SystemFolder()
{
    return places::SystemDir().string();
}
