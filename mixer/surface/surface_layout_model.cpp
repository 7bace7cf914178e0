/*
 * Computes every position once in the constructor by walking the sections left to right, storing
 * each left edge, the separators and the total width; the accessors only offset these stored
 * values. Background turns the stored separators and panel edge into skin copies, with its own
 * path for a view showing only the panel.
 */
#include "mixer/surface/surface_layout_model.h"

#include "controls/skin_layout.h"
#include "mixer/mixtext/surface_layout.h"
#include "varimix/varimix_ids.h"

using namespace surface_geometry;

namespace {

RECT Box(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

RECT PanelBoxAt(const PanelBox& box, int left)
{
    return Box(left + box.x, box.y, box.width, box.height);
}

SkinCopy FullHeight(const SkinRect& skin, int width, int destX)
{
    // Each copy starts at the skin part's top-left corner and spans the full strip height.
    return {skin.left, skin.top, width, kStripHeight, destX};
}

} // namespace

CSurfaceLayout::CSurfaceLayout(const SurfaceCounts& counts, const SurfaceFlags& flags)
    : counts_(counts), flags_(flags)
{
    const bool monoShown = flags.showInputs && counts.mono > 0;
    const bool digitalShown = flags.showInputs && counts.digital > 0;
    inputsVisible_ = monoShown || digitalShown;
    userVisible_ = flags.showUser && counts.user > 0;
    // Built from the visibility results, so showing inputs or user strips while they have no
    // strips still counts as nothing visible.
    noStripVisible_ = !flags.showWave && !flags.showMidi && !inputsVisible_ && !userVisible_;

    // A section that shows advances x by its strips and its separator.
    int x = 0;
    auto section = [&](int& left, int strips, bool shown) {
        // Stored before the shown check, so a hidden section's windows sit where the section would
        // start.
        left = x;
        if (!shown) return;
        x += kStripWidth * strips;
        separators_.push_back(x);
        x += kSeparatorWidth;
    };
    section(monoLeft_, counts.mono, monoShown);
    section(digitalLeft_, counts.digital, digitalShown);
    waveLeft_ = x;
    if (flags.showWave) x += kStripWidth;
    midiLeft_ = x;
    if (flags.showMidi) x += kStripWidth;
    if (flags.showWave || flags.showMidi) {
        separators_.push_back(x);
        x += kSeparatorWidth;
    }
    panelLeft_ = x;
    x += kPanelWidth;
    section(userLeft_, counts.user, userVisible_);
    // With 2 mono, 1 digital and 3 user strips all shown: separators at 112, 178, 300 and 603,
    // panel at 310, user strips from 435, width 613.
    contentWidth_ = x;
}

bool CSurfaceLayout::IsShown(WORD type) const
{
    switch (type) {
    // Each input type is tested against its own count, so an empty digital section reads as hidden
    // even while the inputs flag is set.
    case StripMonoAnalog: return flags_.showInputs && counts_.mono > 0;
    case StripStereoDigital: return flags_.showInputs && counts_.digital > 0;
    case StripWave: return flags_.showWave;
    case StripMidi: return flags_.showMidi;
    case StripUser: return userVisible_;
    default: return false;
    }
}

RECT CSurfaceLayout::Strip(WORD type, int index) const
{
    int left = 0;
    switch (type) {
    // The index is not checked against the count; it only scales the offset.
    case StripMonoAnalog: left = monoLeft_ + kStripWidth * index; break;
    case StripStereoDigital: left = digitalLeft_ + kStripWidth * index; break;
    case StripWave: left = waveLeft_; break;
    case StripMidi: left = midiLeft_; break;
    case StripUser: left = userLeft_ + kStripWidth * index; break;
    default: return RECT{};
    }
    return Box(left, 0, kStripWidth, kStripHeight);
}

RECT CSurfaceLayout::AuxBusPanel() const
{
    return PanelBoxAt(panel_layout::kAuxBusPanel, panelLeft_);
}

RECT CSurfaceLayout::RecordPanel() const
{
    return PanelBoxAt(panel_layout::kRecordPanel, panelLeft_);
}

RECT CSurfaceLayout::CommandPanel() const
{
    return PanelBoxAt(panel_layout::kCommandPanel, panelLeft_);
}

RECT CSurfaceLayout::StereoMixStrip() const
{
    return PanelBoxAt(panel_layout::kStereoMixStrip, panelLeft_);
}

std::vector<SkinCopy> CSurfaceLayout::Background(int clientWidth) const
{
    std::vector<SkinCopy> copies;
    // Alone, the panel is closed by its end cap, and while collapsed the
    // rest of a wider view is filled.
    if (noStripVisible_ && clientWidth > kPanelWidth) {
        // Only the panel shows, so it starts at 0; the background loses its last column, which the
        // end cap then overlaps.
        copies.push_back(FullHeight(SkinPanelBackground, SkinPanelBackground.Width() - 1, 0));
        copies.push_back(FullHeight(SkinPanelEndCap, SkinPanelEndCap.Width(), SkinPanelBackground.Width() - 1));
        if (flags_.collapsed)
            copies.push_back(FullHeight(SkinPanelCollapsedFill, clientWidth - kPanelWidth,
                                        SkinPanelBackground.Width() - 1 + SkinPanelEndCap.Width()));
        return copies;
    }
    for (int x : separators_)
        copies.push_back(FullHeight(SkinSeparator, kSeparatorWidth, x));
    copies.push_back(FullHeight(SkinPanelBackground, SkinPanelBackground.Width(), panelLeft_));
    copies.push_back(FullHeight(SkinPanelEdge, SkinPanelEdge.Width(), panelLeft_ + SkinPanelBackground.Width()));
    // Reached with no strip visible only when the view is no wider than the panel.
    if (noStripVisible_)
        copies.push_back(FullHeight(SkinPanelEdge, SkinPanelEdge.Width() - 1, panelLeft_ + kPanelWidth));
    return copies;
}
