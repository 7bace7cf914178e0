#include "server/mixcore/server_program.h"

#include "server/mixcore/mixcore_ids.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/start_card_watch.h"
#include "server/object/varimix_host.h"
#include "server/object/varimix_registration.h"

#include "engine/mixcore.h"

#include "platform/com/com.h"
#include "platform/os/errors.h"
#include "platform/os/module.h"
#include "platform/os/sync.h"
#include "platform/resources/module_resources.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <strings.h>

namespace mixcore {

namespace {

constexpr const char* kInstanceMutex = "Qor Zarn Varimix";

// Registers Mixcoreps' proxy and stub; its answer is not examined.
bool RegisterProxyStub()
{
    HMODULE proxyStub = LoadLibrary("Mixcoreps.dll");
    if (!proxyStub) return false;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(proxyStub, "DllRegisterServer"));
    if (registerServer) registerServer();
    FreeLibrary(proxyStub);
    return registerServer != nullptr;
}

// Start steps 4 to 9 with COM up; the exit code.
int Serve(const std::string& programPath)
{
    if (FAILED(varimix::UpdateServerRegistry(true, programPath)) || !RegisterProxyStub()) {
        std::fprintf(stderr, "mixcore: cannot register the server\n");
        return -1;
    }
    // Follows the card until the window hears the engine's notifications.
    StartCardWatch startWatch;
    if (!ZarnInitializeVarimix()) {
        std::fprintf(stderr, "mixcore: no card\n");
        return -1;
    }
    HWND window = CreateServerWindow(ModuleHandleOfAddress(reinterpret_cast<const void*>(&RunServer)));
    if (!window) {
        std::fprintf(stderr, "mixcore: the engine refused its primary client\n");
        ZarnUninitializeVarimix();
        return -1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    ThisModule().Lock(); // held for good: clients releasing the object never end the server
    int code = 0;
    {
        varimix::VarimixHost host;
        const HRESULT registered = host.RegisterClassObject();
        SetTimer(window, kTrayTimer, kTrayRetryMs, nullptr);
        if (SUCCEEDED(registered)) {
            // A card disabled before the window became the primary client
            // ends the server as the engine's notification would have.
            if (startWatch.DisabledMeanwhile()) PostQuitMessage(0);
            ShowWindow(window, SW_HIDE);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0) > 0)
                DispatchMessage(&msg);
            host.RevokeClassObject();
        } else {
            std::fprintf(stderr, "mixcore: cannot register the class object (0x%08X)\n",
                         static_cast<unsigned>(registered));
            code = -1;
        }
        if (IsWindow(window)) DestroyWindow(window);
        ZarnUninitializeVarimix();
    }
    ThisModule().Unlock();
    return code;
}

} // namespace

Switch FindSwitch(const std::string& commandLine)
{
    std::size_t at = commandLine.find_first_of("-/");
    while (at != std::string::npos) {
        const std::string rest = commandLine.substr(at + 1);
        if (strcasecmp(rest.c_str(), "UnregServer") == 0) return Switch::UnregServer;
        if (strcasecmp(rest.c_str(), "RegServer") == 0) return Switch::RegServer;
        at = commandLine.find_first_of("-/", at + 1);
    }
    return Switch::None;
}

int RunServer(const std::string& commandLine, const std::string& programPath)
{
    // Registration works whether or not a server runs.
    const Switch requested = FindSwitch(commandLine);
    if (requested != Switch::None) {
        const HRESULT result = varimix::UpdateServerRegistry(requested == Switch::RegServer, programPath,
                                                             varimix::TypeLibrary::Included);
        if (FAILED(result)) std::fprintf(stderr, "mixcore: registration failed (0x%08X)\n", unsigned(result));
        return FAILED(result) ? static_cast<int>(result) : 0;
    }
    HANDLE instance = CreateMutex(nullptr, TRUE, kInstanceMutex);
    if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    CoInitialize(nullptr);
    const int code = Serve(programPath);
    CoUninitialize();
    ReleaseMutex(instance);
    CloseHandle(instance);
    return code;
}

} // namespace mixcore
