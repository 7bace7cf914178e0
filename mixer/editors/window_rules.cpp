/*
 * Applies the two work-area rules. The pure functions compute rectangles, and the two handler
 * wrappers fetch the desktop's work area and write the result into a drag rectangle or move a live
 * window.
 */
#include "mixer/editors/window_rules.h"

#include "platform/afx/wnd.h"
#include "platform/win/windows/system_metrics.h"

RECT KeepTopInWorkArea(const RECT& dragged, const RECT& workArea)
{
    RECT kept = dragged;
    if (kept.top < workArea.top) kept.top = workArea.top;
    return kept;
}

RECT PullIntoWorkArea(const RECT& window, const RECT& workArea)
{
    RECT pulled = window;
    const int height = window.bottom - window.top;
    // The bottom is checked before the top, so a window taller than the work area ends on the top.
    // For example, window 0..900 in work area 30..700 first becomes -200..700, then 30..930.
    if (pulled.bottom > workArea.bottom) {
        pulled.bottom = workArea.bottom;
        pulled.top = pulled.bottom - height;
    }
    if (pulled.top < workArea.top) {
        pulled.top = workArea.top;
        pulled.bottom = pulled.top + height;
    }
    return pulled;
}

RECT CurrentWorkArea()
{
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void OnMovingKeepTopInWorkArea(RECT* dragged)
{
    if (dragged) *dragged = KeepTopInWorkArea(*dragged, CurrentWorkArea());
}

void OnSettingChangeKeepInWorkArea(CWnd& window, UINT flag)
{
    if (flag != SPI_SETWORKAREA || !window.GetSafeHwnd()) return;
    RECT rect{};
    window.GetWindowRect(&rect);
    const RECT pulled = PullIntoWorkArea(rect, CurrentWorkArea());
    // Only the top and bottom can change, so an unchanged top means the window needs no move.
    if (pulled.top == rect.top) return;
    window.SetWindowPos(nullptr, pulled.left, pulled.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
