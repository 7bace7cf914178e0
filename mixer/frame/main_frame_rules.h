#pragma once
// The main frame's rules that need no window: where the frame opens from
// the stored place, its fixed height and its tracking limits, which dropped
// file it opens, and which system-menu ids open the credits. Pure
// functions, table-tested.

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

#include <string_view>

namespace main_frame {

// The surface's height below the caption, the menu bar and the frame's edges.
constexpr int kSurfaceHeight = 439;
// Tracking limits: the narrowest and lowest frame, and the widest.
constexpr int kMinTrackWidth = 130;
constexpr int kMinTrackHeight = 440;
constexpr int kMaxTrackWidth = 950;
// A first start (nothing stored) opens this far inside the work area's
// top-left corner, this wide; the view then fits the width to its sections.
constexpr int kDefaultOffset = 40;
constexpr int kDefaultWidth = 254;

// The system-menu ids: always on top, and About with the fifteen ids above
// it that also reach the credits (id & 0xFFF0 == 0x10).
constexpr UINT kAlwaysOnTopCommand = 32875;
constexpr UINT kAboutCommand = 16;
constexpr bool IsCreditsCommand(UINT id)
{
    return (id & 0xFFF0) == 0x10;
}

// The frame's height: caption, one menu row, three dialog-frame edges and
// the surface.
int FrameHeight(int captionHeight, int menuHeight, int dialogFrameHeight);

struct FramePlace {
    int x = 0;
    int y = 0;
    int width = 0;
};

// The place the frame of `height` opens at. `stored` holds what was saved
// (left, top, width and height in its four slots; -1 where nothing was). A
// stored left or top is used only when it lies on the screen: not -1, not
// negative and inside the work area; otherwise that coordinate takes the
// default, the work area's corner plus kDefaultOffset. A stored width above
// 0 is used (kept within the tracking limits), else kDefaultWidth. The
// stored height is never used: the height is fixed. A place that would
// leave the work area is then moved back whole onto it
// (KeepWholeOnWorkArea), as a stored place near its edge would.
FramePlace PlaceFrame(const RECT& stored, int height, const RECT& workArea);

// Whether a dropped file is a snapshot the frame opens: its name ends in
// "MXS" or in "mxs" exactly (a mixed case like "Mxs" is not one).
bool IsDroppedSnapshotName(std::string_view name);

} // namespace main_frame
