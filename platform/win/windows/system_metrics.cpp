// System metrics and the work area, settable by tests.

#include "platform/win/windows/system_metrics.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window_system.h"
#include "platform/win/input/input_types.h"
#include "platform/win/testing/win_testing.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// values is indexed by the SM_ constants; any index Defaults does not set stays 0.
struct Metrics {
    std::array<int, SM_CMETRICS> values{};
    RECT workArea{};
};

Metrics Defaults()
{
    Metrics m;
    auto& v = m.values;
    v[SM_CXSCREEN] = 1024;
    v[SM_CYSCREEN] = 768;
    v[SM_CXVSCROLL] = v[SM_CYHSCROLL] = v[SM_CYVSCROLL] = v[SM_CXHSCROLL] = 16;
    v[SM_CYVTHUMB] = v[SM_CXHTHUMB] = 16;
    v[SM_CYCAPTION] = 19;
    v[SM_CYSMCAPTION] = 15;
    v[SM_CXBORDER] = v[SM_CYBORDER] = 1;
    v[SM_CXDLGFRAME] = v[SM_CYDLGFRAME] = 3;
    v[SM_CXFRAME] = v[SM_CYFRAME] = 4;
    v[SM_CXEDGE] = v[SM_CYEDGE] = 2;
    v[SM_CXICON] = v[SM_CYICON] = 32;
    v[SM_CXCURSOR] = v[SM_CYCURSOR] = 32;
    v[SM_CXSMICON] = v[SM_CYSMICON] = 16;
    v[SM_CYMENU] = 19;
    v[SM_CXSIZE] = v[SM_CYSIZE] = 18;
    v[SM_CXMIN] = 112;
    v[SM_CYMIN] = 27;
    v[SM_CXDOUBLECLK] = v[SM_CYDOUBLECLK] = 4;
    v[SM_CXDRAG] = v[SM_CYDRAG] = 4;
    v[SM_CXMENUCHECK] = v[SM_CYMENUCHECK] = 13;
    v[SM_CMOUSEBUTTONS] = 3;
    v[SM_MOUSEWHEELPRESENT] = 1;
    // A task bar of 28 pixels along the bottom.
    m.workArea = RECT{0, 0, 1024, 768 - 28};
    return m;
}

// Guards g_metrics and g_bitsPerPixel.
std::mutex g_mutex;
Metrics g_metrics = Defaults();

// Two metrics are derived, not stored: with the defaults SM_CXFULLSCREEN is 1024 and
// SM_CYFULLSCREEN 740 - 19 = 721. The caller has checked the index's range.
int MetricLocked(int index)
{
    switch (index) {
    case SM_CXFULLSCREEN:
        return g_metrics.workArea.right - g_metrics.workArea.left;
    case SM_CYFULLSCREEN:
        return g_metrics.workArea.bottom - g_metrics.workArea.top - g_metrics.values[SM_CYCAPTION];
    }
    return g_metrics.values[static_cast<std::size_t>(index)];
}

// Every top-level window of the process hears of a change.
void PostToTopLevels(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list is copied under the window-system lock and posted to after it is released; the
    // desktop's z-order is what is taken as the top-level windows.
    std::vector<HWND> windows;
    {
        auto& sys = win_detail::WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        windows = sys.desktop().zOrder;
    }
    for (HWND hwnd : windows)
        PostMessage(hwnd, message, wParam, lParam);
}

void PostSettingChange(UINT action)
{
    PostToTopLevels(WM_SETTINGCHANGE, action, 0);
}

// The screen's colour depth: 32-bit pixels, shown at 24 bits.
constexpr int kDefaultBitsPerPixel = 24;
int g_bitsPerPixel = kDefaultBitsPerPixel;

// Sets the screen and the work area; true when the screen changed.
bool SetScreenLocked(int width, int height, int bitsPerPixel)
{
    auto& v = g_metrics.values;
    // Compared before the new values overwrite the old.
    const bool changed =
        v[SM_CXSCREEN] != width || v[SM_CYSCREEN] != height || g_bitsPerPixel != bitsPerPixel;
    v[SM_CXSCREEN] = width;
    v[SM_CYSCREEN] = height;
    g_bitsPerPixel = bitsPerPixel;
    return changed;
}

// Takes g_mutex itself, so callers must not hold it; with no overlap the result is empty.
RECT ClipToScreen(RECT r)
{
    std::lock_guard lock(g_mutex);
    RECT screen{0, 0, g_metrics.values[SM_CXSCREEN], g_metrics.values[SM_CYSCREEN]};
    RECT clipped;
    IntersectRect(&clipped, &r, &screen);
    return clipped;
}

} // namespace

// An index out of range answers 0 without taking the lock.
int GetSystemMetrics(int index)
{
    if (index < 0 || index >= SM_CMETRICS) return 0;
    std::lock_guard lock(g_mutex);
    return MetricLocked(index);
}

BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT winIni)
{
    if (!param || (action != SPI_GETWORKAREA && action != SPI_SETWORKAREA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action == SPI_GETWORKAREA) {
        std::lock_guard lock(g_mutex);
        *static_cast<RECT*>(param) = g_metrics.workArea;
        return TRUE;
    }
    // Clipped to the screen: {-50, 0, 2000, 700} on a 1024 x 768 screen becomes {0, 0, 1024, 700};
    // one lying wholly off the screen is refused.
    RECT area = ClipToScreen(*static_cast<const RECT*>(param));
    if (IsRectEmpty(&area)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard lock(g_mutex);
        g_metrics.workArea = area;
    }
    // SPIF_UPDATEINIFILE has no effect; only SPIF_SENDCHANGE posts.
    if (winIni & SPIF_SENDCHANGE) PostSettingChange(SPI_SETWORKAREA);
    return TRUE;
}

namespace {

// The start of a span of `length` moved the least that puts it within
// [low, high); one longer than that starts at low.
LONG KeepSpanWithin(LONG start, LONG length, LONG low, LONG high)
{
    // Range [0, 1024): start 900, length 200 moves to 824; length 1200 gives -176, raised to 0.
    if (start + length > high) start = high - length;
    return std::max(start, low);
}

} // namespace

RECT KeepWholeOnWorkArea(const RECT& window, const RECT& workArea)
{
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    const LONG left = KeepSpanWithin(window.left, width, workArea.left, workArea.right);
    const LONG top = KeepSpanWithin(window.top, height, workArea.top, workArea.bottom);
    return RECT{left, top, left + width, top + height};
}

void NoteDisplayChange(int width, int height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0) return;
    RECT area;
    bool changed;
    {
        std::lock_guard lock(g_mutex);
        // The task bar's height is taken from the old screen before it changes: 768 - 740 = 28, so
        // a new 1280 x 1024 screen gets the work area {0, 0, 1280, 996}; max keeps the work area
        // at least one row high.
        const int taskBar =
            std::max(0, g_metrics.values[SM_CYSCREEN] - static_cast<int>(g_metrics.workArea.bottom));
        changed = SetScreenLocked(width, height, bitsPerPixel);
        area = RECT{0, 0, width, std::max(1, height - taskBar)};
    }
    // An unchanged screen sets nothing, not even the work area.
    if (!changed) return;
    // Called after the lock is released, since the call takes g_mutex again.
    SystemParametersInfo(SPI_SETWORKAREA, 0, &area, SPIF_SENDCHANGE);
    PostToTopLevels(WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel),
                    MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

namespace win_testing {

// Out-of-range indices are ignored and nothing is posted; setting SM_CXFULLSCREEN or
// SM_CYFULLSCREEN has no effect, as those are derived from the work area.
void SetSystemMetric(int index, int value)
{
    if (index < 0 || index >= SM_CMETRICS) return;
    std::lock_guard lock(g_mutex);
    g_metrics.values[static_cast<std::size_t>(index)] = value;
}

// The colour depth is kept; the work area is always set and WM_SETTINGCHANGE posted unless it
// misses the new screen, in which case the old one stays. WM_DISPLAYCHANGE goes out only when the
// size changed.
void SetScreen(int width, int height, const RECT& workArea)
{
    bool changed;
    int bits;
    {
        std::lock_guard lock(g_mutex);
        bits = g_bitsPerPixel;
        changed = SetScreenLocked(width, height, bits);
    }
    RECT area = workArea;
    SystemParametersInfo(SPI_SETWORKAREA, 0, &area, SPIF_SENDCHANGE);
    if (changed)
        PostToTopLevels(WM_DISPLAYCHANGE, static_cast<WPARAM>(bits),
                        MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// Restores the defaults and the depth without posting any message.
void ResetSystemMetrics()
{
    std::lock_guard lock(g_mutex);
    g_metrics = Defaults();
    g_bitsPerPixel = kDefaultBitsPerPixel;
}

} // namespace win_testing
