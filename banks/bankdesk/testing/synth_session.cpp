/*
 * Stands in for the bank manager's main dialog with a hidden window whose settings the test sets,
 * plus helpers that drain its queue. SynthSession::SetUp installs the factory banks, deletes the
 * ones a case leaves out, and registers the bank engine.
 */
#include "banks/bankdesk/testing/synth_session.h"

#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/win/core/message_queue.h"

#include <gtest/gtest.h>

#include <filesystem>

BOOL TestBankdeskOwner::CreateMain()
{
    // WS_POPUP without WS_VISIBLE keeps the window hidden; the class is registered with no class
    // styles.
    if (!CreateEx(0, AfxRegisterWndClass(0), "Bank Manager", WS_POPUP, RECT{100, 100, 590, 572}, nullptr, 0))
        return FALSE;
    // Becomes the application's main window only when an application object exists; without one
    // the window is still made.
    if (CWinApp* app = AfxGetApp()) app->SetMainWnd(this);
    return TRUE;
}

int TestBankdeskOwner::TakeMidiOutOpened()
{
    int count = 0;
    MSG msg{};
    // WM_QUIT passes every filter: it is looked at, never taken.
    while (PeekMessage(&msg, GetSafeHwnd(), WM_BANKDESK_MIDI_OUT_OPENED, WM_BANKDESK_MIDI_OUT_OPENED, PM_NOREMOVE) &&
           msg.message == WM_BANKDESK_MIDI_OUT_OPENED) {
        PeekMessage(&msg, GetSafeHwnd(), WM_BANKDESK_MIDI_OUT_OPENED, WM_BANKDESK_MIDI_OUT_OPENED, PM_REMOVE);
        ++count;
    }
    return count;
}

void TestBankdeskOwner::DestroyMain()
{
    DestroyWindow();
    // The main window's end posts WM_QUIT, which would end the next test's modal loops.
    MSG msg{};
    // Takes every WM_QUIT on the thread, not only this window's, since the filter window is null.
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

BOOL TestBankdeskOwner::SetReleaseMidiDriver(BOOL release)
{
    // Each call is recorded, even one that repeats the current value, and the old value is handed
    // back.
    releaseChanges.push_back(release);
    const BOOL previous = releaseMidi;
    releaseMidi = release;
    return previous;
}

bool SynthSession::SetUp(FactoryBanks banks)
{
    std::vector<std::string> installed;
    std::string error;
    // All factory banks are installed first; the cases that want fewer delete files afterwards.
    if (!InstallFactoryBanks({}, &installed, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // kOnly8M and kNone delete the 2M bank, kOnly2M and kNone delete the 8M bank, and kBoth keeps
    // both.
    if (banks == kOnly8M || banks == kNone) std::filesystem::remove(FactoryBankPath(kFactoryBank2M));
    if (banks == kOnly2M || banks == kNone) std::filesystem::remove(FactoryBankPath(kFactoryBank8M));
    if (!RegisterBankEngineDevice()) {
        ADD_FAILURE() << "the bank engine cannot be registered with Bankhost";
        return false;
    }
    return true;
}
