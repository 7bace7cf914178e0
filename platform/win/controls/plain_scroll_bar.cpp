/*
 * Lays out, draws and hit-tests a vertical scroll bar inside a control's client area, and turns
 * presses and thumb drags into new positions. LayOutScrollBar is the hub: it derives the arrow,
 * track and thumb rectangles from a ScrollRange. DrawScrollBar, HitScrollBar, PressOnScrollBar and
 * PositionForThumb all work from the layout it returns, so a caller lays out again whenever the
 * range or client size changes. An empty thumb (top equal to bottom) means there is nothing to
 * scroll: the arrows grey out and the track takes no presses.
 */
#include "platform/win/controls/plain_scroll_bar.h"

#include "platform/win/controls/control_common.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>

namespace win_controls {
namespace {

// The thumb is never drawn shorter than this, and a track shorter than this gets no thumb at all.
constexpr int kMinThumb = 8;

void DrawButtonFace(HDC hdc, RECT box)
{
    FillSys(hdc, box, COLOR_BTNFACE);
    DrawEdge(hdc, &box, EDGE_RAISED, BF_RECT);
}

} // namespace

// A 7-pixel-wide triangle around the box's centre: pointing up, the base lies 2 pixels below the
// centre and the apex 1 pixel above it. The pen is created for each call and deleted when it is
// swapped back out.
void DrawScrollArrow(HDC hdc, const RECT& box, bool up, bool enabled)
{
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    int dy = up ? -1 : 1;
    POINT p[3] = {{cx - 3, cy - dy * 2}, {cx + 3, cy - dy * 2}, {cx, cy + dy * 1}};
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(ink);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, CreatePen(PS_SOLID, 1, ink));
    Polygon(hdc, p, 3);
    DeleteObject(SelectObject(hdc, oldPen));
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}

ScrollBarLayout LayOutScrollBar(const RECT& client, const ScrollRange& range)
{
    ScrollBarLayout l;
    int width = GetSystemMetrics(SM_CXVSCROLL);
    l.bar = RECT{client.right - width, client.top, client.right, client.bottom};
    int height = l.bar.bottom - l.bar.top;
    // The arrow buttons are square and shrink to half the bar's height when the bar is short: 17
    // pixels wide by 30 high gives 15-pixel arrows.
    int arrow = std::min(width, height / 2);
    l.up = RECT{l.bar.left, l.bar.top, l.bar.right, l.bar.top + arrow};
    l.down = RECT{l.bar.left, l.bar.bottom - arrow, l.bar.right, l.bar.bottom};
    l.track = RECT{l.bar.left, l.up.bottom, l.bar.right, l.down.top};
    int trackLength = l.track.bottom - l.track.top;
    if (range.total <= range.page || range.total <= 0 || trackLength < kMinThumb) {
        l.thumb = RECT{l.track.left, l.track.top, l.track.right, l.track.top}; // none
        return l;
    }
    // The thumb's share of the track is page / total, and its offset is pos / Max. With a
    // 100-pixel track, page 10, total 40 and pos 15, the thumb is 25 pixels long and its top sits
    // 75 * 15 / 30 = 37 pixels down the track.
    int thumb = std::max(kMinThumb, trackLength * range.page / range.total);
    int top = l.track.top + (trackLength - thumb) * range.pos / std::max(1, range.Max());
    l.thumb = RECT{l.track.left, top, l.track.right, top + thumb};
    return l;
}

void DrawScrollBar(HDC hdc, const ScrollBarLayout& l, bool enabled)
{
    FillSys(hdc, l.track, COLOR_3DLIGHT);
    DrawButtonFace(hdc, l.up);
    DrawButtonFace(hdc, l.down);
    bool hasThumb = l.thumb.bottom > l.thumb.top;
    DrawScrollArrow(hdc, l.up, true, enabled && hasThumb);
    DrawScrollArrow(hdc, l.down, false, enabled && hasThumb);
    if (hasThumb) DrawButtonFace(hdc, l.thumb);
}

// Outside the bar gives None. With no thumb, the track itself also gives None, so only the arrows
// react.
ScrollHit HitScrollBar(const ScrollBarLayout& l, POINT p)
{
    if (!PtInRect(&l.bar, p)) return ScrollHit::None;
    if (PtInRect(&l.up, p)) return ScrollHit::LineUp;
    if (PtInRect(&l.down, p)) return ScrollHit::LineDown;
    if (l.thumb.bottom <= l.thumb.top) return ScrollHit::None;
    if (p.y < l.thumb.top) return ScrollHit::PageUp;
    if (p.y >= l.thumb.bottom) return ScrollHit::PageDown;
    return ScrollHit::Thumb;
}

// moveTo is left unclamped and may fall below 0 or above Max. onBar is true for any press inside
// the bar, even one that asks for nothing.
ScrollPress PressOnScrollBar(const ScrollBarLayout& l, int pos, int page, POINT p)
{
    ScrollPress press;
    press.onBar = PtInRect(&l.bar, p) != 0;
    switch (HitScrollBar(l, p)) {
    case ScrollHit::LineUp:
        press.moveTo = pos - 1;
        break;
    case ScrollHit::LineDown:
        press.moveTo = pos + 1;
        break;
    case ScrollHit::PageUp:
        press.moveTo = pos - page;
        break;
    case ScrollHit::PageDown:
        press.moveTo = pos + page;
        break;
    case ScrollHit::Thumb:
        press.grab = p.y - l.thumb.top;
        break;
    case ScrollHit::None:
        break;
    }
    return press;
}

int PositionForThumb(const ScrollBarLayout& l, const ScrollRange& range, int thumbTop)
{
    int room = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
    if (room <= 0) return 0;
    int offset = std::clamp(thumbTop - static_cast<int>(l.track.top), 0, room);
    // Rounds to the nearest position: 75 pixels of room, an offset of 37 and a Max of 30 give
    // (1110 + 37) / 75 = 15.
    return (offset * range.Max() + room / 2) / room;
}

} // namespace win_controls
