#include "server/mixcore/server_program.h"

#include "server/mixcore/bank_engine.h"
#include "server/mixcore/mixcore_ids.h"
#include "server/mixcore/server_place.h"
#include "server/mixcore/server_report.h"
#include "server/mixcore/server_settings.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/start_card_watch.h"
#include "server/object/varimix_host.h"
#include "server/object/varimix_registration.h"
#include "varimix/izarnvarimix.h"

#include "engine/mixcore.h"

#include "platform/card/bankengine/synth_midi.h"

#include "platform/base/ascii.h"
#include "platform/base/message_text.h"
#include "platform/com/com.h"
#include "platform/media/midi_driver.h"
#include "platform/os/errors.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tool_convention.h"
#include "platform/registry/registry.h"
#include "platform/resources/module_resources.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace mixcore {

namespace {

std::string Hex(HRESULT result)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(result));
    return text;
}

// "<what> failed (0x800703F4): <the registry's reason>", the reason left out
// when the registry gave none.
std::string RegistryFailure(const std::string& what, HRESULT result)
{
    std::string line = what + " (0x" + Hex(result) + ")";
    if (const char* why = RegLastErrorText(); why && *why) line += std::string(": ") + why;
    return line;
}

// The server's registration and, registering, the suite's program paths
// (WriteProgramPaths) and the card synthesizer's MIDI driver, which makes
// the synthesizer a MIDI output of every program (synth_midi.h), in one
// write of the registry.
HRESULT UpdateRegistration(bool registering, const std::string& programPath, varimix::TypeLibrary typeLibrary)
{
    RegBatch batch;
    const HRESULT result = varimix::UpdateServerRegistry(registering, programPath, typeLibrary);
    if (FAILED(result)) return result;
    if (registering) {
        if (const LONG written = WriteProgramPaths(); written != ERROR_SUCCESS) return HRESULT_FROM_WIN32(written);
        if (const LONG installed = InstallMidiDriver(kSynthMidiDriver); installed != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(installed);
    }
    const LONG committed = batch.Commit();
    return committed == ERROR_SUCCESS ? result : HRESULT_FROM_WIN32(committed);
}

// Mixcoreps, loaded to register its proxy and stub and kept for the run: the
// stub of every client's activation comes from it, and a library loaded now
// is one the first client does not wait for.
class ProxyStubLibrary {
  public:
    ProxyStubLibrary() : module_(LoadLibrary("Mixcoreps.dll")) {}
    ~ProxyStubLibrary()
    {
        if (module_) FreeLibrary(module_);
    }
    ProxyStubLibrary(const ProxyStubLibrary&) = delete;
    ProxyStubLibrary& operator=(const ProxyStubLibrary&) = delete;

    // Calls its DllRegisterServer (the answer is not examined); false when the
    // library or the export is missing.
    bool Register() const
    {
        auto registerServer =
            module_ ? reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, "DllRegisterServer")) : nullptr;
        if (registerServer) registerServer();
        return registerServer != nullptr;
    }

  private:
    HMODULE module_;
};

// The loop's end on SIGINT or SIGTERM, said and then as WM_QUIT: the
// shutdown that follows is the one of every other end. The display gone
// (said by the display layer) ends it the same way: the session that started
// it is over, and a server left behind would serve the next one without a
// tray.
void QuitOnSignal(int signal)
{
    if (signal != kSessionHangUp)
        Announce(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + ": the server ends");
    PostQuitMessage(0);
}

// Runs the message loop of the registered server until WM_QUIT.
void RunLoop(HWND window, StartCardWatch& startWatch)
{
    // A card disabled before the window became the primary client
    // ends the server as the engine's notification would have.
    bool cardEnabled = true;
    if (const std::optional<VarimixCardGone> gone = startWatch.GoneMeanwhile()) {
        Announce(std::string("the card was ") + CardGoneWord(*gone) +
                 " while the server started; the server ends");
        PostQuitMessage(0);
    } else if (!ZarnTesselVxDEnabled()) {
        cardEnabled = false;
        Announce("the card is disabled: the server runs without the DSP effects and waits (" +
                 CardCommand("enable") + " enables the card)");
    }
    ShowWindow(window, SW_HIDE);
    // Disabling a card that is disabled already changes nothing: only an
    // enabled card's disabling ends the server.
    const std::string pid = std::to_string(GetCurrentProcessId());
    Announce("the engine server runs (pid " + pid + "); Ctrl-C" +
             (cardEnabled ? ", 'kill " + pid + "' or " + CardCommand("disable") : " or 'kill " + pid + "'") +
             " stops it");
    const PlaceWatch place; // from here on its loss ends the loop
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0)
        DispatchMessage(&msg);
}

// Start steps 4 to 9 with COM up; the exit code.
int Serve(const std::string& programPath)
{
    const ProxyStubLibrary proxyStub;
    const HRESULT registered = UpdateRegistration(true, programPath, varimix::TypeLibrary::Left);
    if (FAILED(registered)) {
        ReportFailure(RegistryFailure("cannot register the server", registered));
        return kExitCannotRegister;
    }
    if (!proxyStub.Register()) {
        ReportFailure("cannot register the proxy and stub: Mixcoreps is missing from the install folder or "
                      "has no DllRegisterServer");
        return kExitCannotRegister;
    }
    // Follows the card until the window hears the engine's notifications.
    StartCardWatch startWatch;
    if (!ZarnInitializeVarimix()) {
        ReportFailure("no card: the card is not plugged in; plug it in and enable it with " +
                      CardCommand("plug") + " and " + CardCommand("enable") + ", then start mixcore again");
        return kExitNoCard;
    }
    HWND window = CreateServerWindow(ModuleHandleOfAddress(reinterpret_cast<const void*>(&RunServer)));
    if (!window) {
        ReportFailure("the engine refused its primary client: no window, no server");
        ZarnUninitializeVarimix();
        return kExitNoWindow;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    ThisModule().Lock(); // held for good: clients releasing the object never end the server
    int code = kExitNormal;
    {
        // Before the first client is served: a bank manager started right
        // after that client's first call finds the card's synthesizer.
        RegisterBankEngine();
        varimix::VarimixHost host;
        const HRESULT listening = host.RegisterClassObject();
        SetTimer(window, kTrayTimer, kTrayRetryMs, nullptr);
        if (SUCCEEDED(listening)) {
            RunLoop(window, startWatch);
            host.RevokeClassObject();
        } else {
            ReportFailure("cannot register the class object (0x" + Hex(listening) + ")");
            code = kExitNoClassObject;
        }
        if (IsWindow(window)) DestroyWindow(window);
        ZarnUninitializeVarimix();
    }
    ThisModule().Unlock();
    if (code == kExitNormal) Announce("the engine server has ended");
    return code;
}

} // namespace

const char* const kUsage =
    "usage: mixcore [-Embedding | -RegServer | -UnregServer]\n"
    "The Zarn engine server: it runs the mixing engine on the card and offers it to every program\n"
    "through the COM class ZarnVarimix. Started by hand it says that it runs and how to stop it;\n"
    "clients start it themselves (-Embedding) when it does not run.\n"
    "  -RegServer     register the server, its proxy and stub and its type library, and where the\n"
    "                 mixer and the bank manager are (for the launchers), then end\n"
    "  -UnregServer   remove the server's registration, then end\n"
    "  -Embedding     started by a client's activation: nothing said on standard output\n"
    "The switches also begin with '/' and are read in any case.\n"
    "Exit status: 0 a normal end, another server runs, or a switch done; 1 the registration could\n"
    "not be written; 2 a wrong command line; 3 the server could not register itself at its start;\n"
    "4 no card; 5 no hidden window; 6 no class object; 7 its runtime folder or home refused, no\n"
    "single-instance lock, or the home's mixer kept by another engine server; 8 a normal end because\n"
    "the display it showed its tray on went away.\n";

std::string CommandLineComplaint(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        const bool isSwitch = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        if (!isSwitch) return "unexpected argument " + QuotedForMessage(argument);
        const std::string_view name = std::string_view(argument).substr(1);
        if (!AsciiEqualIgnoringCase(name, "Embedding") && !AsciiEqualIgnoringCase(name, "RegServer") &&
            !AsciiEqualIgnoringCase(name, "UnregServer"))
            return UnknownSwitch(argument);
    }
    return {};
}

Switch FindSwitch(const std::string& commandLine)
{
    std::size_t at = commandLine.find_first_of("-/");
    while (at != std::string::npos) {
        const std::string rest = commandLine.substr(at + 1);
        if (AsciiEqualIgnoringCase(rest, "UnregServer")) return Switch::UnregServer;
        if (AsciiEqualIgnoringCase(rest, "RegServer")) return Switch::RegServer;
        at = commandLine.find_first_of("-/", at + 1);
    }
    return Switch::None;
}

bool StartedByActivation(const std::string& commandLine)
{
    std::istringstream words(commandLine);
    std::string word;
    while (words >> word)
        if ((word[0] == '-' || word[0] == '/') && AsciiEqualIgnoringCase(std::string_view(word).substr(1), "Embedding"))
            return true;
    return false;
}

int RunServer(const std::string& commandLine, const std::string& programPath,
              std::function<void()> startDisplay)
{
    // Registration works whether or not a server runs.
    const Switch requested = FindSwitch(commandLine);
    if (requested != Switch::None) {
        const HRESULT result =
            UpdateRegistration(requested == Switch::RegServer, programPath, varimix::TypeLibrary::Included);
        if (SUCCEEDED(result)) return kExitNormal;
        ReportFailure(
            RegistryFailure(std::string(requested == Switch::RegServer ? "registration" : "unregistration") + " failed",
                            result));
        return kExitRegistrationFailed;
    }
    ServerWindow().announce = !StartedByActivation(commandLine);
    // Started for a client, not by the person: what it shows (the splash)
    // leaves the keyboard with the program the person works in.
    if (StartedByActivation(commandLine)) StartInBackground();
    ServerWindow().startDisplay = std::move(startDisplay);
    HANDLE instance = CreateMutex(nullptr, TRUE, kZarnVarimixServerMutex);
    if (!instance) {
        // The lock lives in the runtime folder; a folder it cannot use is
        // no sign of another server.
        std::string why;
        if (places::Runtime(&why)) why = "the lock file cannot be made";
        ReportFailure("cannot take the single-instance lock: " + why);
        return kExitNoInstanceLock;
    }
    // Another server owns the mutex; a process that merely holds the name
    // open (a client looking whether a server runs) leaves it to this one.
    if (GetLastError() == ERROR_ALREADY_EXISTS && WaitForSingleObject(instance, 0) != WAIT_OBJECT_0) {
        const DWORD other = GetNamedMutexOwnerProcessId(kZarnVarimixServerMutex);
        ReportFailure("another engine server already runs" +
                      (other ? " (pid " + std::to_string(other) + ")" : std::string()) + "; this one ends");
        CloseHandle(instance);
        return kExitNormal;
    }
    // The home's mixer is this server's alone from here until its end (a
    // server whose place was lost may still be handing it on).
    const ExclusiveFileLock home(HomeLockPath());
    if (!home.ok()) {
        ReportFailure("cannot take the mixer of the home " + places::Home().string() +
                      ", which one engine server keeps at a time: " + home.error());
        ReleaseMutex(instance);
        CloseHandle(instance);
        return kExitNoInstanceLock;
    }
    // From here a signal ends the run through the shutdown below.
    RouteQuitSignals(QuitOnSignal);
    CoInitialize(nullptr);
    const int code = Serve(programPath);
    CoUninitialize();
    UnrouteQuitSignals();
    ReleaseMutex(instance);
    CloseHandle(instance);
    return code;
}

} // namespace mixcore
