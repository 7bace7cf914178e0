#pragma once
// The framework's start-up bookkeeping for OLE and for hosting controls.
//
// AfxOleInit: OLE on the UI thread (OleInitialize, platform/com) for the
// program's life: the application's exit (CWinApp::ExitInstance) ends it
// with AfxOleTerm. AfxEnableControlContainer: records that the program
// hosts controls; the window layer's controls need nothing more, so it
// only notes the request (AfxControlContainerEnabled).
// UI thread only.

#include "platform/base/types.h"

// TRUE when OLE is initialised on the calling thread (also when it already was).
BOOL AfxOleInit();
// Ends what AfxOleInit began on this thread; nothing when it did not.
void AfxOleTerm();
// Whether AfxOleInit holds OLE on the calling thread.
BOOL AfxOleInitialized();

void AfxEnableControlContainer();
BOOL AfxControlContainerEnabled();
