#pragma once
// Message queues, the message loop, timers and descriptors served by the loop.
//
// Every thread that uses these functions or creates a window has one queue.
// GetMessage waits (epoll; poll while descriptors are watched) on the thread's
// queue, its timers and the descriptors the thread registered with
// WatchDescriptor, and the process's inbox of
// messages from other processes: a waiting thread reads the inbox itself (a
// small post-office thread does while no thread waits) and queues each message
// to its window's thread, so they wake GetMessage like local posts.
//
// Retrieval order, as in Win32: messages sent from other threads are handled
// first (inside GetMessage/PeekMessage), then posted messages in posting order,
// then WM_QUIT once the posted messages are gone, then WM_TIMER of the earliest
// due timer. A thread's queue holds at most kMaxPostedMessages posted messages.
//
// Posting never blocks. A post to another process's window is a datagram to
// that process's inbox; when the inbox is full it waits in this process's
// outgoing queue (kMaxPendingPerProcess per receiving process, sent in order as
// the receiver reads) and PostMessage still answers TRUE. A process that ends
// normally (exit) waits up to two seconds for such posts to go out; posts
// still waiting then, or when it is killed, are lost.

#include "platform/win/core/window_types.h"

#include <cstddef>
#include <functional>

constexpr std::size_t kMaxPostedMessages = 10000;
constexpr std::size_t kMaxPendingPerProcess = 10000;

// Calls the window procedure and answers its result.
//   - A window of the calling thread: a direct call.
//   - A window of another thread of this process: the message is handed to that
//     thread, handled the next time it retrieves messages, and the caller waits,
//     handling messages sent to its own thread meanwhile (so two threads sending
//     to each other do not deadlock). 0 with ERROR_INVALID_WINDOW_HANDLE when the
//     window or its thread goes away first.
//   - A window of another process: not supported; 0 with ERROR_NOT_SUPPORTED.
//     Use PostMessage.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Queues a message to the window's thread and returns at once.
//   - hwnd nullptr: a thread message to the calling thread.
//   - A window of this process: FALSE with ERROR_INVALID_WINDOW_HANDLE when it
//     does not exist, ERROR_NOT_ENOUGH_QUOTA when its thread's queue is full.
//   - A window of another process: only messages whose arguments are plain
//     values cross (WM_NULL, WM_CLOSE, WM_COMMAND and WM_USER..0xFFFF); others
//     fail with ERROR_MESSAGE_SYNC_ONLY. FALSE with ERROR_INVALID_WINDOW_HANDLE
//     at once when no process owns the handle's slot (no retries),
//     ERROR_NOT_ENOUGH_QUOTA when kMaxPendingPerProcess posts already wait for
//     that process. A post to a destroyed window of a live process is accepted
//     and dropped by the receiver.
//   - HWND_BROADCAST: not supported, ERROR_NOT_SUPPORTED.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Queues a thread message (hwnd nullptr) to a thread of this process that has a
// queue. Thread ids are the kernel's thread ids (gettid). FALSE with ERROR_INVALID_THREAD_ID or
// ERROR_NOT_ENOUGH_QUOTA.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);

// Makes the calling thread's GetMessage answer WM_QUIT (wParam = exitCode)
// once its posted messages are gone.
void PostQuitMessage(int exitCode);

// Waits for a message of the calling thread. filter: nullptr for every message,
// (HWND)-1 for thread messages only, else that window's messages; minMsg and
// maxMsg limit the range unless both are 0 (WM_QUIT always passes). Answers 0
// for WM_QUIT, -1 with ERROR_INVALID_WINDOW_HANDLE for a filter window that is
// not the calling thread's, otherwise nonzero.
BOOL GetMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg);

// Like GetMessage without waiting (watched descriptors that are ready are
// served once). Before it answers FALSE it takes in, once, what other
// processes posted to the inbox so far, so a post made before the look is
// seen by it. PM_REMOVE takes the message off the queue, PM_NOREMOVE leaves
// it. FALSE when nothing matches.
BOOL PeekMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, UINT removeFlags);

// For WM_KEYDOWN / WM_SYSKEYDOWN of a key that makes a character (the one the
// display's keyboard layout made for it, else by a US layout with the Shift,
// Caps Lock and Control state of that moment), queues WM_CHAR / WM_SYSCHAR
// with that character to be retrieved next. Answers whether it did.
BOOL TranslateMessage(const MSG* msg);

// Calls the procedure of msg->hwnd (a window of the calling thread) and answers
// its result. WM_TIMER of a timer set with a TIMERPROC calls that procedure
// instead. Thread messages (hwnd nullptr) answer 0.
LRESULT DispatchMessage(const MSG* msg);

// Sets or replaces a timer of the calling thread. hwnd nullptr: a thread timer,
// the answer is a fresh id (or `id` itself when it names an existing thread
// timer). Otherwise hwnd must be a window of the calling thread and the answer
// is `id`. The period is clamped to [USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM].
// A due timer produces one WM_TIMER (wParam id, lParam the TIMERPROC or 0) when
// no posted message is waiting; the next one falls due a period after it was
// retrieved (missed periods are not made up). Time is the message clock
// (the monotonic clock, or a TestClock). 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_WINDOW_OF_OTHER_THREAD on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);

// Stops a timer of the calling thread. FALSE with ERROR_INVALID_PARAMETER when
// there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The message clock, in milliseconds (wraps like GetTickCount).
DWORD GetMessageClock();

// Milliseconds of the message clock, wrapping at 2^32: what programs time
// intervals with (a meter's hold and decay). Runs on a TestClock while one
// is installed, so such code is tested without sleeping.
DWORD GetTickCount();

// Serves a descriptor from the calling thread's message loop: whenever poll
// reports one of `events` (POLLIN, POLLOUT...) on fd while this thread waits in
// GetMessage (or looks in PeekMessage), the callback runs on this thread with
// the reported events. The callback must consume the readiness (read, accept)
// or unwatch the descriptor; POLLHUP and POLLERR are always reported. It may
// call any function here, including UnwatchDescriptor for its own descriptor;
// it is not re-entered while it runs. One watch per descriptor per thread: a
// second call replaces the first. FALSE with ERROR_INVALID_PARAMETER for a
// negative fd or an empty callback.
BOOL WatchDescriptor(int fd, short events, std::function<void(int fd, short revents)> callback);

// Stops serving fd on the calling thread. FALSE with ERROR_INVALID_PARAMETER
// when it was not watched. The descriptor itself is not closed.
BOOL UnwatchDescriptor(int fd);
