#pragma once
// What the editors' tests share: the document on the recording fake of the
// engine with the mixer's resource library (texts, menus, skin) and a main
// window, and the opening of an editor as the document does it.

#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/editors/effect_panel_view.h"
#include "mixer/editors/effects_frame_wnd.h"
#include "mixer/mixtext/testing/skinned_mixtext.h"

#include "controls/dib.h"
#include "platform/win/core/test_clock.h"

#include <string>
#include <vector>

namespace editor_tests {

using namespace mixdesk_tests;

class EditorTest : public MixdeskDocTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The typical mixer scripted and the document started with a main window.
    void StartMixer();
    // Opens the effect's editor at (x, y) through the document; its frame.
    CEffectsFrameWnd* Open(WORD effect, int x = 40, int y = 60);
    CEffectPanelView* ViewOf(WORD effect) const;
    // The frame's title.
    std::string Title(WORD effect) const;
    // A hint as the document sends it; pump.
    void Hint(LPARAM hint, DWORD param = 0);
    // The engine's change report of (effect, parameter) after another client
    // set it to value: the fake answers the value, then hint 26.
    void EngineChanged(WORD effect, WORD parameter, double value);
    // The ZarnSetEffectParam calls since the last TakeCalls, as
    // "parameter=value".
    std::vector<std::string> TakeEffectWrites(WORD effect);

    TestClock clock_{1000};
    SkinnedMixtext mixtext_;
};

} // namespace editor_tests
