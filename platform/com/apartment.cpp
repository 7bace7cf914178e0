// Per-thread COM and OLE initialisation. Calls nest per thread; the process keeps a
// count of initialised threads so that the last CoUninitialize can let go of
// the libraries nobody uses any more.

#include "platform/com/com.h"

#include <atomic>

namespace {

thread_local int t_initCount = 0;
thread_local int t_oleCount = 0;
std::atomic<int> g_initializedThreads{0};

} // namespace

HRESULT CoInitialize(void* reserved)
{
    if (reserved) return E_INVALIDARG;
    if (t_initCount++ > 0) return S_FALSE;
    g_initializedThreads.fetch_add(1);
    return S_OK;
}

void CoUninitialize()
{
    if (t_initCount == 0) return;
    if (--t_initCount > 0) return;
    if (g_initializedThreads.fetch_sub(1) == 1) CoFreeUnusedLibraries();
}

bool CoIsInitialized()
{
    return t_initCount > 0;
}

HRESULT OleInitialize(void* reserved)
{
    if (reserved) return E_INVALIDARG;
    HRESULT com = CoInitialize(nullptr);
    if (FAILED(com)) return com;
    return t_oleCount++ > 0 ? S_FALSE : S_OK;
}

void OleUninitialize()
{
    if (t_oleCount == 0) return;
    --t_oleCount;
    CoUninitialize();
}

bool OleIsInitialized()
{
    return t_oleCount > 0;
}
