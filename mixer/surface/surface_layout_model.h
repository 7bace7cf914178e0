#pragma once
// The mixer surface's layout as plain data: from the strip counts and the
// view flags it answers where every window of the main mixer view goes, where
// the separators lie, how wide the frame must be and which skin parts paint
// the background. No window is touched here, so the layout is checked by
// tables of cases; the view applies the answers to its windows.
//
// Left to right: the mono analog strips, a separator, the stereo digital
// strips, a separator, the Wave strip, the MIDI strip, a separator, the
// right-hand panel (aux bus panel, record panel, command button panel,
// stereo-mix strip), the user strips, a separator. A hidden or empty section
// takes no room and has no separator. The windows of a hidden section keep a
// place where the section would start, so showing it again moves nothing else
// twice.

#include "platform/base/geometry.h"
#include "platform/base/types.h"

#include <vector>

// The view flags the user chooses (and the registry keeps).
struct SurfaceFlags {
    bool showInputs = true; // the mono analog and stereo digital sections, together
    bool showWave = true;
    bool showMidi = true;
    bool showUser = true;
    bool collapsed = false; // set while no strip is visible
    bool operator==(const SurfaceFlags&) const = default;
};

// How many strips each section holds.
struct SurfaceCounts {
    int mono = 0;
    int digital = 0;
    int user = 0;
    bool operator==(const SurfaceCounts&) const = default;
};

// One copy from the skin into the view's background: the skin's rectangle
// (srcX, srcY, width x height) to (destX, 0).
struct SkinCopy {
    int srcX;
    int srcY;
    int width;
    int height;
    int destX;
    bool operator==(const SkinCopy&) const = default;
};

// Sizes of the surface, in pixels of the view.
namespace surface_geometry {
constexpr int kStripWidth = 56;
constexpr int kStripHeight = 439;
constexpr int kSeparatorWidth = 10;
constexpr int kPanelWidth = 125;
// The main frame's borders left and right: the frame is this much wider
// than what the view shows (254 for the Wave and MIDI strips alone).
constexpr int kFrameBorderWidth = 7;
} // namespace surface_geometry

class CSurfaceLayout {
  public:
    CSurfaceLayout(const SurfaceCounts& counts, const SurfaceFlags& flags);

    // No strip shows: the Wave and MIDI strips are hidden and neither shown
    // section has strips.
    bool NoStripVisible() const { return noStripVisible_; }
    bool InputsVisible() const { return inputsVisible_; }
    bool UserVisible() const { return userVisible_; }

    // Whether the strips of a StripType (0-4) are shown.
    bool IsShown(WORD type) const;
    // The window of strip `index` of a StripType (0, 1, 4; 2 and 3 take
    // index 0): 56 x 439 at y 0. Empty for a type outside 0-4.
    RECT Strip(WORD type, int index) const;

    // The right-hand panel's left edge and its four windows.
    int PanelLeft() const { return panelLeft_; }
    RECT AuxBusPanel() const;
    RECT RecordPanel() const;
    RECT CommandPanel() const;
    RECT StereoMixStrip() const;

    // The left edges of the separators, left to right.
    const std::vector<int>& Separators() const { return separators_; }
    // The width of everything shown.
    int ContentWidth() const { return contentWidth_; }
    // The main frame's width for this layout (GetRequiredWidth).
    int FrameWidth() const { return contentWidth_ + surface_geometry::kFrameBorderWidth; }

    // The skin parts behind a view `clientWidth` wide, in painting order
    // (the strips paint their own backgrounds first).
    std::vector<SkinCopy> Background(int clientWidth) const;

  private:
    SurfaceCounts counts_;
    SurfaceFlags flags_;
    bool inputsVisible_ = false;
    bool userVisible_ = false;
    bool noStripVisible_ = true;
    int monoLeft_ = 0;
    int digitalLeft_ = 0;
    int waveLeft_ = 0;
    int midiLeft_ = 0;
    int panelLeft_ = 0;
    int userLeft_ = 0;
    int contentWidth_ = 0;
    std::vector<int> separators_;
};
