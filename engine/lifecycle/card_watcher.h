#pragma once
// The card watcher: the engine's one thread of its own. It follows the card
// driver's enable/disable signal, keeps the card-enabled flag and posts
// CardEnabled (0) or CardDisabled (1) to every client with notifications on.
//
// Started and stopped by the engine's start and stop sequence on the server's
// main thread. The thread touches only atomics of the engine state (the
// card-enabled flag, the client table, the driver's status pointer); it never
// touches the model records.

#include "platform/base/types.h"

#include <cstddef>

// The watcher's two events (quit, enable/disable) are auto-reset and belong to
// this engine alone: they carry no name, so another engine of the same user
// and runtime folder can neither take a signal meant for this one nor set it.
// The card driver sets the enable/disable event from within this process.

// The stack the watcher asks for; the thread layer gives at least this much.
constexpr std::size_t kCardWatcherStackSize = 4096;

// Creates the two events, registers the enable/disable event with the card
// driver, sets the card-enabled flag from the driver's status word and starts
// the thread. TRUE when the watcher runs (also when it already ran); FALSE
// when an event, the driver registration or the thread could not be had, with
// the reason on standard error and nothing left behind.
BOOL StartCardWatcher();

// Signals the quit event and waits for the thread to end, then undoes the
// driver registration and closes the events and the thread handle, so the
// thread never runs against released handles. Does nothing while no watcher
// runs.
void StopCardWatcher();

// TRUE between a successful StartCardWatcher and StopCardWatcher.
BOOL IsCardWatcherRunning();
