#pragma once
// The card's synthesizer as a bank manager test meets it: the factory banks
// in the system folder (the build's own, both, one or none), the bank engine
// registered with the sound-bank host as the engine server registers it, an
// application object, and a main window that answers for the main dialog
// (IBankdeskOwner) with settings the test sets. The test's own places hold
// all of it (the shared test main gives each case fresh ones).

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

#include <vector>

// The main dialog as the engine binding reads it.
class TestBankdeskOwner : public CWnd, public IBankdeskOwner {
  public:
    int channel = 16;
    BOOL singleChannel = TRUE;
    BOOL midiOutput = TRUE;
    int synthMode = -1;
    BOOL releaseMidi = TRUE;
    std::vector<BOOL> releaseChanges; // every value SetReleaseMidiDriver was given
    const CDib* skin = nullptr;

    // A hidden top-level window, made the application's main window.
    BOOL CreateMain();
    // How many WM_BANKDESK_MIDI_OUT_OPENED wait in its queue (taken out).
    int TakeMidiOutOpened();
    // Destroys the window and takes the WM_QUIT its end posts.
    void DestroyMain();

    int GetMidiChannel() const override { return channel; }
    BOOL IsSingleChannel() const override { return singleChannel; }
    BOOL IsMidiOutputOn() const override { return midiOutput; }
    int GetSelectedSynthMode() const override { return synthMode; }
    HWND GetMainWindow() const override { return GetSafeHwnd(); }
    BOOL SetReleaseMidiDriver(BOOL release) override;
    const CDib* GetSkin() const override { return skin; }
};

struct SynthSession {
    enum FactoryBanks { kBoth, kOnly2M, kOnly8M, kNone };

    // Sets the synthesizer's world up; false (with a test failure) when a
    // part of it cannot be.
    static bool SetUp(FactoryBanks banks = kBoth);
};

// An application object for the test (the main window's owner).
class TestBankdeskApp : public CWinApp {
  public:
    TestBankdeskApp() : CWinApp("Bankdesk Test") {}
};
