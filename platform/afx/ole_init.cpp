/*
 * Remembers per thread whether AfxOleInit started OLE, so AfxOleTerm uninitialises only what it
 * began; control hosting is a single process-wide flag.
 */
#include "platform/afx/ole_init.h"

#include "platform/com/com.h"

#include <atomic>

namespace {

thread_local bool t_oleByFramework = false;
std::atomic<bool> g_controlContainer{false};

} // namespace

BOOL AfxOleInit()
{
    // A repeat call on this thread adds no second OleInitialize, so one AfxOleTerm balances it.
    if (t_oleByFramework) return TRUE;
    if (FAILED(OleInitialize(nullptr))) return FALSE;
    t_oleByFramework = true;
    return TRUE;
}

void AfxOleTerm()
{
    if (!t_oleByFramework) return;
    t_oleByFramework = false;
    OleUninitialize();
}

BOOL AfxOleInitialized()
{
    return t_oleByFramework;
}

void AfxEnableControlContainer()
{
    g_controlContainer = true;
}

BOOL AfxControlContainerEnabled()
{
    return g_controlContainer.load();
}
