#pragma once
// CBankdeskHost: what the bank manager's application object asks of the
// system: its libraries, each loaded by its absolute path in the install
// folder (Banktext, Creditroll; the bank engine and the converter load
// theirs the same way), OLE, and (CProgramLauncher) the running programs,
// their windows and starting programs for the Launch menu. The application
// holds one and calls nothing of these elsewhere, so a test can put a
// recording host in its place. Every method is the real thing by default.
// UI thread.

#include "platform/os/module.h"
#include "platform/win/shell/program_launcher.h"

#include <string>

// The absolute path in the install folder of the module `name`
// ("Creditroll.DLL"); empty for a name that is no module name.
std::string InstalledModulePath(const char* name);

class CBankdeskHost : public CProgramLauncher {
  public:
    // The module `name` ("Banktext.DLL") names, loaded from its absolute
    // path in the install folder; nullptr when it is missing or refused
    // (LastLoadErrorText says why).
    virtual HMODULE LoadInstalledLibrary(const char* name);
    virtual void* GetProcAddress(HMODULE module, const char* name);
    virtual void FreeLibrary(HMODULE module);
    virtual BOOL OleInitialize();
    virtual void OleUninitialize();
};
