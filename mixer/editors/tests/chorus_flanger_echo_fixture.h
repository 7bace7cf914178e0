#pragma once
// What the tests of the chorus, flanger and echo editors' pieces add to the
// editors' fixture (the document on the recording fake of the engine with
// the mixer's resource library, its skin and the test clock): a person's
// click, and the echo's two delays as the engine holds them.

#include "mixer/editors/tests/editor_fixture.h"

#include <string>

namespace editor_tests {

using namespace mixdesk_tests;

class SkinnedDocTest : public EditorTest {
  public:
    // A press and release of the left button at a client point of `window`,
    // a second after the last input (never a double click).
    void ClickAt(HWND window, POINT client);
    // The engine's echo delays (parameters 0 and 1) as a getter answers them;
    // EngineValue is -1 when the fake holds none.
    void SetEngineDelays(double left, double right);
    double EngineValue(WORD effect, WORD parameter) const;
    // The engine's event as the main frame hands it to the document.
    void EngineEvent(DWORD code, DWORD param = 0);
    // The typical mixer scripted with both echo delays at 200 of 0..2000 ms,
    // and the document started on it; the calls and hints of the start taken.
    void StartEchoDocument();

    varimix_testing::CRecordingVarimix& Fake() { return *fake.Get(); }
    CMixdeskDoc& Doc() { return *doc; }
};

} // namespace editor_tests
