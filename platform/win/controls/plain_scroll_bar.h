#pragma once
// The plain vertical scroll bar that list controls draw inside their own
// client area: two arrow buttons, a track and a thumb sized to the visible
// part, all in the flat 3D look of the buttons. Positions are in units the
// control chooses (items, rows).

#include "platform/gdi/gdi.h"

#include <optional>

namespace win_controls {

struct ScrollRange {
    int total = 0; // units in all
    int page = 0;  // units visible at once
    int pos = 0;   // first visible unit
    int Max() const { return total > page ? total - page : 0; }
};

struct ScrollBarLayout {
    RECT bar{}, up{}, down{}, track{}, thumb{};
};

enum class ScrollHit { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// A small triangle pointing up or down, centred in `box` (also the mark of a
// combo box's drop-down button).
void DrawScrollArrow(HDC hdc, const RECT& box, bool up, bool enabled);

// The bar at the right edge of `client`, SM_CXVSCROLL wide.
ScrollBarLayout LayOutScrollBar(const RECT& client, const ScrollRange& range);
void DrawScrollBar(HDC hdc, const ScrollBarLayout& layout, bool enabled);
ScrollHit HitScrollBar(const ScrollBarLayout& layout, POINT point);
// What a press at `point` asks of the control whose first visible unit is
// `pos`: an arrow moves by one unit, the track by `page` units, the thumb is
// taken for dragging.
struct ScrollPress {
    bool onBar = false;        // false: the press is the control's own
    std::optional<int> moveTo; // an arrow or the track: the new first position
    std::optional<int> grab;   // the thumb: where on it it was taken (pixels below its top)
};
ScrollPress PressOnScrollBar(const ScrollBarLayout& layout, int pos, int page, POINT point);
// The position that puts the thumb's top at `thumbTop` (track coordinates
// as in the layout), within 0..Max().
int PositionForThumb(const ScrollBarLayout& layout, const ScrollRange& range, int thumbTop);

} // namespace win_controls
