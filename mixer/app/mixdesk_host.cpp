/*
 * Each host method passes straight to the matching system call (module loading, OLE and COM
 * set-up, the window search) or to the process's engine link and the Mixtext loader, and adds no
 * state of its own. Because every method is virtual, a subclass can replace any of them one at a
 * time.
 */
#include "mixer/app/mixdesk_host.h"

#include "mixer/app/engine_link.h"
#include "mixer/mixtext/mixtext_library.h"

#include "platform/com/com.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"

HMODULE CMixdeskHost::OpenResourceLibrary(std::string* why)
{
    return OpenMixtextLibrary(kMixtextModuleName, why);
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
    // The callback compares class names exactly; returning FALSE stops the search at the first
    // match, and the zeroed 260-byte buffer means a failed GetClassName is compared as an empty
    // name.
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
