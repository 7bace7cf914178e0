#pragma once
// The driver's events of one process: the part of the simulated driver that
// RegisterWin32Event and UnRegisterWin32Event (cardvxc.h) stand on.
//
// The process keeps one status word. While at least one event is registered,
// a watcher thread follows the card's state file (inotify on the card folder),
// so a card enabled or disabled by another process reaches this one: the
// status word is rewritten first, then every registered event is set. Changes
// made by this process are applied at once by the writer itself
// (CardEventsStateWritten); the watcher's later look at the same file finds
// nothing new, so each change signals each event once.

#include "platform/card/card_state.h"

// Registers an auto-reset event (a handle of platform/os/sync.h) to be set on
// every change of the status word, and answers the status word, valid for
// the life of the process. Registering an event twice keeps one registration.
// nullptr on failure with the reason in *code: CARD_ERR_BAD_ARGUMENT (null
// event), CARD_ERR_NO_CARD, CARD_ERR_STATE (the state or the watcher could not
// be set up; the reason is also written to standard error).
DWORD* CardEventsRegister(HANDLE event, DWORD* code);

// The same whether or not the card is plugged in (the status word then reads
// 0 until it is plugged in and enabled): for a program that waits for the
// card to come, such as a panel started before it. Its codes are those
// above, less CARD_ERR_NO_CARD; CardEventsUnregister ends it.
DWORD* CardEventsFollow(HANDLE event, DWORD* code);

// Ends the signalling of an event; the last one stops the watcher thread.
// CARD_OK or CARD_ERR_NOT_REGISTERED.
DWORD CardEventsUnregister(HANDLE event);

// Called by CardUpdateState while it holds the exclusive card lock, after the
// new state was written.
void CardEventsStateWritten(const CardState& state);
