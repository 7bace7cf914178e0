#pragma once
// Critical sections, events, mutexes and waiting.
//
// Events: auto-reset (a successful wait takes the signal, one waiter per
// SetEvent) or manual-reset (stays signalled until ResetEvent). An unnamed
// event belongs to the process. A NAMED event is shared by every process of
// the user that uses the same runtime folder (places::Runtime()): the same
// name is the same event, setting it in one process wakes waiters in the
// others. It lives in a small file "event-<name>" mapped into each process;
// it exists while some process holds a handle to it, so a name left behind by
// a dead process starts afresh.
//
// Mutexes: recursive, owned by a thread. A NAMED mutex is an flock on the file
// "mutex-<name>.owner" in the runtime folder, so a process that dies releases
// it (a later wait then succeeds with WAIT_OBJECT_0; abandonment is not
// reported). A named mutex exists while some process holds a handle to it.
// A process on its way out (killed, exiting) holds its named objects only
// until the kernel has closed its files: CreateMutex and OpenMutex that meet
// such a holder wait for its end (at most ZARN_LOCK_WAIT_MS) instead of
// taking the name as held or owned; a wait keeps to its own time (a wait of
// 0 ms returns at once) and takes the mutex once the holder is gone.
// A thread that ends while owning a mutex leaves it owned (our threads release
// what they take; there is no abandonment within a process).
//
// Names: any text. "Global\" and "Local\" prefixes are dropped (there is one
// namespace per user). Other characters outside [A-Za-z0-9_-] are escaped
// into the file name (%XX), so no name reaches outside the runtime folder;
// very long names are shortened with a hash. Events, mutexes and sections
// have separate namespaces.
//
// Waiting never spins: waiters sleep on futex words (shared between processes
// for named objects). A wait involving a named mutex, or objects created under
// two different runtime folders, also wakes every 20 ms to notice what no
// futex announces (a mutex owner process that died).
//
// All functions are thread-safe. `security` and `inherit` arguments are ignored.

#include "platform/base/types.h"
#include "platform/os/handle.h"

#include <pthread.h>

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// The most handles one WaitForMultipleObjects takes.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights for OpenEvent / OpenMutex (checked for nothing but accepted).
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// A recursive lock inside one process. A plain struct, so that the programs
// embed it in their own records; must be initialised before use and deleted
// after.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
// TRUE when the lock was taken (or is already held by this thread, counting once more).
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);

// A critical section as a C++ object, with a scoped guard:
//     CriticalSection lock_;  ...  CriticalSection::Lock hold(lock_);
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&cs_); }
    ~CriticalSection() { DeleteCriticalSection(&cs_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&cs_); }
    void Leave() { LeaveCriticalSection(&cs_); }
    bool TryEnter() { return TryEnterCriticalSection(&cs_) != FALSE; }

    class Lock {
    public:
        explicit Lock(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
        ~Lock() { cs_.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CriticalSection& cs_;
    };

private:
    CRITICAL_SECTION cs_;
};

// Creates an event, or opens the named one that already exists (then the
// last error is ERROR_ALREADY_EXISTS and manualReset/initialState are ignored;
// otherwise the last error is set to 0). name nullptr or "" makes an unnamed
// event. nullptr on failure: ERROR_ACCESS_DENIED (no usable runtime folder)
// or the file error mapped from errno.
HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, const char* name);
// Opens an existing named event; nullptr with ERROR_FILE_NOT_FOUND when no
// process holds it, ERROR_INVALID_PARAMETER for an empty name.
HANDLE OpenEvent(DWORD access, BOOL inherit, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Creates a mutex, or opens the named one that already exists. When this call
// created it and initialOwner is TRUE, the calling thread owns it. When the
// name already existed (some process, this one included, holds a handle to
// it), the handle is returned, the last error is ERROR_ALREADY_EXISTS and
// initialOwner is ignored: the caller does NOT own it. This is the
// single-instance check: CreateMutex(nullptr, TRUE, name) followed by
// GetLastError() == ERROR_ALREADY_EXISTS means another instance runs. Whether
// another process owns it right now shows as WaitForSingleObject(mutex, 0) ==
// WAIT_TIMEOUT.
HANDLE CreateMutex(void* security, BOOL initialOwner, const char* name);
// Opens an existing named mutex; nullptr with ERROR_FILE_NOT_FOUND when no
// process holds it.
HANDLE OpenMutex(DWORD access, BOOL inherit, const char* name);
// Gives up one level of ownership. FALSE with ERROR_NOT_OWNER when the calling
// thread does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);
// The process that owns the named mutex right now (this one included), as
// the kernel's table of file locks tells; 0 when no process owns it or the
// table cannot be read. For messages such as "another instance runs (pid N)".
DWORD GetNamedMutexOwnerProcessId(const char* name);

// Waits until the object is signalled or ms milliseconds pass (INFINITE: no
// limit, 0: only test). Objects: events, mutexes (taking ownership), threads
// (signalled once ended). WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with
// ERROR_INVALID_HANDLE for a handle that is not waitable.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);

// waitAll FALSE: waits until one of the objects is signalled; when several are,
// the lowest index wins and only that object is taken (an auto-reset event is
// reset, a mutex owned). Returns WAIT_OBJECT_0 + index.
// waitAll TRUE: waits until all are signalled at once, then takes them all and
// returns WAIT_OBJECT_0. (Taking is done one object after the other; when one
// is lost to another waiter meanwhile, the ones already taken are given back
// and the wait goes on.)
// WAIT_TIMEOUT after ms; WAIT_FAILED with ERROR_INVALID_PARAMETER for count 0
// or above MAXIMUM_WAIT_OBJECTS, or the same handle twice with waitAll, and
// ERROR_INVALID_HANDLE for a handle that is not waitable.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms);
