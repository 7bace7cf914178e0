#include "engine/lifecycle/card_watcher.h"

#include "engine/clients/notifications.h"
#include "engine/model/engine_state.h"

#include "platform/card/cardhrm.h"
#include "platform/card/cardvxc.h"
#include "platform/os/errors.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <cstdio>

namespace {

// The hardware handle the event was registered with; the same one undoes the
// registration, even when the card has been unplugged since.
DWORD g_registeredHardware = 0;

void CloseIfOpen(HANDLE& handle)
{
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

void CloseWatcherEvents(EngineSharedState& engine)
{
    CloseIfOpen(engine.watcherQuitEvent);
    CloseIfOpen(engine.watcherEnableDisableEvent);
}

// An auto-reset event of this engine only, not signalled.
HANDLE CreateWatcherEvent(const char* what)
{
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (!event)
        std::fprintf(stderr, "mixcore: card watcher: cannot create the %s event (error %ld)\n", what,
                     static_cast<long>(GetLastError()));
    return event;
}

void FollowDriverStatus(EngineSharedState& engine)
{
    const DWORD status = CardReadStatusWord(engine.driverStatus.load());
    if (status == CARD_STATUS_ENABLED) {
        engine.cardEnabled = TRUE;
        PostVarimixNotification(VarimixCardEnabled, 0);
    } else {
        engine.cardEnabled = FALSE;
        // The cause goes with the news: a card still plugged in was disabled.
        const DWORD cause =
            hrmGetHardwareInstances(0, nullptr) == 0 ? VarimixCardGoneUnplugged : VarimixCardGoneDisabled;
        PostVarimixNotification(VarimixCardDisabled, cause);
    }
}

DWORD CardWatcherThread(void*)
{
    EngineSharedState& engine = Engine();
    // Quit first, so that a stop wins over a change signalled at the same time.
    const HANDLE events[2] = {engine.watcherQuitEvent, engine.watcherEnableDisableEvent};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        FollowDriverStatus(engine);
    return 0;
}

} // namespace

BOOL StartCardWatcher()
{
    EngineSharedState& engine = Engine();
    if (engine.cardWatcherThread) return TRUE;

    engine.watcherQuitEvent = CreateWatcherEvent("quit");
    if (!engine.watcherQuitEvent) return FALSE;
    engine.watcherEnableDisableEvent = CreateWatcherEvent("enable/disable");
    if (!engine.watcherEnableDisableEvent) {
        CloseWatcherEvents(engine);
        return FALSE;
    }

    DWORD hardware = 0;
    hrmGetHardwareInstances(1, &hardware);
    DWORD* status = RegisterWin32Event(hardware, engine.watcherEnableDisableEvent);
    if (!status) {
        std::fprintf(stderr, "mixcore: card watcher: the card driver refused the event\n");
        CloseWatcherEvents(engine);
        return FALSE;
    }
    g_registeredHardware = hardware;
    engine.driverStatus = status;
    // The card may be plugged in but disabled: the flag follows the driver from
    // the start, not only from its first change.
    engine.cardEnabled = CardReadStatusWord(status) == CARD_STATUS_ENABLED ? TRUE : FALSE;

    engine.cardWatcherThread =
        CreateThread(nullptr, kCardWatcherStackSize, CardWatcherThread, nullptr, 0, nullptr);
    if (!engine.cardWatcherThread) {
        std::fprintf(stderr, "mixcore: card watcher: cannot start the thread (error %ld)\n",
                     static_cast<long>(GetLastError()));
        UnRegisterWin32Event(hardware, engine.watcherEnableDisableEvent);
        engine.driverStatus = nullptr;
        CloseWatcherEvents(engine);
        return FALSE;
    }
    return TRUE;
}

void StopCardWatcher()
{
    EngineSharedState& engine = Engine();
    if (!engine.cardWatcherThread) return;

    SetEvent(engine.watcherQuitEvent);
    WaitForSingleObject(engine.cardWatcherThread, INFINITE);
    UnRegisterWin32Event(g_registeredHardware, engine.watcherEnableDisableEvent);
    engine.driverStatus = nullptr;
    CloseWatcherEvents(engine);
    CloseIfOpen(engine.cardWatcherThread);
}

BOOL IsCardWatcherRunning()
{
    return Engine().cardWatcherThread != nullptr;
}
