#pragma once
// The master section's tests: the surface's fixture (the view over the
// document on the recording fake) with the real stereo-mix strip and record
// panel in place of the recording ones, and the engine's answers they read.

#include "mixer/surface/master/record_panel.h"
#include "mixer/surface/master/stereo_mix_strip.h"
#include "mixer/surface/tests/surface_fixture.h"

#include "mixer/mixtext/surface_layout.h"

#include "platform/afx/menu.h"
#include "platform/win/windows/window_geometry.h"

#include <string>
#include <vector>

namespace master_tests {

using namespace surface_tests;

class MasterTest : public SurfaceTest {
  protected:
    void SetUp() override;

    CStereoMixStrip* Strip() const;
    CRecordPanel* Panel() const;
    // The front unit and the multi-out card as the engine reports them,
    // taken into the link's hardware facts.
    void Hardware(bool frontUnit, bool multiOutCard);
    // The engine's record selection as ZarnGetRecordSelectMode answers it
    // (the stored mode, with the output variant).
    void StoredRecordSelection(WORD storedMode, WORD a, WORD b);
    // Six analog and four digital outputs, the listed ones in use.
    void OutputsInUse(const std::vector<WORD>& analog, const std::vector<WORD>& digital);
    // A control's place in the view's frame picture and on the screen.
    RECT ScreenRectOf(CWnd* window) const;
    // The calls whose text starts with `prefix`, taken from the log.
    std::vector<std::string> CallsStartingWith(const std::string& prefix);
    // The text the tool tip of the window's control `id` would show.
    static std::string TipOf(CWnd* window, UINT id);
    // How many pixels of the window's area (window coordinates) as shown
    // on the screen are of the kind.
    int CountPixels(CWnd* window, const RECT& area, bool (*kind)(COLORREF));
    static bool IsBrightGreen(COLORREF c) { return GetGValue(c) > 160 && GetRValue(c) < 100 && GetBValue(c) < 100; }
    static bool IsBrightRed(COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) < 60 && GetBValue(c) < 60; }
    static bool IsDarkRed(COLORREF c)
    {
        return GetRValue(c) >= 80 && GetRValue(c) <= 150 && GetGValue(c) < 30 && GetBValue(c) < 30;
    }
    // The window's picture written to ZARN_SCREENSHOTS (when set) as name.png.
    void Screenshot(CWnd* window, const std::string& name);
};

} // namespace master_tests
