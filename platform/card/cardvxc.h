#pragma once
// Cardvxc: the card driver's enable/disable signal.
//
// The driver keeps a 32-bit status word, CARD_STATUS_ENABLED (1) while the
// card is plugged in and enabled, any other value while it is not. A
// registered event (an auto-reset event of platform/os/sync.h) is set after
// every change of that word, made by this process or any other process of the
// user (zarn-card enable, disable, plug, unplug). The waiter then reads the
// word through the pointer RegisterWin32Event answered, with
// CardReadStatusWord (the driver writes it from its own thread). Callable
// from any thread; every call is logged (card_calllog.h).

#include "platform/card/card_types.h"

#include <atomic>

extern "C" {

// Registers `event` with the driver of a plugged-in card. Answers the status
// word (one per process, readable for the rest of the process's life), or
// nullptr on failure: a bad hardware handle, a null event, no card, or a card
// state or watcher that cannot be set up (the reason goes to standard error).
// Registering the same event again keeps one registration.
DWORD* RegisterWin32Event(DWORD hardware, HANDLE event);

// Ends the signalling of `event`. CARD_OK; CARD_ERR_BAD_HANDLE,
// CARD_ERR_NOT_REGISTERED.
DWORD UnRegisterWin32Event(DWORD hardware, HANDLE event);

} // extern "C"

// Reads the status word RegisterWin32Event answered.
inline DWORD CardReadStatusWord(DWORD* statusWord)
{
    return std::atomic_ref<DWORD>(*statusWord).load();
}
