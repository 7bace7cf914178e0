#pragma once
// What the channel strip's tests share: the surface (the main mixer view on
// the document over the recording fake) with the real strips in it, a mixer
// whose strips are fed by known inputs and buses, and a person's clicks.

#include "mixer/surface/strip/mixer_strip.h"
#include "mixer/surface/tests/surface_fixture.h"

#include <string>
#include <vector>

namespace strip_tests {

using namespace surface_tests;

class StripTest : public SurfaceTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The typical mixer (2 mono, 1 digital, 3 user strips) with mono strips
    // on analog inputs 1 and 2, the digital strip on pair 1/2, user strips
    // on user sources 1, 3 and 5, bus 1 feeding the reverb and bus 2 the
    // analog outputs 1/2; the surface started on it.
    void StartStrips();
    // Scripts the routing above into the fake.
    void ScriptRouting();

    CMixerStrip* Strip(WORD type, WORD index) const;
    HWND Control(WORD type, WORD index, UINT id) const;
    // A left click at the middle of a control of a strip (a person's).
    void ClickControl(WORD type, WORD index, UINT id);
    void ClickAt(HWND window, POINT client);
    void DoubleClickAt(HWND window, POINT client);
    // The engine calls since the last take that start with one of the names.
    std::vector<std::string> TakeCallsOf(std::initializer_list<const char*> methods);
};

} // namespace strip_tests
