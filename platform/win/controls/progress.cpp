// Progress bars: a position inside a range, shown as blocks (or one smooth
// bar with PBS_SMOOTH) in the highlight colour inside a sunken frame. Every
// setter clamps the position into the range.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <utility>

namespace win_controls {
namespace {

// Pixels left empty between blocks.
constexpr int kBlockGap = 2;

struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

// Values are clamped into low..max(low, high), so with high below low every position pins to low.
// Taking long long lets PBM_DELTAPOS and PBM_STEPIT add past int range before clamping.
int Clamp(const ProgressState& s, long long value)
{
    return static_cast<int>(std::clamp<long long>(value, s.low, std::max(s.low, s.high)));
}

// The filled length in pixels out of `length`.
int FilledLength(const ProgressState& s, int length)
{
    // The fill is proportional: the range 0..100 at 25 on a 200-pixel bar fills 50 pixels. An
    // empty or inverted range fills nothing.
    long long span = static_cast<long long>(s.high) - s.low;
    if (span <= 0) return 0;
    return static_cast<int>((static_cast<long long>(s.pos) - s.low) * length / span);
}

void Paint(HWND hwnd, const ProgressState& s)
{
    PaintControl(hwnd, nullptr, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        FillSys(hdc, box, COLOR_BTNFACE);
        DrawEdge(hdc, &box, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        // BF_ADJUST has already moved the box inside the edge; one more pixel keeps the fill off
        // the frame.
        InflateRect(&box, -1, -1);
        bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
        int length = vertical ? box.bottom - box.top : box.right - box.left;
        int thickness = vertical ? box.right - box.left : box.bottom - box.top;
        int filled = FilledLength(s, length);
        if (filled <= 0) return;
        auto segment = [&](int from, int to) {
            // Vertical bars fill upward from the bottom.
            RECT r = vertical ? RECT{box.left, box.bottom - to, box.right, box.bottom - from}
                              : RECT{box.left + from, box.top, box.left + to, box.bottom};
            FillSys(hdc, r, COLOR_HIGHLIGHT);
        };
        if (StyleOf(hwnd) & PBS_SMOOTH) {
            segment(0, filled);
            return;
        }
        // Blocks two thirds as long as the bar is thick; the last one shows
        // once the position reaches into it.
        int block = std::max(2, thickness * 2 / 3);
        // A 15-pixel-thick bar gives 10-pixel blocks every 12 pixels, so 50 filled pixels draw
        // blocks at 0, 12, 24, 36 and 48, each cut at the bar's length.
        for (int at = 0; at < filled; at += block + kBlockGap)
            segment(at, std::min(at + block, length));
    });
}

// Returns the old position and repaints only when the clamped value differs from it.
LRESULT SetPos(HWND hwnd, ProgressState& s, long long value)
{
    int previous = s.pos;
    s.pos = Clamp(s, value);
    if (s.pos != previous) InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

// Always repaints, even for the same range, and reclamps the position into the new bounds. The old
// range comes back as two 16-bit words.
LRESULT SetRange(HWND hwnd, ProgressState& s, int low, int high)
{
    LRESULT previous = MAKELRESULT(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
    s.low = low;
    s.high = high;
    s.pos = Clamp(s, s.pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ProgressState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case PBM_SETRANGE:
        // PBM_SETRANGE carries 16-bit bounds in lParam's two words; PBM_SETRANGE32 takes whole
        // ints from wParam and lParam.
        return SetRange(hwnd, *s, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    case PBM_SETRANGE32:
        return SetRange(hwnd, *s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{s->low, s->high};
        // lParam may be null. A nonzero wParam asks for the low bound and zero for the high one.
        return wParam ? s->low : s->high;
    case PBM_SETPOS:
        return SetPos(hwnd, *s, static_cast<int>(wParam));
    case PBM_GETPOS:
        return s->pos;
    case PBM_DELTAPOS:
        return SetPos(hwnd, *s, static_cast<long long>(s->pos) + static_cast<int>(wParam));
    case PBM_SETSTEP:
        return std::exchange(s->step, static_cast<int>(wParam));
    case PBM_STEPIT: {
        // Past the top the bar starts over from the bottom of the range.
        long long next = static_cast<long long>(s->pos) + s->step;
        long long span = static_cast<long long>(s->high) - s->low;
        // With the range 0..100, pos 95 and step 10, next is 105 and wraps to 0 + 105 % 100 = 5,
        // while exactly 100 stays 100. A negative step wraps from the top: at 5 with step -10, -5
        // becomes 100 - 5 % 100 = 95.
        if (span > 0 && next > s->high) next = s->low + (next - s->low) % span;
        if (span > 0 && next < s->low) next = s->high - (s->low - next) % span;
        return SetPos(hwnd, *s, next);
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
