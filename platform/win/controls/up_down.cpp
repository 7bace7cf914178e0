// Up-down controls: two arrow buttons that move a position toward the
// upper or the lower end of a range, by clicks (repeating while held) and,
// with UDS_ARROWKEYS, by the Up and Down keys on the control or its buddy.
// Each step asks the parent first (UDN_DELTAPOS; a nonzero answer cancels),
// then clamps or wraps (UDS_WRAP), writes the buddy's text (UDS_SETBUDDYINT)
// and tells the parent with WM_VSCROLL (WM_HSCROLL with UDS_HORZ)
// SB_THUMBPOSITION; a click ends with SB_ENDSCROLL. The default range runs
// from 100 (lower) to 0 (upper), so the up arrow counts down until a range
// is set.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>

namespace win_controls {
namespace {

// Strip width Align uses when the up-down has no width yet.
constexpr int kDefaultWidth = 16;

enum class Arrow { None, Up, Down };

// Per-window state from TrackState; the defaults give the range 100 (lower) to 0 (upper) and
// decimal display.
struct UpDownState {
    int upper = 0;
    int lower = 100;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    Arrow held = Arrow::None; // the arrow the mouse went down on
    // Whether the held arrow is drawn pressed: true while the pointer is over it, and timer
    // repeats step only then.
    bool shownPressed = false;
};

// Buddies watched for the arrow keys: the buddy's own procedure and the
// up-down it belongs to. Windows live on one thread, so one map per thread.
struct BuddyLink {
    WNDPROC previous = nullptr;
    HWND upDown = nullptr;
};
// Keyed by buddy, so a buddy is watched by at most one up-down at a time.
thread_local std::unordered_map<HWND, BuddyLink> t_buddies;

bool Horizontal(HWND hwnd)
{
    return (StyleOf(hwnd) & UDS_HORZ) != 0;
}

// Base 16 writes "0x" and upper-case digits of the position taken as unsigned, so -1 shows as
// 0xFFFFFFFF; base 10 writes the sign and magnitude.
std::string FormatPos(HWND hwnd, const UpDownState& s)
{
    if (s.base == 16) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(s.pos), 16).ptr;
        std::string text = "0x" + std::string(digits, end);
        std::transform(text.begin() + 2, text.end(), text.begin() + 2,
                       [](char c) { return std::toupper(c); });
        return text;
    }
    // The magnitude is taken in long long so negating INT_MIN cannot overflow.
    std::string digits = std::to_string(s.pos < 0 ? -static_cast<long long>(s.pos) : s.pos);
    // Commas go in from the right so earlier insert positions stay valid: seven digits get one at
    // 4, then at 1, giving 1,234,567.
    if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS))
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), ",");
    return s.pos < 0 ? "-" + digits : digits;
}

// The buddy's text as a number: decimal with thousands separators, or
// hexadecimal with "0x" in base 16.
std::optional<int> ParseBuddy(const UpDownState& s)
{
    std::string text = TextOf(s.buddy);
    // Commas are dropped anywhere, spaces and tabs only at the ends: " 1,024 " reads as 1024.
    // Blank text is no number.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, last - first + 1);
    int base = 10;
    std::size_t skip = 0;
    // The prefix counts only in base 16 with at least one digit after it; base-16 text without it
    // is read as decimal.
    if (s.base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        skip = 2;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data() + skip, text.data() + text.size(), value, base);
    // Trailing characters, no digits and values outside int all give no number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void WriteBuddy(HWND hwnd, const UpDownState& s)
{
    if (s.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) SetWindowText(s.buddy, FormatPos(hwnd, s).c_str());
}

// Reads the buddy's number into the position; false when it is no number.
bool ReadBuddy(HWND hwnd, UpDownState& s)
{
    // Without a buddy or UDS_SETBUDDYINT the position stays and counts as read.
    if (!s.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return true;
    std::optional<int> value = ParseBuddy(s);
    if (!value) return false;
    s.pos = *value;
    return true;
}

// Clamps into the range whichever end is smaller; callers pass long long so pos plus a delta
// cannot overflow first.
int Clamp(const UpDownState& s, long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper)));
}

void Scrolled(HWND hwnd, const UpDownState& s, WORD code)
{
    // Only SB_THUMBPOSITION carries the position, cut to 16 bits, in the high word of wParam.
    WORD high = code == SB_THUMBPOSITION ? static_cast<WORD>(s.pos) : 0;
    SendMessage(GetParent(hwnd), Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, high),
                reinterpret_cast<LPARAM>(hwnd));
}

// One step toward the upper (up) or the lower end.
void Step(HWND hwnd, UpDownState& s, Arrow arrow)
{
    // A typed value in the buddy is stepped from; unreadable text leaves the old position.
    ReadBuddy(hwnd, s);
    int direction = arrow == Arrow::Up ? 1 : -1;
    NMUPDOWN change{};
    change.iPos = s.pos;
    // Up moves toward upper: with the default range, upper 0 below lower 100, up is a delta of -1.
    change.iDelta = s.upper >= s.lower ? direction : -direction;
    // A nonzero answer from the parent cancels; a changed iDelta in its answer is the one applied
    // below.
    if (SendNotify(GetParent(hwnd), hwnd, UDN_DELTAPOS, &change.hdr) != 0) return;
    long long target = static_cast<long long>(s.pos) + change.iDelta;
    int low = std::min(s.lower, s.upper), high = std::max(s.lower, s.upper);
    // Past one end with UDS_WRAP lands on the other: in 0..10 at 10, up gives 11, which becomes 0.
    if ((StyleOf(hwnd) & UDS_WRAP) && (target < low || target > high)) target = target > high ? low : high;
    int next = Clamp(s, target);
    // A step clamped back onto the current position, as at an end without wrap, writes nothing and
    // sends no scroll message.
    if (next == s.pos) return;
    s.pos = next;
    WriteBuddy(hwnd, s);
    Scrolled(hwnd, s, SB_THUMBPOSITION);
}

// Answers (up arrow, down arrow): top half up when vertical, right half up when horizontal. A
// height of 21 splits at 10, and PtInRect gives row 10 to the down half.
std::pair<RECT, RECT> ArrowRects(HWND hwnd)
{
    RECT box;
    GetClientRect(hwnd, &box);
    if (Horizontal(hwnd)) {
        int middle = box.right / 2;
        return {RECT{middle, 0, box.right, box.bottom}, RECT{0, 0, middle, box.bottom}};
    }
    int middle = box.bottom / 2;
    return {RECT{0, 0, box.right, middle}, RECT{0, middle, box.right, box.bottom}};
}

Arrow ArrowAt(HWND hwnd, POINT p)
{
    auto [up, down] = ArrowRects(hwnd);
    if (PtInRect(&up, p)) return Arrow::Up;
    if (PtInRect(&down, p)) return Arrow::Down;
    return Arrow::None;
}

// A small triangle pointing up, down, left or right in the middle of r.
void DrawArrow(HDC hdc, RECT r, Arrow arrow, bool horizontal, bool enabled)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Half-width is a quarter of the smaller side, at least 1: a 16 by 10 half gives 2.
    int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
    POINT points[3];
    bool toward = arrow == Arrow::Up; // up, or right when horizontal
    if (horizontal) {
        // The tip sits just past the centre and the base size pixels behind it, keeping the
        // triangle about centred.
        int tip = toward ? cx + size / 2 + 1 : cx - size / 2 - 1;
        int back = toward ? tip - size : tip + size;
        points[0] = {tip, cy};
        points[1] = {back, cy - size};
        points[2] = {back, cy + size};
    } else {
        int tip = toward ? cy - size / 2 - 1 : cy + size / 2 + 1;
        int back = toward ? tip + size : tip - size;
        points[0] = {cx, tip};
        points[1] = {cx - size, back};
        points[2] = {cx + size, back};
    }
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(ink);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    Polygon(hdc, points, 3);
    // The old objects are selected back before the new ones are deleted, as GDI will not delete an
    // object still selected into a DC.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void Paint(HWND hwnd, const UpDownState& s)
{
    PaintControl(hwnd, nullptr, [&](HDC hdc) {
        auto [up, down] = ArrowRects(hwnd);
        bool enabled = IsWindowEnabled(hwnd) != 0;
        // r is a copy, so the pressed offset below moves only this drawing.
        for (auto [r, arrow] : {std::pair{up, Arrow::Up}, std::pair{down, Arrow::Down}}) {
            FillSys(hdc, r, COLOR_BTNFACE);
            bool pressed = s.shownPressed && s.held == arrow;
            RECT edge = r;
            // Pressed: a flat shadow frame and the triangle one pixel down and right; otherwise a
            // raised edge.
            if (pressed)
                FrameRect(hdc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
            else
                DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
            if (pressed) OffsetRect(&r, 1, 1);
            DrawArrow(hdc, r, arrow, Horizontal(hwnd), enabled);
        }
    });
}

LRESULT BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = t_buddies.find(hwnd);
    if (it == t_buddies.end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Copied before WM_NCDESTROY erases the entry, so that last message still reaches the buddy's
    // own procedure.
    BuddyLink link = it->second;
    if (msg == WM_NCDESTROY) t_buddies.erase(it);
    bool arrow = wParam == VK_UP || wParam == VK_DOWN;
    // Up and Down presses and releases go to the up-down instead, only while the link still names
    // one.
    if (link.upDown && arrow && (msg == WM_KEYDOWN || msg == WM_KEYUP))
        return SendMessage(link.upDown, msg, wParam, lParam);
    return CallWindowProc(link.previous, hwnd, msg, wParam, lParam);
}

void Unwatch(HWND hwnd, const UpDownState& s)
{
    auto it = t_buddies.find(s.buddy);
    if (it == t_buddies.end() || it->second.upDown != hwnd) return;
    // The old procedure goes back only while BuddyProc is still installed, so a procedure set on
    // the buddy later is not cut out of its chain.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(s.buddy, GWLP_WNDPROC)) == BuddyProc) {
        SetWindowLongPtr(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        t_buddies.erase(it);
    } else {
        it->second.upDown = nullptr; // someone subclassed after us: only pass messages on
    }
}

void Watch(HWND hwnd, const UpDownState& s)
{
    // A buddy already in the map, watched by this or another up-down, is left as it is.
    if (!s.buddy || !(StyleOf(hwnd) & UDS_ARROWKEYS) || t_buddies.count(s.buddy)) return;
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(s.buddy, GWLP_WNDPROC));
    if (!previous) return;
    // The entry exists before the procedure is swapped, so BuddyProc finds it on the first
    // message.
    t_buddies[s.buddy] = BuddyLink{previous, hwnd};
    SetWindowLongPtr(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
}

RECT PlaceInParent(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, GetParent(hwnd), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the up-down takes the buddy's height and
// a strip of its width at that side.
void Align(HWND hwnd, const UpDownState& s)
{
    DWORD style = StyleOf(hwnd);
    // Both rectangles are measured in the shared parent, so a buddy under another parent is not
    // aligned.
    if (!s.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || GetParent(s.buddy) != GetParent(hwnd))
        return;
    RECT b = PlaceInParent(s.buddy);
    RECT self = PlaceInParent(hwnd);
    // Keeps the up-down's own width, or kDefaultWidth when it has none, never wider than the
    // buddy.
    int width = self.right > self.left ? self.right - self.left : kDefaultWidth;
    width = std::min<int>(width, b.right - b.left);
    int height = b.bottom - b.top;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Buddy at 10..110 by 20..41, width 16, right-aligned: the buddy shrinks to 84 wide and the
    // up-down goes to x 94, 16 by 21.
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(s.buddy, nullptr, b.left, b.top, b.right - b.left - width, height, flags);
        SetWindowPos(hwnd, nullptr, b.right - width, b.top, width, height, flags);
    } else {
        SetWindowPos(s.buddy, nullptr, b.left + width, b.top, b.right - b.left - width, height, flags);
        SetWindowPos(hwnd, nullptr, b.left, b.top, width, height, flags);
    }
}

HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy)
{
    HWND previous = s.buddy;
    // Unwatch finds the old buddy through s.buddy, so it runs before s.buddy changes; a handle
    // that is no window clears it.
    if (previous) Unwatch(hwnd, s);
    s.buddy = IsWindow(buddy) ? buddy : nullptr;
    Watch(hwnd, s);
    Align(hwnd, s);
    return previous;
}

void Release(HWND hwnd, UpDownState& s)
{
    // Clearing held first makes a nested Release, such as one from WM_CAPTURECHANGED during
    // ReleaseCapture, return without a second SB_ENDSCROLL.
    if (s.held == Arrow::None) return;
    s.held = Arrow::None;
    s.shownPressed = false;
    KillTimer(hwnd, kPressRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    Scrolled(hwnd, s, SB_ENDSCROLL);
}

Arrow KeyArrow(HWND hwnd, WPARAM key)
{
    if (!(StyleOf(hwnd) & UDS_ARROWKEYS)) return Arrow::None;
    if (key == VK_UP) return Arrow::Up;
    if (key == VK_DOWN) return Arrow::Down;
    return Arrow::None;
}

LRESULT Setting(HWND hwnd, UpDownState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UDM_SETRANGE:
        // Low word upper, high word lower, each sign-extended: MAKELPARAM(100, 0) sets upper 100
        // and lower 0. The position is not re-clamped.
        s.upper = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        s.lower = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_SETRANGE32:
        // The 32-bit form takes lower in wParam and upper in lParam, the reverse of the packed
        // order.
        s.lower = static_cast<int>(wParam);
        s.upper = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = s.lower;
        if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = s.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int previous = s.pos;
        // Answers the old position; the new one is clamped and written to the buddy.
        long long wanted = msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))
                                             : static_cast<long long>(static_cast<int>(lParam));
        s.pos = Clamp(s, wanted);
        WriteBuddy(hwnd, s);
        return previous;
    }
    case UDM_GETPOS: {
        bool ok = ReadBuddy(hwnd, s);
        // High word 1 when the buddy's text is no number; the low word is then the last known
        // position.
        return MAKELRESULT(static_cast<WORD>(s.pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        bool ok = ReadBuddy(hwnd, s);
        if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = ok ? FALSE : TRUE;
        return s.pos;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETBASE:
        // Other bases answer 0 and keep the base; otherwise the old base is answered.
        if (wParam != 10 && wParam != 16) return 0;
        return std::exchange(s.base, static_cast<int>(wParam));
    case UDM_GETBASE:
        return s.base;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<UpDownState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        // The window before this one in the z-order at creation becomes the buddy.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, *s, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        // Restores the buddy's procedure so it forwards no keys to a destroyed up-down.
        if (s->buddy) Unwatch(hwnd, *s);
        return 0;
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
        return (StyleOf(hwnd) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Arrow arrow = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (arrow == Arrow::None) return 0;
        // Capture keeps button-up and moves coming here after the pointer leaves.
        SetCapture(hwnd);
        s->held = arrow;
        s->shownPressed = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        Step(hwnd, *s, arrow);
        // First step is immediate; the timer waits kPressRepeatDelay, then each WM_TIMER resets it
        // to kPressRepeatInterval.
        SetTimer(hwnd, kPressRepeatTimer, kPressRepeatDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->held != Arrow::None) {
            // Dragging off the held arrow shows it released and pauses repeats; dragging back
            // resumes both.
            bool over = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == s->held;
            if (over != s->shownPressed) {
                s->shownPressed = over;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam != kPressRepeatTimer || s->held == Arrow::None) return 0;
        SetTimer(hwnd, kPressRepeatTimer, kPressRepeatInterval, nullptr);
        if (s->shownPressed) Step(hwnd, *s, s->held);
        return 0;
    case WM_LBUTTONUP:
        Release(hwnd, *s);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window ends the press as a button-up would.
        if (reinterpret_cast<HWND>(lParam) != hwnd) Release(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        // Each key-down, keyboard auto-repeat included, is one step; key-up sends the
        // SB_ENDSCROLL.
        if (KeyArrow(hwnd, wParam) != Arrow::None) Step(hwnd, *s, KeyArrow(hwnd, wParam));
        return 0;
    case WM_KEYUP:
        if (KeyArrow(hwnd, wParam) != Arrow::None) Scrolled(hwnd, *s, SB_ENDSCROLL);
        return 0;
    default:
        return Setting(hwnd, *s, msg, wParam, lParam);
    }
}

} // namespace win_controls
