#include "mixer/app/mixdesk_host.h"

#include "mixer/app/engine_link.h"
#include "mixer/mixtext/mixtext_library.h"

#include "platform/com/com.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/base/ascii.h"
#include "platform/os/process.h"
#include "platform/os/process_snapshot.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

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
    // FindMixdeskWindowProc: the first top-level window, of any of the user's
    // processes, whose class is the main frame's.
    struct Search {
        const std::string& className;
        HWND found = nullptr;
    } search{className};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[260] = {};
            GetClassName(window, name, sizeof name);
            if (s->className != name) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool CMixdeskHost::FindProcessByExePath(const std::string& path, DWORD* processId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        if (AsciiLower(entry.szExeFile) == AsciiLower(path)) {
            *processId = entry.th32ProcessID;
            found = true;
        }
    }
    CloseHandle(snapshot);
    return found;
}

bool CMixdeskHost::ActivateProcessWindow(DWORD processId)
{
    // ActivateProcessWindowProc: the first visible top-level window of the
    // process is shown, brought to the front and activated.
    struct Search {
        DWORD processId;
        bool found = false;
    } search{processId};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !IsWindowVisible(window)) return TRUE;
            ShowWindow(window, SW_SHOWNORMAL);
            SetForegroundWindow(window);
            SetActiveWindow(window);
            s->found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
