#pragma once
// Test support of the window layer.

#include "platform/base/geometry.h"
#include "platform/base/types.h"

#include <cstddef>

namespace win_testing {

// Returns the process to the state of a fresh start: windows dropped without
// messages, classes unregistered, every thread queue emptied (posts, timers,
// watches, quit), the slot, inbox and window-table entries released. Tests
// that run one after another in one process call it between cases.
void ResetWindowSystem();

// The slot this process holds in the runtime folder, 0 before its first window.
DWORD OwnSlot();

// Posts waiting in this process for the inbox of the process holding `slot`.
std::size_t PendingPostsFor(DWORD slot);

// True while this process's inbox holds a datagram for a full queue and
// reads nothing more until that queue has room.
bool InboxIsHolding();

// How often this process's post-office thread has woken so far.
std::uint64_t PostOfficeWakeUps();

// True while this process's post-office thread sleeps with no timeout: with
// every message quiet it wakes only for what comes next.
bool PostOfficeSleeps();

// While paused, this process's post-office thread leaves the inbox alone.
void PausePostOfficeReads(bool paused);

// True while the thread waits for messages (or is about to) with nothing to
// take, so that whatever comes for it now must wake it.
bool ThreadWaitsForMessages(DWORD threadId);

// Changes a system metric (SM_...) until the next reset.
void SetSystemMetric(int index, int value);
// Changes the screen size and the work area; top-level windows get WM_SETTINGCHANGE.
void SetScreen(int width, int height, const RECT& workArea);

// Parts of ResetWindowSystem, by concern.
void ResetSystemMetrics();
void ResetInput();
// Forgets what the clipboard holds in this process (as a fresh process would
// start); the text shared through the runtime folder stays.
void ResetClipboard();

} // namespace win_testing
