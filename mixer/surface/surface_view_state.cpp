/*
 * Holds the strip counts and view flags and changes them by the section rules; each method here
 * that changes counts or flags does so first and calls Settle last, which builds a fresh layout
 * and sets collapsed to whether nothing is visible. The free functions after it compute the
 * frame's left edge and hold no state.
 */
#include "mixer/surface/surface_view_state.h"

#include "varimix/varimix_ids.h"

#include <algorithm>

using surface_geometry::kStripWidth;

int CSurfaceViewState::Count(WORD type) const
{
    switch (type) {
    case StripMonoAnalog: return counts_.mono;
    case StripStereoDigital: return counts_.digital;
    case StripUser: return counts_.user;
    default: return 0;
    }
}

int& CSurfaceViewState::CountRef(WORD type)
{
    // Any type other than mono or digital maps to the user count, so callers filter first:
    // StripAdded by its check, StripRemoved by Count returning 0.
    return type == StripMonoAnalog ? counts_.mono : type == StripStereoDigital ? counts_.digital : counts_.user;
}

void CSurfaceViewState::StripAdded(WORD type, bool reveal)
{
    if (type != StripMonoAnalog && type != StripStereoDigital && type != StripUser) return;
    // Tested before the count grows, so only a first strip reveals; the two input types share one
    // flag, checked on their summed count.
    if (reveal && type == StripUser && counts_.user == 0) flags_.showUser = true;
    if (reveal && type != StripUser && counts_.mono + counts_.digital == 0) flags_.showInputs = true;
    ++CountRef(type);
    Settle();
}

void CSurfaceViewState::StripRemoved(WORD type, WORD index)
{
    if (Count(type) == 0) return;
    --CountRef(type);
    if (type == StripUser) {
        if (counts_.user == 0) flags_.showUser = false;
    } else if (counts_.mono + counts_.digital == 0) {
        flags_.showInputs = false;
    }
    if (focused_ && focused_->type == type) {
        // Example: focus on mono 2 and mono 0 removed moves the focus to mono 1; mono 2 removed
        // instead forgets the focus.
        if (focused_->index == index)
            focused_.reset();
        else if (focused_->index > index)
            --focused_->index;
    }
    Settle();
}

void CSurfaceViewState::AllStripsRemoved()
{
    counts_ = {};
    flags_.showInputs = flags_.showUser = true;
    focused_.reset();
    Settle();
}

void CSurfaceViewState::ShowWaveAndMidi()
{
    flags_.showWave = flags_.showMidi = true;
    Settle();
}

void CSurfaceViewState::ToggleInputs()
{
    flags_.showInputs = !flags_.showInputs;
    Settle();
}

void CSurfaceViewState::ToggleUser()
{
    flags_.showUser = !flags_.showUser;
    Settle();
}

void CSurfaceViewState::ToggleWave()
{
    flags_.showWave = !flags_.showWave;
    Settle();
}

void CSurfaceViewState::ToggleMidi()
{
    flags_.showMidi = !flags_.showMidi;
    Settle();
}

void CSurfaceViewState::ToggleCollapsed()
{
    if (!flags_.collapsed) {
        // An empty section keeps its flag: it hides nothing.
        if (CanToggleInputs()) flags_.showInputs = false;
        if (CanToggleUser()) flags_.showUser = false;
        flags_.showWave = flags_.showMidi = false;
    } else {
        if (CanToggleInputs()) flags_.showInputs = true;
        if (CanToggleUser()) flags_.showUser = true;
        flags_.showWave = flags_.showMidi = true;
    }
    Settle();
}

void CSurfaceViewState::Restore(const SavedViewFlags& saved)
{
    bool* flags[] = {&flags_.showInputs, &flags_.showWave, &flags_.showMidi, &flags_.showUser, &flags_.collapsed};
    // Saved {1, 0, 2, 1, 0} sets inputs and user, clears Wave and leaves MIDI as it was; Settle
    // then recomputes collapsed.
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (saved[i] <= 1) *flags[i] = saved[i] == 1;
    Settle();
}

SavedViewFlags CSurfaceViewState::Saved() const
{
    return {flags_.showInputs, flags_.showWave, flags_.showMidi, flags_.showUser, flags_.collapsed};
}

int FrameLeftAfterStripAdded(WORD type, const SurfaceFlags& flags, const RECT& frame, int screenWidth)
{
    if (type == StripUser) {
        if (flags.showUser && frame.right >= screenWidth - kStripWidth)
            return std::max(0, static_cast<int>(frame.left) - kStripWidth);
        return frame.left;
    }
    if (!flags.showInputs || flags.collapsed) return frame.left;
    // Example: left 300 becomes 244; a left of 56 or less becomes 0.
    return frame.left <= kStripWidth ? 0 : frame.left - kStripWidth;
}

int FrameLeftAfterStripRemoved(WORD type, const SurfaceFlags& flags, const RECT& frame)
{
    if (type == StripUser || !flags.showInputs) return frame.left;
    return frame.left + kStripWidth;
}

int FrameLeftOnScreen(int left, int width, int screenWidth)
{
    // Example: left 900, width 620, screen 1280 gives 660. A frame wider than the screen ends at 0
    // and overruns the right edge.
    if (left + width > screenWidth) left = screenWidth - width;
    return std::max(0, left);
}
