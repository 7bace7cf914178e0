#include "platform/display/display.h"

#include "platform/display/display_backend.h"
#include "platform/display/display_testing.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/shell/shell_execute.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace {

using display_detail::DisplayBackend;

std::mutex backendMutex;
// Shared so that a watcher call racing with StopDisplay finishes on a live backend.
std::shared_ptr<DisplayBackend> backend;
// A backend whose connection was lost, kept until StopDisplay or the
// process's end: it is not destroyed from within its own window's procedure.
std::shared_ptr<DisplayBackend> retired;
// The display that went away; empty while none did.
std::string lostDisplay;

std::shared_ptr<DisplayBackend> Current()
{
    std::lock_guard lock(backendMutex);
    return backend;
}

// With a display a person answers message boxes and file dialogs in real
// dialogs; headless, the script answers them.
win_dialogs::RealDialogPresenter realDialogs;

void Watch(HWND topLevel)
{
    if (auto b = Current()) b->Changed(topLevel);
}

void WatchDesktop(DesktopChange change)
{
    if (auto b = Current()) b->DesktopChanged(change);
}

void RingBell()
{
    if (auto b = Current()) b->RingBell();
}

// Loads the X11 backend's module (once; it stays for the process, whose
// backends run its code) and opens the display with it.
std::shared_ptr<DisplayBackend> OpenX11Backend(std::string* error)
{
    static const HMODULE module = LoadLibrary(display_detail::kX11BackendModule);
    auto open = module ? reinterpret_cast<display_detail::OpenBackendFunction>(
                             GetProcAddress(module, display_detail::kOpenX11BackendSymbol))
                       : nullptr;
    if (!open) {
        if (error)
            *error = std::string("cannot load the X11 backend ") + display_detail::kX11BackendModule + ": " +
                     (module ? "it has no entry point" : LastLoadErrorText());
        return nullptr;
    }
    return std::shared_ptr<DisplayBackend>(open(error));
}

// The windows are drawn in memory only from now on, and the script answers
// what a person at the display would have. The caller holds backendMutex.
void LeaveDisplay()
{
    SetTopLevelWatcher(nullptr);
    SetDesktopWatcher(nullptr);
    SetBellRinger(nullptr);
    if (backend) win_script::SetDialogPresenter(nullptr);
}

// On the program's thread, once the backend lost its connection: the end of
// the user's session. The program goes on headless, says so once, and is
// asked to end through its normal end.
void DisplayLost()
{
    std::string name;
    {
        std::lock_guard lock(backendMutex);
        if (!backend) return;
        LeaveDisplay();
        retired = std::move(backend);
        const char* display = std::getenv("DISPLAY");
        lostDisplay = display && *display ? display : "(unnamed)";
        name = lostDisplay;
    }
    const std::string program = places::ProgramFile().filename().string();
    std::fprintf(
        stderr,
        "%s: the X display %s has gone away (its server ended, as at the end of the session); %s ends\n",
        program.c_str(), name.c_str(), program.c_str());
    RequestProgramEnd(kSessionHangUp);
}

} // namespace

DisplayKind StartDisplay(std::string* error)
{
    std::lock_guard lock(backendMutex);
    if (backend) return DisplayKind::X11;
    // A display that went away is not looked for again: another session may
    // have its number by now.
    if (!lostDisplay.empty()) return DisplayKind::Headless;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return DisplayKind::Headless;
    auto opened = OpenX11Backend(error);
    if (!opened) return DisplayKind::Headless;
    backend = std::move(opened);
    backend->WhenLost(DisplayLost);
    SetTopLevelWatcher(Watch);
    SetDesktopWatcher(WatchDesktop);
    SetBellRinger(RingBell);
    win_script::SetDialogPresenter(&realDialogs);
    return DisplayKind::X11;
}

void StopDisplay()
{
    std::shared_ptr<DisplayBackend> stopping, stoppingRetired;
    {
        std::lock_guard lock(backendMutex);
        LeaveDisplay();
        stopping.swap(backend);
        stoppingRetired.swap(retired);
    }
}

std::string LostDisplay()
{
    std::lock_guard lock(backendMutex);
    return lostDisplay;
}

DisplayKind CurrentDisplay()
{
    return Current() ? DisplayKind::X11 : DisplayKind::Headless;
}

namespace display_testing {

void Sync()
{
    if (auto b = Current()) b->Sync();
}

unsigned long XWindowOf(HWND topLevel)
{
    auto b = Current();
    return b ? b->XWindowOf(topLevel) : 0;
}

unsigned long XWindowOfTrayIcon(HWND owner, UINT id)
{
    auto b = Current();
    return b ? b->XWindowOfTrayIcon(owner, id) : 0;
}

unsigned int ShownFontCursor()
{
    auto b = Current();
    return b ? b->ShownFontCursor() : 0;
}

void HoldBackend(bool held)
{
    if (auto b = Current()) b->Hold(held);
}

} // namespace display_testing
