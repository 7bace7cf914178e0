#pragma once
// What the main mixer view knows of its sections, as plain data: the strip
// counts and the view flags, the rules by which strips arriving and leaving
// and the section commands change the flags, the focused strip, and the
// frame's left edge as strips come and go. The view turns its hints and
// commands into these calls and lays its windows out from Layout().
//
// Rules kept here:
//   - collapsed equals "no strip visible" after every change;
//   - a section's first strip shows the section; its last one gone hides it;
//   - the focused strip follows renumbering: when an earlier strip of its
//     section goes its index drops by one, when it goes itself the focus is
//     forgotten.

#include "mixer/surface/surface_layout_model.h"

#include <array>
#include <optional>

// The five flags as the registry keeps them, in the order inputs, Wave, MIDI,
// user, collapsed; each 0 or 1.
using SavedViewFlags = std::array<DWORD, 5>;

struct FocusedStrip {
    WORD type = 0;
    WORD index = 0;
    bool operator==(const FocusedStrip&) const = default;
};

class CSurfaceViewState {
  public:
    const SurfaceCounts& Counts() const { return counts_; }
    const SurfaceFlags& Flags() const { return flags_; }
    CSurfaceLayout Layout() const { return CSurfaceLayout(counts_, flags_); }
    bool NoStripVisible() const { return Layout().NoStripVisible(); }
    // Strips of StripType 0, 1 or 4; 0 for the others.
    int Count(WORD type) const;

    // A strip of StripType 0, 1 or 4 arrives (appended). A new engine strip
    // (reveal) that is the first of the inputs or of the user section shows
    // its section; strips rebuilt from the engine keep the saved flags.
    void StripAdded(WORD type, bool reveal);
    // Strip `index` of StripType 0, 1 or 4 went.
    void StripRemoved(WORD type, WORD index);
    // Every strip of sections 0, 1 and 4 went; both sections shown again.
    void AllStripsRemoved();
    // The Wave and MIDI strips shown (the layout's reset).
    void ShowWaveAndMidi();

    // The section commands. Showing a section clears collapsed; a toggle
    // that leaves nothing visible collapses.
    void ToggleInputs();
    void ToggleUser();
    void ToggleWave();
    void ToggleMidi();
    // Collapsing hides every shown section; expanding shows every section
    // that has strips, and the Wave and MIDI strips.
    void ToggleCollapsed();
    // Whether the section commands can do anything (their sections have strips).
    bool CanToggleInputs() const { return counts_.mono + counts_.digital > 0; }
    bool CanToggleUser() const { return counts_.user > 0; }

    // Saved flags: each taken only when it is 0 or 1 (a missing value reads
    // 0xFFFFFFFF and keeps the flag). collapsed is then made to agree with
    // what is visible.
    void Restore(const SavedViewFlags& saved);
    SavedViewFlags Saved() const;

    // The strip that last had the focus (WM_MIXDESK_STRIP_FOCUSED); none
    // when it went or the strips were rebuilt.
    void SetFocused(WORD type, WORD index) { focused_ = FocusedStrip{type, index}; }
    const std::optional<FocusedStrip>& Focused() const { return focused_; }
    void ClearFocused() { focused_.reset(); }

  private:
    int& CountRef(WORD type);
    void Settle() { flags_.collapsed = NoStripVisible(); }

    SurfaceCounts counts_;
    SurfaceFlags flags_;
    std::optional<FocusedStrip> focused_;
};

// Where the main frame's left edge goes (its window rectangle `frame`, the
// screen `screenWidth` wide) when a strip of `type` arrived, with the flags
// after the change: the inputs grow the frame to the left by a strip (to 0
// when it is that close to the edge; not while collapsed), the user section
// only when the frame reaches the screen's right edge.
int FrameLeftAfterStripAdded(WORD type, const SurfaceFlags& flags, const RECT& frame, int screenWidth);
// When an input strip went while the inputs show, the left edge moves right
// by a strip; otherwise it stays.
int FrameLeftAfterStripRemoved(WORD type, const SurfaceFlags& flags, const RECT& frame);
// The left edge that keeps a frame `width` wide on the screen: pulled in so
// that it ends at the screen's right edge, never below 0.
int FrameLeftOnScreen(int left, int width, int screenWidth);
