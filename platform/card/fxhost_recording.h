#pragma once
// Whether the effects host logs its calls (the call log of fxhost_testing.h):
// only while an FxCallRecording lives, in any thread. A test that reads the
// host's call log makes one before the calls it reads; a program that makes
// none (the engine server and every other product) logs nothing and spends
// nothing on it, however long it runs. The switch is one for the process,
// kept in the card library, so that it reaches every host of the process:
// those of Fxhostif (which the engine links through COM) and those a test
// makes from its own copy of the host's code.

// The host's calls are logged while at least one of these lives.
class FxCallRecording {
  public:
    FxCallRecording();
    ~FxCallRecording();
    FxCallRecording(const FxCallRecording&) = delete;
    FxCallRecording& operator=(const FxCallRecording&) = delete;
};

// Whether the host's calls are being logged now.
bool FxCallLogRecording();
