#include "mixer/frame/main_frame_rules.h"

#include "platform/win/windows/system_metrics.h"

#include <algorithm>

namespace main_frame {

int FrameHeight(int captionHeight, int menuHeight, int dialogFrameHeight)
{
    return captionHeight + menuHeight + 3 * dialogFrameHeight + kSurfaceHeight;
}

namespace {

// A stored coordinate is on the screen when something was stored and it
// lies inside the work area's span on that axis.
bool OnScreen(LONG value, LONG low, LONG high)
{
    return value != -1 && value >= 0 && value >= low && value < high;
}

} // namespace

FramePlace PlaceFrame(const RECT& stored, int height, const RECT& workArea)
{
    const int x = OnScreen(stored.left, workArea.left, workArea.right) ? stored.left : workArea.left + kDefaultOffset;
    const int y = OnScreen(stored.top, workArea.top, workArea.bottom) ? stored.top : workArea.top + kDefaultOffset;
    // The stored width sits in the rectangle's third slot.
    const LONG storedWidth = stored.right;
    const int width = storedWidth > 0 ? std::clamp<int>(storedWidth, kMinTrackWidth, kMaxTrackWidth) : kDefaultWidth;
    const RECT whole = KeepWholeOnWorkArea(RECT{x, y, x + width, y + height}, workArea);
    return FramePlace{whole.left, whole.top, width};
}

bool IsDroppedSnapshotName(std::string_view name)
{
    if (name.size() < 3) return false;
    const std::string_view extension = name.substr(name.size() - 3);
    return extension == "MXS" || extension == "mxs";
}

} // namespace main_frame
