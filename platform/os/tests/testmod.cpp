// A tiny library for the module loader's tests, built as libtestmod.so in the
// install folder and loaded as "TestMod.DLL".

#include "platform/os/module.h"

#include <cstdlib>
#include <string>

extern "C" __attribute__((visibility("default"))) int TestModAdd(int a, int b) { return a + b; }

// Where the library finds itself, as a COM registration writer would.
extern "C" __attribute__((visibility("default"))) const char* TestModOwnPath()
{
    static const std::string path = ModulePathOfAddress(reinterpret_cast<const void*>(&TestModOwnPath)).string();
    // Keeps a libc dependency in the library for the tests of GetProcAddress.
    static void* keep = reinterpret_cast<void*>(&std::malloc);
    (void)keep;
    return path.c_str();
}

// Data of the library's own for each thread: a thread's first call makes its
// block, which the dynamic linker allocates then (the library was loaded
// after the program started).
thread_local int t_calls = 0;

// How often the calling thread has called.
extern "C" __attribute__((visibility("default"))) int TestModCountCall()
{
    return ++t_calls;
}
