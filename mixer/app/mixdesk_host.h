#pragma once
// CMixdeskHost: what the mixer application asks of the system at start-up,
// at exit and in its launchers: its resource library and the credits
// library, OLE and COM, the engine's creation, the main window of a running
// instance, and (CProgramLauncher) the running programs, their windows and
// starting programs. The application holds one and calls nothing of these
// elsewhere, so a test can put a recording host with failures of its
// choosing in its place. Every method is the real thing by default. UI
// thread.

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/os/module.h"
#include "platform/win/core/window_types.h"
#include "platform/win/shell/program_launcher.h"

#include <string>

class CMixdeskHost : public CProgramLauncher {
  public:
    // Mixtext, loaded and checked (mixtext_library.h); nullptr when it is
    // missing or damaged, with what is wrong in *why (the caller tells the user).
    virtual HMODULE OpenResourceLibrary(std::string* why);
    virtual HMODULE LoadLibrary(const char* name);
    virtual void* GetProcAddress(HMODULE module, const char* name);
    virtual void FreeLibrary(HMODULE module);

    virtual HRESULT OleInitialize();
    virtual void OleUninitialize();
    virtual HRESULT CoInitialize();
    virtual void CoUninitialize();
    // Creates ZarnVarimix into the process's engine link (engine_link.h).
    virtual HRESULT ConnectEngine();

    // The first top-level window of the user's processes whose class name is
    // className, as GetClassName spells it; nullptr when none.
    virtual HWND FindWindowOfClass(const std::string& className);
};
