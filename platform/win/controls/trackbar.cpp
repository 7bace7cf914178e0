// Trackbars: a thumb on a channel between a minimum and a maximum,
// horizontal or vertical (TBS_VERT, minimum at the top), with tick marks on
// one side, both or none. The thumb is dragged, a click beside it pages
// toward the click (again and again while the button is held), and the keys
// step by a line, a page or to an end. Every move is told to the parent as
// WM_HSCROLL or WM_VSCROLL with a TB_ code and the trackbar in lParam; a
// drag or a click ends with TB_ENDTRACK, a key with TB_ENDTRACK on release.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace win_controls {
namespace {

// Odd, so the thumb is centred: kThumbAlong / 2 = 5 pixels on each side of its centre pixel.
constexpr int kThumbAlong = 11; // the thumb's size along the channel
constexpr int kThumbAcrossMax = 20;
constexpr int kChannelThickness = 4;
constexpr int kTickLength = 3;
constexpr int kTickGap = 2;

// Thumb while the thumb is dragged; Page while the button is held beside it and paging repeats.
enum class Drag { None, Thumb, Page };

struct TrackbarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    // Once TBM_SETPAGESIZE is used, range changes stop recomputing the page.
    bool pageSet = false; // the page follows the range until set
    int ticFreq = 1;
    // Kept sorted by inserting at upper_bound; equal values may appear more than once.
    std::vector<int> tics; // set with TBM_SETTIC, in order
    bool focused = false;
    Drag drag = Drag::None;
    // A click 3 pixels right of a centre at 50 gives grab 3; a later mouse at 80 then puts the
    // centre at 77.
    int grab = 0;   // the drag's offset from the thumb's centre
    // Updated by mouse moves during paging, so repeated pages head for where the mouse is now.
    POINT pageTo{}; // where the paging click is
};

bool Vertical(HWND hwnd)
{
    return (StyleOf(hwnd) & TBS_VERT) != 0;
}

// Tick rows before (above / left of) and after the thumb.
std::pair<bool, bool> TickSides(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    if (style & TBS_NOTICKS) return {false, false};
    if (style & TBS_BOTH) return {true, true};
    bool before = (style & TBS_TOP) != 0; // TBS_LEFT for a vertical one
    return {before, !before};
}

// The geometry in "along / across" terms, turned into a RECT at the end.
struct Layout {
    int start = 0; // the thumb centre's range along the channel
    int end = 0;
    int thumbBefore = 0; // across: the thumb's band
    int thumbAfter = 0;
    int length = 0;    // along
    int thickness = 0; // across
};

// Example: a horizontal 200x30 client with ticks after gives tickSpace 5, room 23, across 20, used
// 25, top 2, thumb band 2 to 22, and centres running from 7 to 192.
Layout LayoutOf(HWND hwnd)
{
    RECT box;
    GetClientRect(hwnd, &box);
    bool vertical = Vertical(hwnd);
    Layout l;
    l.length = vertical ? box.bottom : box.right;
    l.thickness = vertical ? box.right : box.bottom;
    auto [before, after] = TickSides(hwnd);
    int tickSpace = kTickLength + kTickGap;
    int room = l.thickness - 2 - (before ? tickSpace : 0) - (after ? tickSpace : 0);
    // The lower bound of 6 holds even when room is smaller, so a very thin window can clip the
    // thumb.
    int across = std::clamp(room, 6, kThumbAcrossMax);
    int used = across + (before ? tickSpace : 0) + (after ? tickSpace : 0);
    int top = (l.thickness - used) / 2;
    l.thumbBefore = top + (before ? tickSpace : 0);
    l.thumbAfter = l.thumbBefore + across;
    l.start = kThumbAlong / 2 + 2;
    // In very short windows the end is held at start, so the span is never negative.
    l.end = std::max(l.start, l.length - kThumbAlong / 2 - 3);
    return l;
}

RECT Oriented(HWND hwnd, int alongFrom, int alongTo, int acrossFrom, int acrossTo)
{
    if (Vertical(hwnd)) return RECT{acrossFrom, alongFrom, acrossTo, alongTo};
    return RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

// An empty or inverted range puts every value at start. The long long product avoids overflow, and
// division truncates: with 0..100 and centres 7..192, value 50 maps to 7 + 5000 * 185 / 100 / 100
// = 99.
int PixelOf(const TrackbarState& s, const Layout& l, int value)
{
    if (s.max <= s.min) return l.start;
    return l.start +
           static_cast<int>(static_cast<long long>(value - s.min) * (l.end - l.start) / (s.max - s.min));
}

// Inverse of PixelOf, rounded to nearest. The pixel is first clamped, so dragging past an end
// gives min or max. Pixel 99 gives (92 * 100 + 92) / 185 = 50.
int ValueAt(const TrackbarState& s, const Layout& l, int pixel)
{
    if (l.end <= l.start) return s.min;
    long long span = static_cast<long long>(s.max) - s.min;
    long long offset = static_cast<long long>(std::clamp(pixel, l.start, l.end) - l.start);
    return s.min + static_cast<int>((offset * span + (l.end - l.start) / 2) / (l.end - l.start));
}

RECT ThumbRect(HWND hwnd, const TrackbarState& s)
{
    Layout l = LayoutOf(hwnd);
    int centre = PixelOf(s, l, s.pos);
    // Covers centre - 5 up to centre + 6 exclusive, which is 11 pixels.
    return Oriented(hwnd, centre - kThumbAlong / 2, centre + kThumbAlong / 2 + 1, l.thumbBefore,
                    l.thumbAfter);
}

RECT ChannelRect(HWND hwnd)
{
    Layout l = LayoutOf(hwnd);
    int middle = (l.thumbBefore + l.thumbAfter) / 2;
    // Reaches 2 pixels before the first centre and 3 past the last, 4 pixels thick, centred across
    // the thumb band.
    return Oriented(hwnd, l.start - 2, l.end + 3, middle - kChannelThickness / 2,
                    middle + kChannelThickness / 2);
}

// Both ends are always included. Automatic ticks fall every ticFreq strictly between them, counted
// in long long to avoid overflow near the int limits. User ticks are appended, so duplicates are
// possible: 0..10 with frequency 3 gives 0, 10, 3, 6, 9.
std::vector<int> TickValues(HWND hwnd, const TrackbarState& s)
{
    std::vector<int> values{s.min, s.max};
    if ((StyleOf(hwnd) & TBS_AUTOTICKS) && s.ticFreq > 0)
        for (long long v = static_cast<long long>(s.min) + s.ticFreq; v < s.max; v += s.ticFreq)
            values.push_back(static_cast<int>(v));
    for (int v : s.tics)
        values.push_back(v);
    return values;
}

// Each tick is one pixel wide and kTickLength long, kTickGap away from the thumb band on the
// enabled sides.
void DrawTicks(HWND hwnd, HDC hdc, const TrackbarState& s, const Layout& l)
{
    auto [before, after] = TickSides(hwnd);
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    for (int v : TickValues(hwnd, s)) {
        int at = PixelOf(s, l, v);
        if (before) {
            RECT r =
                Oriented(hwnd, at, at + 1, l.thumbBefore - kTickGap - kTickLength, l.thumbBefore - kTickGap);
            FillRect(hdc, &r, ink);
        }
        if (after) {
            RECT r =
                Oriented(hwnd, at, at + 1, l.thumbAfter + kTickGap, l.thumbAfter + kTickGap + kTickLength);
            FillRect(hdc, &r, ink);
        }
    }
}

// Draws in order: background, sunken channel, ticks, then the thumb on top, and finally the focus
// rectangle around the whole client area.
void Paint(HWND hwnd, const TrackbarState& s)
{
    PaintControl(hwnd, nullptr, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        FillSys(hdc, box, COLOR_BTNFACE);
        Layout l = LayoutOf(hwnd);
        RECT channel = ChannelRect(hwnd);
        FillSys(hdc, channel, COLOR_BTNHIGHLIGHT);
        DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
        DrawTicks(hwnd, hdc, s, l);
        if (!(StyleOf(hwnd) & TBS_NOTHUMB)) {
            RECT thumb = ThumbRect(hwnd, s);
            // The thumb is lighter while being dragged.
            FillSys(hdc, thumb, s.drag == Drag::Thumb ? COLOR_3DLIGHT : COLOR_BTNFACE);
            DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
            // A disabled trackbar marks its thumb with a shadow block inset 3 pixels.
            if (!IsWindowEnabled(hwnd)) {
                RECT mark{thumb.left + 3, thumb.top + 3, thumb.right - 3, thumb.bottom - 3};
                FillSys(hdc, mark, COLOR_BTNSHADOW);
            }
        }
        if (s.focused) DrawFocusRect(hdc, &box);
    });
}

// Only TB_THUMBTRACK and TB_THUMBPOSITION carry the position in the high word, cast to 16 bits;
// TBM_GETPOS returns the full value.
void Notify(HWND hwnd, const TrackbarState& s, WORD code)
{
    WORD high = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(s.pos) : 0;
    SendMessage(GetParent(hwnd), Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high),
                reinterpret_cast<LPARAM>(hwnd));
}

// Clamps into [min, max(min, max)], so an inverted range pins the position at min. It returns
// whether the value changed and repaints only then.
bool SetPos(HWND hwnd, TrackbarState& s, long long value)
{
    int next = static_cast<int>(std::clamp<long long>(value, s.min, std::max(s.min, s.max)));
    if (next == s.pos) return false;
    s.pos = next;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void SetRange(HWND hwnd, TrackbarState& s, int min, int max)
{
    s.min = min;
    s.max = max;
    if (!s.pageSet) s.page = std::max(1, (max - min) / 5);
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves by a line, a page or to an end, and tells the parent.
void Step(HWND hwnd, TrackbarState& s, WORD code)
{
    long long pos = s.pos;
    switch (code) {
    case TB_LINEUP:
        pos -= s.line;
        break;
    case TB_LINEDOWN:
        pos += s.line;
        break;
    case TB_PAGEUP:
        pos -= s.page;
        break;
    case TB_PAGEDOWN:
        pos += s.page;
        break;
    case TB_TOP:
        pos = s.min;
        break;
    case TB_BOTTOM:
        pos = s.max;
        break;
    default:
        return;
    }
    SetPos(hwnd, s, pos);
    Notify(hwnd, s, code);
}

int AlongOf(HWND hwnd, POINT p)
{
    return Vertical(hwnd) ? p.y : p.x;
}

// One page toward the click, unless the thumb has reached it.
void PageTowardClick(HWND hwnd, TrackbarState& s)
{
    RECT thumb = ThumbRect(hwnd, s);
    int at = AlongOf(hwnd, s.pageTo);
    int from = Vertical(hwnd) ? thumb.top : thumb.left;
    int to = Vertical(hwnd) ? thumb.bottom : thumb.right;
    if (at < from)
        Step(hwnd, s, TB_PAGEUP);
    else if (at >= to)
        Step(hwnd, s, TB_PAGEDOWN);
}

// Focus and capture come first, so moves outside the window and the release still arrive. A
// TBS_NOTHUMB trackbar always pages. Paging happens once at once, then the repeat timer takes
// over.
void ButtonDown(HWND hwnd, TrackbarState& s, POINT p)
{
    SetFocus(hwnd);
    SetCapture(hwnd);
    RECT thumb = ThumbRect(hwnd, s);
    if (PtInRect(&thumb, p) && !(StyleOf(hwnd) & TBS_NOTHUMB)) {
        s.drag = Drag::Thumb;
        s.grab = AlongOf(hwnd, p) - PixelOf(s, LayoutOf(hwnd), s.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    s.drag = Drag::Page;
    s.pageTo = p;
    PageTowardClick(hwnd, s);
    SetTimer(hwnd, kPressRepeatTimer, kPressRepeatDelay, nullptr);
}

void ButtonUp(HWND hwnd, TrackbarState& s)
{
    // The drag is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that release causes sees
    // Drag::None and does not call ButtonUp again.
    Drag was = std::exchange(s.drag, Drag::None);
    KillTimer(hwnd, kPressRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    // A thumb drag reports its final position before TB_ENDTRACK; a page hold reports only
    // TB_ENDTRACK.
    if (was == Drag::Thumb) {
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, s, TB_THUMBPOSITION);
    }
    if (was != Drag::None) Notify(hwnd, s, TB_ENDTRACK);
}

// TB_ENDTRACK marks "not a trackbar key", since no key maps to it. Left and Up both step toward
// min, which is at the top of a vertical bar.
WORD KeyCode(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
        return TB_LINEDOWN;
    case VK_PRIOR:
        return TB_PAGEUP;
    case VK_NEXT:
        return TB_PAGEDOWN;
    case VK_HOME:
        return TB_TOP;
    case VK_END:
        return TB_BOTTOM;
    default:
        return TB_ENDTRACK; // not ours
    }
}

LRESULT Setting(HWND hwnd, TrackbarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case TBM_GETPOS:
        return s.pos;
    case TBM_GETRANGEMIN:
        return s.min;
    case TBM_GETRANGEMAX:
        return s.max;
    case TBM_SETPOS:
        // wParam is not read; the control repaints whenever the position changes, and the parent
        // is not notified.
        SetPos(hwnd, s, static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // The low and high words are read as signed 16-bit minimum and maximum.
        SetRange(hwnd, s, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(hwnd, s, static_cast<int>(lParam), s.max);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(hwnd, s, s.min, static_cast<int>(lParam));
        return 0;
    case TBM_SETTICFREQ:
        // A zero frequency becomes 1.
        s.ticFreq = std::max(1, static_cast<int>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTIC: {
        int v = static_cast<int>(lParam);
        // Rejected outside the range or under TBS_NOTICKS; the two ends need no TBM_SETTIC, as
        // TickValues always adds them.
        if (v < s.min || v > s.max || (StyleOf(hwnd) & TBS_NOTICKS)) return FALSE;
        s.tics.insert(std::upper_bound(s.tics.begin(), s.tics.end(), v), v);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TBM_GETTIC:
        // Indexes only the ticks set with TBM_SETTIC, in sorted order, and gives -1 past the end.
        return wParam < s.tics.size() ? s.tics[wParam] : -1;
    case TBM_CLEARTICS:
        s.tics.clear();
        // wParam asks for a repaint.
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETNUMTICS:
        // Counts both ends and the automatic ticks too, duplicates included.
        return (StyleOf(hwnd) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(TickValues(hwnd, s).size());
    case TBM_SETPAGESIZE:
        s.pageSet = true;
        // Returns the previous page size.
        return std::exchange(s.page, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
        return s.page;
    case TBM_SETLINESIZE:
        return std::exchange(s.line, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
        return s.line;
    case TBM_GETTHUMBRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ThumbRect(hwnd, s);
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ChannelRect(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<TrackbarState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Asks dialogs to deliver the arrow keys here instead of using them for navigation.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        if (s->drag == Drag::Thumb) {
            // Subtracting grab keeps the thumb's centre at the same offset from the cursor, and
            // TB_THUMBTRACK goes out only when the value changes.
            int along = AlongOf(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) - s->grab;
            if (SetPos(hwnd, *s, ValueAt(*s, LayoutOf(hwnd), along))) Notify(hwnd, *s, TB_THUMBTRACK);
        } else if (s->drag == Drag::Page) {
            s->pageTo = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        }
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(hwnd, *s);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the drag as a release would; lParam is the window
        // gaining capture.
        if (s->drag != Drag::None && reinterpret_cast<HWND>(lParam) != hwnd) ButtonUp(hwnd, *s);
        return 0;
    case WM_TIMER:
        if (wParam != kPressRepeatTimer || s->drag != Drag::Page) return 0;
        // Setting the same id again replaces the longer first delay with the repeat interval.
        SetTimer(hwnd, kPressRepeatTimer, kPressRepeatInterval, nullptr);
        PageTowardClick(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        // Each key repeat steps again, and the release of a trackbar key sends TB_ENDTRACK.
        if (KeyCode(wParam) != TB_ENDTRACK) Step(hwnd, *s, KeyCode(wParam));
        return 0;
    case WM_KEYUP:
        if (KeyCode(wParam) != TB_ENDTRACK) Notify(hwnd, *s, TB_ENDTRACK);
        return 0;
    default:
        return Setting(hwnd, *s, msg, wParam, lParam);
    }
}

} // namespace win_controls
