#pragma once
// What the frame's tests share: the whole application started on the
// recording host and the recording fake of the engine, so that the document
// template makes the real main frame around the mixer view with the real
// command button panel; a person's clicks on its windows; its pictures,
// written to ZARN_SCREENSHOTS when that names a folder.

#include "mixer/app/tests/mixdesk_app_test_support.h"
#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/frame/command_button_panel.h"
#include "mixer/frame/main_frame.h"
#include "mixer/surface/main_mixer_view.h"

#include "platform/gdi/gdi_surface.h"

#include <string>

namespace frame_tests {

using namespace mixdesk_tests;

class FrameTest : public MixdeskAppTest {
  protected:
    void SetUp() override;

    // The application made and started; the main frame it made.
    CMainFrame* StartMixer();
    CMainFrame* Frame() const;
    CMainMixerView* View() const;
    CCommandButtonPanel* Panel() const;
    HWND PanelButton(UINT id) const;
    // A click of the left button at the middle of a window, as a person's.
    void Click(HWND window);
    // A text of Mixtext, also while no mixer holds the library.
    static std::string MixtextText(UINT id);
    // The main frame's picture (also written as <name>.png).
    BitmapPixels Picture(const std::string& name);
};

} // namespace frame_tests
