#pragma once
// What the surface's tests share: the document on the recording fake of the
// engine (the document tests' support), the mixer's resource library as the
// resource module with its skin, a main frame around the main mixer view
// made as the document template makes it, and windows that record what the
// view asks of its strips and panels.

#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/mixtext/testing/skinned_mixtext.h"
#include "mixer/surface/main_mixer_view.h"
#include "mixer/surface/tests/rect_compare.h"

#include "controls/dib.h"
#include "platform/win/core/test_clock.h"

#include <string>
#include <vector>

namespace surface_tests {

using namespace mixdesk_tests;

// What the recording windows were asked, in order ("mono 1 tag Vocals").
std::vector<std::string>& SurfaceLog();
std::vector<std::string> TakeSurfaceLog();
// Makes the recording strip fail its creation for (type, index) once.
void FailStripCreation(WORD type, WORD index);
// Registers the recording windows under the surface's class names.
void RegisterRecordingWindows();

class SurfaceTest : public MixdeskDocTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The mixer scripted, the document started and a frame with the view
    // made and given its first update (the frame at `left` on the screen).
    void StartSurface(const ScriptedMixer& mixer, int left = 300);
    // The frame and its view destroyed (the view saves its state).
    void CloseSurface();
    // An engine-side change told to the views as the document does.
    void Hint(LPARAM hint, DWORD param);
    // A command to the view, as a menu or button would send it.
    void Command(UINT id);

    RECT FrameRect() const;
    int FrameWidth() const;
    // The strip window's place in the view; empty when there is none.
    RECT StripPlace(WORD type, WORD index) const;
    bool StripShown(WORD type, WORD index) const;

    TestClock clock_{1000};
    SkinnedMixtext mixtext_;
    CFrameWnd* frame_ = nullptr;
    CMainMixerView* surface_ = nullptr;
};

} // namespace surface_tests
