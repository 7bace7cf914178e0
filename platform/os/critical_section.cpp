#include "platform/os/sync.h"

#include <cstdio>
#include <cstdlib>

// A critical section is the system's own lock around its own records; failing
// to initialise or take one leaves nothing sensible to do but stop loudly.
namespace {
void Check(int rc, const char* what)
{
    if (rc != 0) {
        std::fprintf(stderr, "zarn: %s failed (%d)\n", what, rc);
        std::abort();
    }
}
}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* cs)
{
    pthread_mutexattr_t attr;
    Check(pthread_mutexattr_init(&attr), "pthread_mutexattr_init");
    Check(pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE), "pthread_mutexattr_settype");
    Check(pthread_mutex_init(&cs->mutex, &attr), "pthread_mutex_init");
    pthread_mutexattr_destroy(&attr);
}

void EnterCriticalSection(CRITICAL_SECTION* cs) { Check(pthread_mutex_lock(&cs->mutex), "EnterCriticalSection"); }

void LeaveCriticalSection(CRITICAL_SECTION* cs) { Check(pthread_mutex_unlock(&cs->mutex), "LeaveCriticalSection"); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return pthread_mutex_trylock(&cs->mutex) == 0 ? TRUE : FALSE; }

void DeleteCriticalSection(CRITICAL_SECTION* cs) { pthread_mutex_destroy(&cs->mutex); }
