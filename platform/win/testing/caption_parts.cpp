/*
 * Asks the window's own hit test at every pixel of one caption row and answers, for each hit code,
 * the middle of that code's first unbroken stretch.
 */
#include "platform/win/testing/caption_parts.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <utility>

namespace win_testing {

std::map<LRESULT, POINT> CaptionParts(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int y = r.top + GetSystemMetrics(SM_CYDLGFRAME) + 8;
    std::map<LRESULT, std::pair<int, int>> runs;
    for (int x = r.left; x < r.right; ++x) {
        const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        // A run grows only by adjacent pixels, so a code that comes back after a gap keeps its
        // first stretch.
        auto [it, first] = runs.emplace(hit, std::pair(x, x));
        if (!first && it->second.second == x - 1) it->second.second = x;
    }
    std::map<LRESULT, POINT> parts;
    for (const auto& [hit, run] : runs)
        parts[hit] = POINT{(run.first + run.second) / 2, y};
    return parts;
}

} // namespace win_testing
