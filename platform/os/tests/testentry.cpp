// A library with an entry point for the module loader's tests, built as
// libtestentry.so in the install folder and loaded as "TestEntry.DLL". Its
// entry point counts the attaches it answered, refuses the load while the
// environment names ZARN_TESTENTRY_REFUSE, and tells the observer the test
// gave it of its detach (the library is gone right after, with its counts).

#include "platform/os/module.h"

#include <cstdlib>

#define TESTENTRY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int g_attaches = 0;
void (*g_observer)(HMODULE module, DWORD reason) = nullptr;

} // namespace

TESTENTRY_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (std::getenv("ZARN_TESTENTRY_REFUSE")) return FALSE;
        ++g_attaches;
    }
    if (g_observer) g_observer(module, reason);
    return TRUE;
}

TESTENTRY_EXPORT int TestEntryAttaches()
{
    return g_attaches;
}

TESTENTRY_EXPORT void TestEntryObserve(void (*observer)(HMODULE module, DWORD reason))
{
    g_observer = observer;
}
